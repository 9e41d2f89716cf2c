/*
 * Keeps the level's pickups as records in two lists and runs them each frame. Init must succeed
 * before anything can be collected or drawn, because it fills the shared boxes and sprites. Update
 * advances the sprites, tests both lists against each hero and hands overlaps to BonusAction,
 * which rewards the hero and marks the record taken instead of erasing it. Draw moves one sprite
 * per kind from record to record. Dynamic records have a parallel list of handles, which has to
 * change in step with them.
 */
#include "states/BonusManager.h"

#include "ai/framework/ActorSprites.h"
#include "ai/framework/CEffect.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/IActorLevel.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/hero/CWorm.h"
#include "common/base/DebugSwitches.h"
#include "common/draw2d/ASprite.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/input/Keyboard.h"
#include "common/input/Mouse.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "core/SColor.h"
#include "core/vuzMath.h"
#include "io/IFileSystem.h"
#include "states/GSLevel.h"
#include "states/Game.h"
#include "video/IVideoDriver.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace {

using vuz::core::rect;

// Hit points a small health heals over time.
const int SMALL_HEALTH = 40;

// The score and the sound of a kind; playSound never waits for the sound to
// end and passes 0 as its last argument.
struct Reward
{
    int score;
    const char* sound;
    bool stoppable;
    bool stopStoppable;
};
// By kind 0..4; the other kinds give nothing.
const Reward REWARDS[] = {
    {20, "SFX/ATOM", false, false},      // small health
    {1000, "SFX/DOGGIE", true, true},    // full health
    {1000, "SFX/DOGGIE", true, true},    // life
    {50, "SFX/YIPPEE2", true, true},     // bullets
    {300, "SFX/PLASMA1", true, true},    // ion
};
// Follows the table's length, so BonusAction's bounds test stays right when a row is added.
const int REWARD_COUNT = static_cast<int>(sizeof REWARDS / sizeof REWARDS[0]);

const unsigned char DRAG_BUTTON = 0;
const int DELETE_KEY = 0x800;
const vuz::video::SColor SELECTED_COLOR = vuz::video::SColor::fromA8R8G8B8(0x6E00FF00);
const vuz::video::SColor BOX_COLOR = vuz::video::SColor::fromA8R8G8B8(0x6E0000FF);

vuz::core::vector2df CameraCentre(const IActorLevel& level)
{
    const vuz::core::rectf camera = level.GetCameraRect();
    return vuz::core::vector2df((camera.UpperLeftCorner.X + camera.LowerRightCorner.X) / 2.0f,
                                (camera.UpperLeftCorner.Y + camera.LowerRightCorner.Y) / 2.0f);
}

// Within the screen's size and the margin of the camera centre, bounds included.
bool InReach(const stBonus& bonus, float cx, float cy)
{
    // The subtraction is done in double so that a far-off position cannot overflow an int. The
    // distance is truncated before the comparison, so a fraction of a pixel past the bound still
    // counts as within it.
    const int dx = vuz::core::truncateSaturated<int>(std::fabs(static_cast<double>(bonus.x) - cx));
    const int dy = vuz::core::truncateSaturated<int>(std::fabs(static_cast<double>(bonus.y) - cy));
    return dx <= SCREEN_WIDTH + BonusManager::REACH_MARGIN && dy <= SCREEN_HEIGHT + BonusManager::REACH_MARGIN;
}

// The body without its outer fifth on each side.
rect<int> Shrunk(const rect<int>& body)
{
    // Widened because the difference of two int edges may not fit an int. The division drops the
    // remainder: a body from 0 to 52 loses 52 / 5 = 10 on each side and becomes 10 to 42, and one
    // narrower than 5 keeps its width.
    const long long w = static_cast<long long>(body.LowerRightCorner.X) - body.UpperLeftCorner.X;
    const long long h = static_cast<long long>(body.LowerRightCorner.Y) - body.UpperLeftCorner.Y;
    return rect<int>(static_cast<int>(body.UpperLeftCorner.X + w / 5), static_cast<int>(body.UpperLeftCorner.Y + h / 5),
                     static_cast<int>(body.LowerRightCorner.X - w / 5),
                     static_cast<int>(body.LowerRightCorner.Y - h / 5));
}

