#include "states/GSLevel.h"

#include "ai/framework/ActorSprites.h"
#include "common/draw2d/Graphics.h"
#include "common/runtime/Root.h"
#include "nodes/BCTextSceneNode.h"
#include "states/Game.h"

bool g_Renderlayer_once = false;

namespace {
// The layer group after which the actors are drawn.
const int ACTOR_LAYER = 4;
} // namespace

GSLevel::GSLevel() : GameState(GSManager::GS_LEVEL), m_loadingStep(0), m_bTutorialShowing(false), m_pad(nullptr), m_maxPosZ(-1),
      m_spaceObjectManagerIndex(-1)
{
    g_Renderlayer_once = false;
}

GSLevel::~GSLevel()
{
    Exit();
    Game::RegisterCurrentLevel(nullptr);
}

void GSLevel::Enter() { Game::RegisterCurrentLevel(this); }

void GSLevel::Exit() { ReleaseActors(); }

void GSLevel::RenderLayer(int layer, bool last) const
{
    // A background of fewer groups gets the actors after its last one.
    if (layer == ACTOR_LAYER || (last && layer < ACTOR_LAYER && !g_Renderlayer_once)) {
        g_Renderlayer_once = true;
        // The level holds no actors, effects or pickups yet: nothing else to draw here.
    }
    Graphics* graphics = Root::GetSingleton()->m_graphics;
    BCTextSceneNode* textLayer = graphics ? graphics->BatchLayer() : nullptr;
    if (textLayer) {
        textLayer->renderIMM();
        textLayer->ClearMeshBuffers();
    }
}

vuz::core::vector2df GSLevel::GetCameraCentre() const
{
    return vuz::core::vector2df(m_camera.m_x, m_camera.m_y);
}

int GSLevel::GetDifficulty() const
{
    return Game::GetDifficulty();
}

float GSLevel::GetLevelDifficultyFactor() const
{
    return Game::GetCurLevelDifficulty();
}

void GSLevel::AddScore(int score, int player)
{
    Game::AddScore_Achievement(score, player);
}

void GSLevel::CountKill(int player, int classId, int count)
{
    Game::SetKillEnemyStats_Achievement(player, classId, count);
}

int GSLevel::GetSpriteID(int classId)
{
    return GetClassSpriteID(classId);
}
