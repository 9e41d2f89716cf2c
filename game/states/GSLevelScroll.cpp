/*
 * Gives space races and thorn levels their moving background: scene nodes that share one sprite as
 * the source of their pictures. LoadScrollNodes fills m_scrollNodes and m_scrollSprite, which the
 * other methods work on, and ReleaseScrollNodes empties them again. PaintScrollNodes puts the
 * pictures on the nodes and does nothing once the first node reports itself painted, while
 * DrawScrollNode renders a single node. In a race the scroll step follows each racer's speed and
 * the frame time; the thorn step depends on time alone. On other levels loading succeeds with no
 * nodes, and painting and drawing return early.
 */
#include "states/GSLevel.h"

#include "ai/framework/CActor.h"
#include "ai/framework/ISpaceRacer.h"
#include "ai/framework/LevelType.h"
#include "common/base/SafeDelete.h"
#include "common/draw2d/ASprite.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/draw2d/Graphics.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "nodes/CSpaceLevelSceneNode.h"
#include "nodes/CThornLevelSceneNode.h"
#include "scene/ISceneManager.h"
#include "states/Game.h"

#include <algorithm>
#include <random>

namespace {
const char* const SPACE_SPRITE = "data/2d/lv02/bg_space.bsprite";
const char* const THORN_SPRITE = "data/2d/lv_thron/effect_lightening0.bsprite";
const float SPACE_SCALE = 2.0f;
// Reaches the node through SetAlpha in LoadScrollNodes; thorn nodes get 0 there.
const float SPACE_ANGLE = 30.0f;
// A race's views when the game is for more than one player.
const unsigned SPACE_VIEWS = 2;
// Speed units per texture width.
const float RACE_SCROLL_DIVISOR = 700000.0f;
// Comes to -4 per second.
const float THORN_SCROLL_PER_SECOND = -12000.0f / 3000.0f;
// The thorn quad's own size, which the node stretches over the design screen.
const float THORN_QUAD_WIDTH = 1080.0f;
const float THORN_QUAD_HEIGHT = 920.0f;
// The thorn sprite's animations a node picks its picture from.
const int THORN_PICTURES = 4;
} // namespace

// The sign is opposite to the speed. At speed 70000 a 20 ms frame covers 1400 units, which gives a
// step of -0.002.
float GSLevel::RaceScrollStep(float speed, float ms)
{
    return -(speed * ms / 1000.0f) / RACE_SCROLL_DIVISOR;
}

// A 50 ms frame gives 0.05 * -4 = -0.2.
float GSLevel::ThornScrollStep(float ms)
{
    return ms / 1000.0f * THORN_SCROLL_PER_SECOND;
}

// The level id is the seed, so a level shows the same pictures each time. The generator replaces a
// zero seed with 1, so without the + 1 levels 0 and 1 would share a sequence. Results lie in 0..3.
std::vector<int> GSLevel::ThornPictures(int levelId, unsigned nodes)
{
    // minstd_rand gives the same numbers on every platform.
    std::minstd_rand generator(static_cast<std::minstd_rand::result_type>(levelId) + 1u);
    std::vector<int> pictures;
    for (unsigned i = 0; i < nodes; ++i)
        pictures.push_back(static_cast<int>(generator() % THORN_PICTURES));
    return pictures;
}

// Returns true when the level needs no such background. On a failure after the loop the nodes and
// the sprite stay in the members until ReleaseScrollNodes is called.
bool GSLevel::LoadScrollNodes()
{
    const bool race = Game::m_curLevelType == LEVEL_TYPE_SPACE_RACE;
    if (!race && Game::m_curLevelBackGroundType != BACKGROUND_THORN)
        return true;
    vuz::scene::ISceneManager* scene = Root::GetSingleton()->m_sceneManager;
    if (!scene)
        return false;
    vuz::scene::ISceneNode* root = scene->getRootSceneNode();
    // Any player count other than 1 gives a race two views; a thorn level has one node.
    const unsigned count = race ? (Game::m_playerCount != 1 ? SPACE_VIEWS : 1) : 1;
    for (unsigned i = 0; i < count; ++i) {
        BCBackgroundSceneNode* node;
        if (race) {
            node = new CSpaceLevelSceneNode(root, scene, -1, vuz::core::vector3df(), vuz::core::quaternion(),
                                            vuz::core::vector3df(1, 1, 1));
            node->setScale(vuz::core::vector3df(SPACE_SCALE, SPACE_SCALE, 1.0f));
            node->SetAlpha(SPACE_ANGLE);
        } else {
            node = new CThornLevelSceneNode(root, scene, -1, vuz::core::vector3df(), vuz::core::quaternion(),
                                            vuz::core::vector3df(1, 1, 1));
            // The quad is narrower than the design screen: stretched so that
            // no edge of the view stays bare.
            const float cover = std::max(SCREEN_WIDTH / THORN_QUAD_WIDTH, SCREEN_HEIGHT / THORN_QUAD_HEIGHT);
            // One factor for both axes, the larger ratio, keeps the picture's proportions. For a
            // 1620 by 920 screen the ratios are 1.5 and 1, so both axes get 1.5.
            node->setScale(vuz::core::vector3df(std::max(cover, 1.0f), std::max(cover, 1.0f), 1.0f));
            node->SetAlpha(0.0f);
        }
        m_scrollNodes.push_back(node);
    }
    m_scrollSprite = new AnimObject2D();
    // A missing sky fails the step with the resource error, as the far
    // background does.
    if (!m_scrollSprite->TryLoad(race ? SPACE_SPRITE : THORN_SPRITE, true) || !m_scrollSprite->GetASpritePtr())
        return false;
    // PaintScrollNodes uses the numbers from ThornPictures as animation indices, so a thorn sprite
    // with fewer than 4 animations fails the load.
    return race || m_scrollSprite->GetASpritePtr()->GetNumberOfAnims() >= THORN_PICTURES;
}