void Outline(vuz::video::IVideoDriver* driver, const rect<int>& box, vuz::video::SColor color)
{
    const vuz::core::position2d<int> upperRight(box.LowerRightCorner.X, box.UpperLeftCorner.Y);
    const vuz::core::position2d<int> lowerLeft(box.UpperLeftCorner.X, box.LowerRightCorner.Y);
    driver->draw2DLine(box.UpperLeftCorner, upperRight, color);
    driver->draw2DLine(upperRight, box.LowerRightCorner, color);
    driver->draw2DLine(box.LowerRightCorner, lowerLeft, color);
    driver->draw2DLine(lowerLeft, box.UpperLeftCorner, color);
}

} // namespace

// Indexed by kind: kind 0 plays animation 1 and kind 2 plays animation 0. Two kinds may share an
// animation, as the last two do with 13.
const int BonusManager::m_anims[KIND_COUNT] = {1, 2, 0, 3, 4, 5, 11, 13, 13};
// Shared by all managers and filled by Init; Release leaves the boxes in place.
rect<int> BonusManager::m_colBox[KIND_COUNT];

BonusManager::BonusManager()
    : m_editDrag(0), m_bEditMode(false), m_nextHandle(0), m_sprites(), m_editSelected(-1)
{
}

BonusManager::~BonusManager()
{
    // Release leaves the dynamic records alone, so they are cleared separately here.
    Release();
    m_dynamic.clear();
    m_dynamicHandles.clear();
}

bool BonusManager::Init()
{
    // Frees the sprites of an earlier Init, whose pointers would otherwise be overwritten below.
    ReleaseSprites();
    m_bEditMode = false;
    for (int kind = 0; kind < KIND_COUNT; ++kind) {
        AnimObject2D* sprite = new AnimObject2D();
        // Stored before loading, so that ReleaseSprites also frees this sprite when the load
        // fails.
        m_sprites[kind] = sprite;
        const int anim = m_anims[kind];
        // The load has to come first in this test: the animation count is read from the sprite it
        // provides.
        if (!sprite->TryLoad(GetSpriteName(SPRITE_BONUS), true) || anim >= sprite->m_pSprite->GetNumberOfAnims()) {
            ReleaseSprites();
            return false;
        }
        sprite->SetAnimation(anim, -1, true);
        sprite->m_playing = true;
        sprite->m_visible = true;
        m_colBox[kind] = rect<int>(0, 0, 0, 0);
        sprite->m_pSprite->GetAnimFrameBoundingRect(m_colBox[kind], anim, 0, 0);
    }
    return true;
}

void BonusManager::ReleaseSprites()
{
    for (AnimObject2D*& sprite : m_sprites) {
        delete sprite;
        // Update and DrawList skip null entries, and a second release then has nothing to delete.
        sprite = nullptr;
    }
}

void BonusManager::Release()
{
    ReleaseSprites();
    m_static.clear();
}

int BonusManager::Add(const stBonus& bonus)
{
    m_static.push_back(bonus);
    return static_cast<int>(m_static.size()) - 1;
}

int BonusManager::AddDynamicBonus(const stBonus& bonus)
{
    m_dynamic.push_back(bonus);
    // The handle goes to the same position as its record; DynamicIndex relies on the two lists
    // matching.
    m_dynamicHandles.push_back(m_nextHandle);
    // Starts again at 0 after INT_MAX, so a handle is never negative and -1 can stand for none.
    m_nextHandle = m_nextHandle == INT_MAX ? 0 : m_nextHandle + 1;
    return static_cast<int>(m_dynamic.size()) - 1;
}

void BonusManager::Del(int index)
{
    // The sign is tested before the cast, which would turn -1 into a huge unsigned number.
    if (index >= 0 && static_cast<unsigned>(index) < m_static.size())
        m_static.erase(static_cast<unsigned>(index));
}

void BonusManager::DelDynamicBonus(int index)
{
    if (index < 0 || static_cast<unsigned>(index) >= m_dynamic.size())
        return;
    // Both lists lose the same position; erasing from one alone would shift every later handle
    // onto the wrong record.
    m_dynamic.erase(static_cast<unsigned>(index));
    m_dynamicHandles.erase(static_cast<unsigned>(index));
}

int BonusManager::Find(const stBonus& bonus) const
{
    // Availability is not compared, so a taken record is found too. Of two records alike in type
    // and position, the first one's index is given for both.
    for (unsigned i = 0; i < m_static.size(); ++i)
        if (m_static[i].type == bonus.type && m_static[i].x == bonus.x && m_static[i].y == bonus.y)
            return static_cast<int>(i);
    return -1;
}

int BonusManager::Find(int x, int y) const
{
    // Taken records count as well, which lets the editor pick them. Where boxes overlap, the
    // earlier record wins.
    for (unsigned i = 0; i < m_static.size(); ++i)
        if (HasBox(m_static[i].type) && GetColBoxInWorld(m_static[i]).isPointInside({x, y}))
            return static_cast<int>(i);
    return -1;
}

rect<int> BonusManager::GetColBoxInWorld(const stBonus& bonus)
{
    const rect<int> box = HasBox(bonus.type) ? m_colBox[bonus.type] : rect<int>(0, 0, 0, 0);
    // Shifts both corners by the anchor: a box from (-10, -20) to (10, 0) at (100, 200) covers
    // (90, 180) to (110, 200).
    return box + vuz::core::position2d<int>(bonus.x, bonus.y);
}

void BonusManager::Reset()
{
    for (unsigned i = 0; i < m_static.size(); ++i)
        m_static[i].available = 1;
    m_dynamic.clear();
    // m_nextHandle is not set back, so a handle kept from before the restart does not match the
    // next records made.
    m_dynamicHandles.clear();
}

void BonusManager::Update(float ms)
{
    // Runs before the level is looked up, so the animations advance even without one.
    for (AnimObject2D* sprite : m_sprites)
        if (sprite)
            sprite->Update(ms);
    IActorLevel* level = IActorLevel::Current();
    if (!level)
        return;
    const vuz::core::vector2df centre = CameraCentre(*level);
    // Every main player, alive or not; the heroes collect, other kinds do not.
    for (int i = 0; i < level->GetMainPlayerCount(); ++i) {
        CActor* player = level->GetMainPlayer(i);
        if (CWorm* hero = dynamic_cast<CWorm*>(player))
            Collect(hero, Shrunk(hero->GetActorColBoxInWorld()), centre.X, centre.Y);
    }
    if (m_bEditMode)
        UpdateEditor(centre.X, centre.Y);
}

void BonusManager::Collect(CWorm* hero, const rect<int>& body, float cx, float cy)
{
    for (int list = 0; list < 2; ++list) {
        // Static records are tested before dynamic ones. The reference matters: BonusAction
        // changes the record in the list itself, and since it erases nothing the loop's indices
        // stay good.
        vuz::core::array<stBonus>& records = list == 0 ? m_static : m_dynamic;
        for (unsigned i = 0; i < records.size(); ++i) {
            stBonus& bonus = records[i];
            // A kind without a box is never collected.
            if (!bonus.available || !HasBox(bonus.type) || !InReach(bonus, cx, cy))
                continue;
            if (GetColBoxInWorld(bonus).isRectCollided(body))
                BonusAction(bonus, hero, list == 1);
        }
    }
}