void GSLevel::ReleaseScrollNodes()
{
    // Each node is detached from the scene, then the reference held since its creation is dropped.
    for (unsigned i = 0; i < m_scrollNodes.size(); ++i) {
        m_scrollNodes[i]->remove();
        m_scrollNodes[i]->drop();
    }
    m_scrollNodes.clear();
    SAFE_DELETE(m_scrollSprite);
}

void GSLevel::PaintScrollNodes() const
{
    Graphics* graphics = Root::GetSingleton()->m_graphics;
    // The first node answers for all of them, as they are painted together in one pass.
    if (!graphics || !m_scrollSprite || m_scrollNodes.empty() || m_scrollNodes[0]->IsBackGroundPainted())
        return;
    std::shared_ptr<ASprite> sprite = m_scrollSprite->GetASpritePtr();
    if (!sprite)
        return;
    const std::vector<int> pictures = ThornPictures(Game::m_curLevelId, m_scrollNodes.size());
    graphics->StartUIRender();
    float x = 0.0f;
    for (unsigned i = 0; i < m_scrollNodes.size(); ++i) {
        m_scrollSprite->BeginOnNode(m_scrollNodes[i]);
        if (Game::m_curLevelType == LEVEL_TYPE_SPACE_RACE) {
            sprite->PaintFrame(0, 0.0f, 0.0f, 0);
        } else {
            sprite->PaintAFrame(pictures[i], 0, x, 0.0f, 0);
            // Each picture starts where the previous one ended: after one 300 wide, the next is
            // painted at x = 300.
            x += static_cast<float>(sprite->GetAnimFrameBoundingRect(pictures[i], 0, 0).getWidth());
        }
        m_scrollSprite->EndOnNode();
    }
    graphics->EndUIRender();
}

// An index outside the list is ignored, so callers need not know how many nodes the level has.
void GSLevel::DrawScrollNode(int i) const
{
    if (i < 0 || i >= static_cast<int>(m_scrollNodes.size()))
        return;
    Graphics* graphics = Root::GetSingleton()->m_graphics;
    vuz::scene::ISceneManager* scene = Root::GetSingleton()->m_sceneManager;
    const float focal = graphics && scene ? graphics->GetFocalLength(scene) : 0.0f;
    BCBackgroundSceneNode* node = m_scrollNodes[i];
    node->setPosition(vuz::core::vector3df(0.0f, 0.0f, focal));
    // The new position must reach the absolute transform before render, which is called directly
    // here.
    node->updateAbsolutePosition(false);
    node->render(nullptr);
}

// The step includes the frame time, so it has to be set again each frame. With no players, or a
// player that is not an ISpaceRacer, the step is 0 and the view stands still.
void GSLevel::UpdateRaceScroll(float ms)
{
    for (unsigned i = 0; i < m_scrollNodes.size(); ++i) {
        // A view without a rocket of its own follows the first one.
        const unsigned player = i < m_mainPlayers.size() ? i : 0;
        const ISpaceRacer* racer =
            player < m_mainPlayers.size() ? dynamic_cast<const ISpaceRacer*>(m_mainPlayers[player]) : nullptr;
        m_scrollNodes[i]->SetScrollStep(racer ? RaceScrollStep(racer->GetRaceSpeed(), ms) : 0.0f);
    }
}

// Holds until the next UpdateRaceScroll, which overwrites the steps.
void GSLevel::StopScrolling()
{
    for (unsigned i = 0; i < m_scrollNodes.size(); ++i)
        m_scrollNodes[i]->SetScrollStep(0.0f);
}