void BonusManager::UpdateEditor(float cx, float cy)
{
    const Mouse* mouse = Root::GetSingleton()->GetMouse();
    if (!mouse)
        return;
    // Turns the cursor into level pixels: the screen's left edge lies half a logic width left of
    // the camera centre. With the centre at 1000 and a width of 480, the edge is 760 and a cursor
    // at 100 points to 860.
    const int x = vuz::core::truncateSaturated<int>(cx - static_cast<float>(GetLogicScreenWidth()) / 2.0f) +
                  mouse->m_cursorX;
    const int y = vuz::core::truncateSaturated<int>(cy - static_cast<float>(GetLogicScreenHeight()) / 2.0f) +
                  mouse->m_cursorY;
    if (m_editDrag == 1) {
        const bool held = mouse->IsButtonDown(DRAG_BUTTON);
        // The index is checked again on each call because the list may have shrunk since the drag
        // began.
        if (held && m_editSelected >= 0 && static_cast<unsigned>(m_editSelected) < m_static.size()) {
            m_static[static_cast<unsigned>(m_editSelected)].x = x;
            m_static[static_cast<unsigned>(m_editSelected)].y = y;
        } else if (!held) {
            m_editDrag = 0;
        }
        // Returns during a drag, and on its release, so that the selection does not jump to
        // another record under the cursor.
        return;
    }
    // Without a drag the selection simply follows the cursor.
    m_editSelected = Find(x, y);
    if (m_editSelected < 0)
        return;
    const Keyboard* keys = Root::GetSingleton()->GetKeyBoard();
    if (mouse->IsButtonDown(DRAG_BUTTON)) {
        // Only notes the start; the record moves from the next update on, its anchor placed right
        // at the cursor.
        m_editDrag = 1;
    } else if (keys && keys->WasKeyPressed(DELETE_KEY)) {
        Del(m_editSelected);
        // After the erase the old index would name the record that followed.
        m_editSelected = -1;
    }
}

void BonusManager::Draw()
{
    IActorLevel* level = IActorLevel::Current();
    if (!level)
        return;
    const vuz::core::vector2df centre = CameraCentre(*level);
    const vuz::core::rectf camera = level->GetCameraRect();
    // Outlines are drawn in screen pixels, so the camera's corner is subtracted from their boxes;
    // the sprites are given level positions.
    const vuz::core::position2d<int> origin(vuz::core::truncateSaturated<int>(camera.UpperLeftCorner.X),
                                            vuz::core::truncateSaturated<int>(camera.UpperLeftCorner.Y));
    DrawList(m_static, true, centre.X, centre.Y, origin);
    DrawList(m_dynamic, false, centre.X, centre.Y, origin);
}

void BonusManager::DrawList(const vuz::core::array<stBonus>& list, bool isStatic, float cx, float cy,
                            const vuz::core::position2d<int>& origin)
{
    vuz::video::IVideoDriver* driver = Root::GetSingleton()->m_driver;
    for (unsigned i = 0; i < list.size(); ++i) {
        const stBonus& bonus = list[i];
        // Comes before the availability and reach tests, so the selected record stays outlined
        // even when it is taken.
        if (m_bEditMode && isStatic && static_cast<int>(i) == m_editSelected && driver)
            Outline(driver, GetColBoxInWorld(bonus) - origin, SELECTED_COLOR);
        if (!bonus.available || !HasBox(bonus.type) || !InReach(bonus, cx, cy))
            continue;
        if (g_bDrawActorColBox && driver)
            Outline(driver, GetColBoxInWorld(bonus) - origin, BOX_COLOR);
        if (AnimObject2D* sprite = m_sprites[bonus.type]) {
            // All records of a kind share this sprite, so the position is set anew before each
            // draw and they all show the same frame.
            sprite->m_pos = vuz::core::vector3df(static_cast<float>(bonus.x), static_cast<float>(bonus.y), 0.0f);
            sprite->Draw();
        }
    }
}

void BonusManager::BonusAction(stBonus& bonus, CWorm* hero, bool dynamic)
{
    if (!hero)
        return;
    const int player = hero->m_statPlayer;
    switch (bonus.type) {
    case EBONUS_TYPE_HP_SMALL:
        hero->m_pendingHeal += SMALL_HEALTH;
        Game::AddAtomCounter(player);
        break;
    case EBONUS_TYPE_HP_FULL:
        hero->m_pendingHeal += hero->GetMaxHP() - hero->GetHP();
        // Adds the health missing now to whatever heal is already pending: with 30 of 100 points,
        // 70 more.
        break;
    case EBONUS_TYPE_LIFE:
        hero->AddLife(1);
        // The achievement is noted by index in the static list, which a dynamic record does not
        // have. The index is -1 when the current level or its manager is absent.
        if (!dynamic) {
            GSLevel* level = Game::GetCurLevel();
            const int index = level && level->m_bonusManager ? level->m_bonusManager->Find(bonus) : -1;
            Game::AddCurLevel1upCollected_Achievement(player, index);
        }
        break;
    case EBONUS_TYPE_BULLET:
        hero->m_weaponInfo.SetRefilling(true, true);
        break;
    case EBONUS_TYPE_ION: {
        std::int32_t& plasma = hero->m_weaponInfo.m_ammo[WORM_ATTACK_PLASMA];
        // A negative count becomes 0, a count of 4 becomes 5, and the largest value stays put
        // instead of overflowing.
        plasma = plasma < 0 ? 0 : (plasma == INT32_MAX ? plasma : plasma + 1);
        break;
    }
    default:
        break;
    }
    if (bonus.type >= 0 && bonus.type < REWARD_COUNT) {
        const Reward& reward = REWARDS[bonus.type];
        Game::AddBonusScores_Achievement(player, reward.score);
        hero->playSound(reward.sound, false, reward.stoppable, reward.stopStoppable, 0);
    }
    // These kinds leave before being marked taken, so they remain available and reach this method
    // again on each update while a hero overlaps them.
    if (bonus.type == EBONUS_TYPE_STAR || bonus.type == EBONUS_TYPE_CAMERA_ROOT || bonus.type == EBONUS_TYPE_ELECT_HOOT)
        return;
    IActorLevel* level = IActorLevel::Current();
    CEffectManager* effects = level ? level->GetEffectManager() : nullptr;
    // The sparkle is optional: without a level, a manager or a free effect the pickup is still
    // taken.
    if (CEffect* sparkle = effects ? effects->GetEffect(CEffect::TQ_EFFECT_PICKUP) : nullptr) {
        const vuz::core::position2d<int> at = GetColBoxInWorld(bonus).getCenter();
        sparkle->Play(static_cast<float>(at.X), static_cast<float>(at.Y), 0.0f, 0);
    }
    // From here on Collect and DrawList pass over the record, so a second hero on the same spot
    // gets nothing. Reset brings back static records alone.
    bonus.available = 0;
}

int BonusManager::DynamicIndex(int handle) const
{
    for (unsigned i = 0; i < m_dynamicHandles.size(); ++i)
        if (m_dynamicHandles[i] == handle)
            return static_cast<int>(i);
    return -1;
}

const stBonus* BonusManager::GetDynamicPickup(int handle) const
{
    const int index = DynamicIndex(handle);
    // Points into the list itself, so use it before records are next added or deleted.
    return index < 0 ? nullptr : &m_dynamic[static_cast<unsigned>(index)];
}

int BonusManager::AddDynamicPickup(int kind, int x, int y, bool available)
{
    const stBonus bonus = {kind, x, y, available ? 1 : 0};
    // AddDynamicBonus gives an index, which later deletions can shift; callers get the lasting
    // handle instead.
    return m_dynamicHandles[static_cast<unsigned>(AddDynamicBonus(bonus))];
}

void BonusManager::SetDynamicPickupPosition(int handle, int x, int y)
{
    const int index = DynamicIndex(handle);
    if (index < 0)
        return;
    m_dynamic[static_cast<unsigned>(index)].x = x;
    m_dynamic[static_cast<unsigned>(index)].y = y;
}

void BonusManager::SetDynamicPickupAvailable(int handle, bool available)
{
    const int index = DynamicIndex(handle);
    if (index >= 0)
        m_dynamic[static_cast<unsigned>(index)].available = available ? 1 : 0;
}

void BonusManager::DeleteDynamicPickup(int handle)
{
    // An unknown handle becomes index -1, which DelDynamicBonus ignores.
    DelDynamicBonus(DynamicIndex(handle));
}

int BonusManager::GetPickupAnimation(int kind) const
{
    return HasBox(kind) ? m_anims[kind] : -1;
}

bool BonusManager::ReadDynamicPickup(int handle, int& x, int& y, bool& available) const
{
    // For an unknown handle the three outputs keep the values the caller gave them.
    const stBonus* bonus = GetDynamicPickup(handle);
    if (!bonus)
        return false;
    x = bonus->x;
    y = bonus->y;
    available = bonus->available != 0;
    return true;
}

rect<int> BonusManager::GetPickupBox(int kind) const
{
    // Relative to the anchor, unlike GetColBoxInWorld.
    return HasBox(kind) ? m_colBox[kind] : rect<int>(0, 0, 0, 0);
}
