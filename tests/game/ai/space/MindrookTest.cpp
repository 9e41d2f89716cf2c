/*
 * Runs the boss bird through its whole fight against a fake level: loading, aiming, throwing
 * hooks, being stunned, fleeing and the final escape that ends the level. The fixture supplies a
 * damage script, a keyboard, small box sprites and a fixed random seed, and records the hits,
 * sounds and saves that the tests then read. A test normally adds its heroes first, then gets a
 * bird from boss() or fighting(), and moves time on with frame(), which updates the keyboard, the
 * clock and the bird in that order. Many tests write the bird's fields directly and use 0 ms
 * frames, so that decisions are checked without movement or running timers.
 */
#include "ai/space/boss/CMindrook.h"
#include "ai/space/boss/CMindrookAiming.h"
#include "ai/space/boss/CMindrookFlee.h"
#include "ai/space/boss/CMindrookInit.h"
#include "ai/space/boss/CMindrookShoot.h"
#include "ai/space/boss/CMindrookStun.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/hero/CWorm.h"
#include "ai/hero/states/CWormStateWhip.h"
#include "common/input/InputManager.h"
#include "common/input/Keyboard.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/LuaScript.h"
#include "common/sound/CSoundManager.h"
#include "lua/LuaTinker.h"
#include "utility/Math.h"

#include "game/ai/junkyard/dog/DogTestSupport.h"
#include "game/common/sound/NamedSoundBank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using test::DogHero;

// A hook costs a hero 30, the bird's body 45; heroes are safe for 2 s.
const char* const BOSS_SCRIPT = R"(
function weapon_damage_table() return {
  damageparam = { easy = 1, normal = 1, hard = 1, original = 1, hero_multiple = 1, enemy_multiple = 1 },
  attackhero = { hook = 30, mindrook = 45 } } end
function wormcfg01() return { WORM_MAX_HP = 100, WORM_MAX_HP_MULTIPLE = 1, WORM_INVINCIBLE_TIME = 2 } end
)";

// The timing checks count in multiples of this: 58 frames are 1914 ms and 61 are 2013. A change
// here shifts every expected frame count below.
const unsigned FRAME_MS = 33;
// Both amounts have to match the attackhero entries of BOSS_SCRIPT, whose multipliers are all 1 so
// that the table's numbers reach the hero unchanged.
const int HOOK_DAMAGE = 30;
const int BODY_DAMAGE = 45;
// Indices of the races in the level table.
const int SPACE_1 = 2;
const int SPACE_4 = 13;
const int SPACE_7 = 21;

// The fight's level: its heroes, the level table's names, the level played
// before, and the text effects and achievements it was asked for.
class BossLevel : public test::FakeLevel
{
public:
    // One call of SaveGameAchievement with its arguments as given, so a test can check both what
    // was saved and how often.
    struct Save
    {
        int player;
        int achievement;
        int nextLevel;
        int anim;
        bool save;
        bool delayed;
    };

    BossLevel()
    {
        // Valid indices run from 0 to 21, which makes 22 the first one past the table. The filler
        // name keeps non-race entries from looking like a race.
        Names.assign(22, L"otherLevel");
        Names[0] = L"mindrook";
        const int races[] = {2, 6, 9, 13, 17, 19, 21};
        for (int i = 0; i < 7; ++i)
            Names[static_cast<size_t>(races[i])] = RACE_NAMES[i];
        // The camera spans -500..2500 by -600..1400 around this centre, wide enough to leave the
        // birds alone until a test narrows it.
        Centre = vuz::core::vector2df(1000.0f, 400.0f);
        Width = 3000;
        Height = 2000;
    }

    int GetMainPlayerCount() const override { return static_cast<int>(Heroes.size()); }
    CActor* GetMainPlayer(int i) const override
    {
        // A null comes back for an index out of range, but also for a listed hero that is missing,
        // since the list itself may hold null.
        return i >= 0 && i < GetMainPlayerCount() ? Heroes[static_cast<size_t>(i)] : nullptr;
    }
    // As the game's table: null outside it.
    const wchar_t* GetLevelNameByIndex(int i) const override
    {
        return i >= 0 && i < static_cast<int>(Names.size()) ? Names[static_cast<size_t>(i)] : nullptr;
    }
    int GetPreLevelId() const override { return PreLevel; }
    void SetTextEffect(int id) override { TextEffects.push_back(id); }
    void SaveGameAchievement(int player, int id, int next, int anim, bool save, bool delayed) override
    {
        Saves.push_back({player, id, next, anim, save, delayed});
    }

    static const wchar_t* const RACE_NAMES[7];
    // Borrowed pointers, in player order; the fixture's own list keeps the heroes alive.
    std::vector<CActor*> Heroes;
    std::vector<const wchar_t*> Names;
    int PreLevel = -1;
    std::vector<int> TextEffects;
    std::vector<Save> Saves;
};

const wchar_t* const BossLevel::RACE_NAMES[7] = {L"space_1", L"space_2", L"space_3", L"space_4",
                                                 L"space_5", L"space_6", L"space_7"};

class Mindrook : public test::MechanismTest
{
protected:
    // The base class comes first because the directory and the Lua state used below are set up
    // there. The script has to run before the weapon table is refreshed, since the refresh reads
    // it.
    void SetUp() override
    {
        MechanismTest::SetUp();
        Sound.reset(new test::NamedSoundBank(Dir, {"SFX/PYOONG", "SFX/SCOOTER2", "SFX/BUZZARD2"}));
        // The observer captures this fixture, so TearDown has to remove it before the fixture is
        // gone.
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
        lua_tinker::dostring(L, BOSS_SCRIPT);
        g_bForceRefreshLua = true;
        CWeaponInfo::RefreshLua();
        g_bForceRefreshLua = false;
        InputManager::GetSingleton()->CreateInputDevice(INPUT_DEVICE_KEYBOARD, KEYBOARD_NAMES[0]);
        Keys = Root::GetSingleton()->GetKeyBoard();
        ASSERT_NE(Keys, nullptr);
        // The bird's frames: an 80 x 80 body centred on its position.
        writeClassSprite(CMindrook::SPRITE, test::boxSprite("mindrook.bmp", 80, 80, {-40, -40, 40, 40}, 13));
        writeClassSprite(CMindrook::SPARK_SPRITE, test::boxSprite("spark.bmp", 16, 16, {-8, -8, 8, 8}, 1));
        // A fixed seed makes the bird's random choices the same on every run.
        Math::SetRandomSeed(7);
        step(FRAME_MS);
    }

    // Keys are released and the snapshot updated once more, so that no held key reaches the next
    // test. Birds go before heroes because they keep a pointer to their target, and the base class
    // is torn down last, after everything built on it.
    void TearDown() override
    {
        Keys->ReleaseAllKeys();
        Keys->Update();
        Bosses.clear();
        Heroes.clear();
        CSoundManager::SetPlayObserver(nullptr);
        Sound.reset();
        MechanismTest::TearDown();
    }

    // Adds a hero and makes him the level's next player, so the order of calls sets the player
    // index. The reference stays valid when more heroes are added, because the list holds pointers
    // and not the heroes themselves.
    DogHero& hero(float x, float y)
    {
        g_bForceRefreshLua = true;
        Heroes.emplace_back(new DogHero());
        g_bForceRefreshLua = false;
        DogHero& h = *Heroes.back();
        h.place(x, y);
        h.m_bActive = true;
        Level.Heroes.push_back(&h);
        return h;
    }

    // Built and loaded as the level loads it, after the level before it.
    CMindrook* boss(int x = 1000, int y = 300)
    {
        Bosses.emplace_back(new CMindrook());
        const std::vector<short> fields = record(CMindrook::CLASS_ID, x, y);
        EXPECT_TRUE(Bosses.back()->Init(fields.data()));
        EXPECT_TRUE(Bosses.back()->LoadRes());
        return Bosses.back().get();
    }

    // Activated and through its first update: aiming at hero 0.
    CMindrook* fighting(int x = 1000, int y = 300)
    {
        CMindrook* b = boss(x, y);
        b->Activate();
        frame(*b);
        EXPECT_EQ(b->GetCurrentState(), CMindrookAiming::GetSingletonPtr());
        return b;
    }

    // The keyboard's snapshot, then one boss update of `ms`.
    void frame(CMindrook& b, unsigned ms = FRAME_MS)
    {
        // The snapshot has to be taken before the bird's update, or a key pressed just before this
        // call would not be seen in this frame.
        Keys->Update();
        // With 0 ms the bird still makes its checks and state changes, but nothing moves and no
        // timer advances.
        step(ms);
        b.Update();
    }

    // Presses every raw key that the key list maps to this game key. It shows at the next keyboard
    // update and stays held until ReleaseAllKeys().
    void press(int gameKey)
    {
        for (const KeyListEntry& entry : KEY_LIST)
            if (entry.mask == gameKey)
                Keys->PressKey(entry.rawCode);
    }

    // A hook of the boss at (x, y) heading dir in its straight phase, turning
    // at turnY; it stays put through 0 ms frames.
    void placeHook(CMindrook& b, float x, float y, vuz::core::vector2df dir, float turnY = 5000.0f)
    {
        // A launch takes the bird's position as the hook's start and its m_turnY as the hook's
        // turning height. So the bird is moved to (x, y), throws, and is put back, and the aimed
        // direction is then overwritten with dir. It needs at least one hero, because the first
        // one becomes the target.
        b.m_turnY = turnY;
        b.m_pTarget = Heroes.front().get();
        const vuz::core::vector3df at = b.m_pos;
        b.SetPosition(x, y, 0.0f);
        b.LaunchHook();
        b.SetPosition(at.X, at.Y, 0.0f);
        b.m_hookDir.getLast() = dir;
    }

    // Counts exact matches since Played was last cleared; tests clear it to leave out the sounds
    // of their setup.
    int played(const std::string& name) const
    {
        int count = 0;
        for (const std::string& p : Played)
            count += p == name ? 1 : 0;
        return count;
    }

    std::unique_ptr<test::NamedSoundBank> Sound;
    std::vector<std::string> Played;
    Keyboard* Keys = nullptr;
    BossLevel Level;
    std::vector<std::unique_ptr<DogHero>> Heroes;
    std::vector<std::unique_ptr<CMindrook>> Bosses;
};

// The hit points are the race's number plus one: space_1 gives 2 and space_7 gives 8. Any other
// name gives 1, and so does an index outside the table, for which the level returns null: -1, 22
// and 100000.
TEST_F(Mindrook, ItsHitPointsComeFromTheRaceLostBeforeAndNeverFromPastTheTable)
{
    const struct
    {
        int preLevel;
        int hp;
    } cases[] = {{SPACE_1, 2}, {6, 3}, {9, 4}, {SPACE_4, 5}, {17, 6}, {19, 7}, {SPACE_7, 8},
                 {1, 1},       {0, 1}, {-1, 1}, {22, 1},    {100000, 1}};
    for (const auto& c : cases) {
        Level.PreLevel = c.preLevel;
        CMindrook* b = boss();
        EXPECT_EQ(b->m_raceHP, c.hp) << c.preLevel;
        EXPECT_EQ(b->GetHP(), c.hp) << c.preLevel;
        EXPECT_EQ(b->GetMaxHP(), c.hp) << c.preLevel;
    }
    EXPECT_EQ(CMindrook::HPAfterLevel(nullptr), 1);
    // The prefix alone is not enough: a number past 7 and a missing number both count as no race.
    EXPECT_EQ(CMindrook::HPAfterLevel(L"space_8"), 1);
    EXPECT_EQ(CMindrook::HPAfterLevel(L"space_"), 1);
}

TEST_F(Mindrook, ItIsTheBirdOfItsKindWithItsSparkHidden)
{
    CMindrook* b = boss();
    EXPECT_EQ(b->GetType(), TQ_MESSAGE_TAG_MINDROOK);
    EXPECT_EQ(b->m_classId, 26);
    EXPECT_TRUE(b->HasCollision());
    // The spark stays hidden and stopped until a shot strikes a hook.
    EXPECT_FALSE(b->m_spark.m_visible);
    EXPECT_FALSE(b->m_spark.m_playing);
    EXPECT_FALSE(b->CheckInActivate(0.0f, 0.0f)) << "only once removed";
}

// Only the spark's file is removed and the bird's own sprite stays, so the failure can come from
// the spark alone. Both Init and LoadRes have to report it.
TEST_F(Mindrook, WithoutAWorkingSparkSpriteItCannotBeLoaded)
{
    const std::string spark = Dir.root() + "/" + CMindrook::SPARK_SPRITE;
    std::remove(spark.c_str());
    CMindrook missing;
    EXPECT_FALSE(missing.Init(record(CMindrook::CLASS_ID, 1000, 300).data()));
    EXPECT_FALSE(missing.LoadRes());
}

// Activation alone moves the bird from (1000, 300) onto the hero at (600, 700), sets the turning
// height 30 below him, at 730, and gives him the script's 2 s of safety. The text effect is not
// asked for until the first update, which also leads on to aiming.
TEST_F(Mindrook, TheFightStartsOnTheTargetWithTheHeroesSafeAndTheCaption)
{
    DogHero& h = hero(600.0f, 700.0f);
    h.m_invincibleTime = 0.0f;
    CMindrook* b = boss();
    b->Activate();
    EXPECT_EQ(b->GetCurrentState(), CMindrookInit::GetSingletonPtr());
    EXPECT_EQ(b->m_pTarget, &h);
    EXPECT_FLOAT_EQ(b->m_pos.X, 600.0f);
    EXPECT_FLOAT_EQ(b->m_pos.Y, 700.0f);
    EXPECT_FLOAT_EQ(b->m_turnY, 730.0f);
    EXPECT_FLOAT_EQ(h.m_invincibleTime, 2.0f);
    EXPECT_TRUE(Level.TextEffects.empty());

    frame(*b);
    EXPECT_EQ(b->GetCurrentState(), CMindrookAiming::GetSingletonPtr());
    EXPECT_EQ(Level.TextEffects, std::vector<int>{18});
}

TEST_F(Mindrook, AtAWaypointItThrowsOneHookAtThePointBelowTheHero)
{
    DogHero& h = hero(1000.0f, 700.0f);
    CMindrook* b = fighting();
    ASSERT_TRUE(b->HookCount() == 0u);
    // Right on its waypoint.
    const vuz::core::vector2df point = b->m_waypoints[b->m_waypointIndex];
    // Being on the waypoint takes two updates to become a throw: the first raises the ready flag,
    // the second changes the state and launches. Both take 0 ms, so the hook is still at the
    // waypoint when its direction is checked.
    b->SetPosition(point.X, point.Y, 0.0f);
    frame(*b, 0);
    EXPECT_TRUE(b->m_bReadyToShoot);
    frame(*b, 0);
    EXPECT_EQ(b->GetCurrentState(), CMindrookShoot::GetSingletonPtr());
    EXPECT_EQ(played("SFX/SCOOTER2"), 1);
    ASSERT_EQ(b->HookCount(), 1u);
    const float dx = h.m_pos.X - point.X;
    // Y grows downward, so the aim is 20 px below the hero's position; dividing by the length
    // gives the unit direction the hook stores.
    const float dy = h.m_pos.Y + 20.0f - point.Y;
    const float length = std::sqrt(dx * dx + dy * dy);
    EXPECT_NEAR(b->m_hookDir[0].X, dx / length, 1e-5f);
    EXPECT_NEAR(b->m_hookDir[0].Y, dy / length, 1e-5f);
    EXPECT_FLOAT_EQ(b->m_hookTurnY[0], b->m_turnY);
    EXPECT_EQ(b->m_hookFalling[0], 0);
    EXPECT_EQ(b->m_hooks[0]->m_curAnim, CMindrook::ANIM_HOOK);
    EXPECT_FALSE(b->m_bReadyToShoot) << "taken by the change";

    // The hook flies straight on at 1.2 px/ms; the throw ends and it aims again.
    frame(*b, FRAME_MS);
    // In 33 ms the hook covers 1.2 * 33 = 39.6 px along its unit direction.
    EXPECT_NEAR(b->m_hooks[0]->m_pos.X, point.X + 1.2f * 33.0f * dx / length, 1e-2f);
    EXPECT_NEAR(b->m_hooks[0]->m_pos.Y, point.Y + 1.2f * 33.0f * dy / length, 1e-2f);
    for (int i = 0; i < 100 && b->GetCurrentState() == CMindrookShoot::GetSingletonPtr(); ++i)
        frame(*b, FRAME_MS);
    EXPECT_EQ(b->GetCurrentState(), CMindrookAiming::GetSingletonPtr());
    // The hook outlives the throwing state that launched it.
    EXPECT_EQ(b->HookCount(), 1u);
}

TEST_F(Mindrook, AShotStunsItOnlyAfterASecondOfAimingAlsoWhileThrowing)
{
    DogHero& h = hero(1000.0f, 700.0f);
    CMindrook* b = fighting();
    // A whip on a boss that is not stunned does nothing.
    b->AddAttacker(&h, 1, WORM_ATTACK_WHIP);
    frame(*b);
    EXPECT_NE(b->GetCurrentState(), CMindrookStun::GetSingletonPtr());
    EXPECT_NE(b->GetCurrentState(), CMindrookFlee::GetSingletonPtr());

    // Stops while the aim time is still at most 1000 but one more frame would pass it. The shot
    // below is judged on that time, so it fails even if its own frame carries the count over 1000.
    while (b->m_aimTime + static_cast<int>(FRAME_MS) <= 1000)
        frame(*b);
    b->AddAttacker(&h, 1, WORM_ATTACK_SHOOT);
    frame(*b);
    EXPECT_LE(b->m_aimTime, 1000 + static_cast<int>(FRAME_MS));
    EXPECT_NE(b->GetCurrentState(), CMindrookStun::GetSingletonPtr()) << "aimed " << b->m_aimTime;

    // Throwing after more than a second of aiming.
    b->m_bReadyToShoot = true;
    // Raising the flag by hand forces the throw without waiting for a waypoint. The aim time
    // gathered so far is kept through the change, which is why a shot can now stun the bird in
    // mid-throw.
    frame(*b);
    ASSERT_EQ(b->GetCurrentState(), CMindrookShoot::GetSingletonPtr());
    ASSERT_GT(b->m_aimTime, 1000);
    b->AddAttacker(&h, 1, WORM_ATTACK_SHOOT);
    frame(*b);
    EXPECT_EQ(b->GetCurrentState(), CMindrookStun::GetSingletonPtr());
    EXPECT_EQ(b->m_curAnim, CMindrook::ANIM_STUN);

    // A shot on a stunned boss does nothing more.
    const int stunned = b->m_stunTime;
    b->AddAttacker(&h, 1, WORM_ATTACK_SHOOT);
    frame(*b);
    EXPECT_EQ(b->GetCurrentState(), CMindrookStun::GetSingletonPtr());
    // The time grows by exactly one frame, so the second shot neither restarts the stun nor ends
    // it.
    EXPECT_EQ(b->m_stunTime, stunned + static_cast<int>(FRAME_MS));
}

// The stun ends once its time is within 100 ms of the duration. For 4000, update 118 reaches 3894,
// not yet past 3900, and update 119 reaches 3927; for 8000, update 239 reaches 7887 and update 240
// reaches 7920.
TEST_F(Mindrook, AStunRunsOutWithinItsLastHundredMillisecondsAndAimingStartsAgain)
{
    const struct
    {
        int duration;
        int updates;
        int stunTime;
    } cases[] = {{4000, 119, 3927}, {8000, 240, 7920}};
    hero(1000.0f, 700.0f);
    for (const auto& c : cases) {
        CMindrook* b = fighting();
        b->ChangeState(CMindrookStun::GetSingletonPtr());
        // Set after the change of state, so that entering the stun cannot overwrite it.
        b->m_stunDuration = c.duration;
        int updates = 0;
        while (b->GetCurrentState() == CMindrookStun::GetSingletonPtr() && updates < 1000) {
            CStateMachine& machine = *b;
            // The state is updated and asked directly instead of through the bird, so the change
            // it calls for is not carried out yet and the stun time can still be read. The frame()
            // after the loop carries it out.
            CMindrookStun::GetSingletonPtr()->Update(&machine);
            ++updates;
            // A null answer means the state wants to stay; it has to turn into a successor on
            // exactly the expected update.
            ASSERT_EQ(b->GetCurrentState()->GeneralCheck(&machine) == nullptr, updates < c.updates)
                << c.duration << " after update " << updates << ", " << b->m_stunTime << " ms";
            if (updates == c.updates)
                break;
        }
        EXPECT_EQ(updates, c.updates);
        EXPECT_EQ(b->m_stunTime, c.stunTime);
        frame(*b);
        EXPECT_EQ(b->GetCurrentState(), CMindrookAiming::GetSingletonPtr()) << c.duration;
        EXPECT_EQ(b->m_aimTime, static_cast<int>(FRAME_MS)) << "reset, then this frame's aiming";
    }
}

// Each hook is spread over several arrays that share one index, so a trim has to drop the same
// entries from all of them. Every array gets a value made from i, which would show any slip
// between them.
TEST_F(Mindrook, EveryFiveSecondsOnlyTheNewestFiveHooksAreKeptWholeAndParallel)
{
    hero(1000.0f, 2000.0f);
    CMindrook* b = fighting();
    for (int i = 0; i < 8; ++i) {
        placeHook(*b, 100.0f * static_cast<float>(i), 50.0f, vuz::core::vector2df(0.6f, 0.8f), 60.0f + i);
        b->m_hookTime.getLast() = 10u * static_cast<unsigned>(i);
        b->m_hookFalling.getLast() = i % 2;
        b->m_hookOrigin.getLast() = vuz::core::vector2df(static_cast<float>(i), 0.0f);
    }
    // The surviving pointers are noted beforehand, since the trim has to keep the very same
    // objects and not build new ones.
    std::vector<AnimObject2D*> newest(b->m_hooks.pointer() + 3, b->m_hooks.pointer() + 8);

    b->m_trimTime = 5000;
    // The limit is tested before the time is added: at 5000 nothing is dropped and the count
    // becomes 5033; the next call finds it past 5000, trims and starts again from 0.
    b->ReleaseHooksFarAway(33);
    EXPECT_EQ(b->HookCount(), 8u) << "5000 ms is not past the trim";
    EXPECT_EQ(b->m_trimTime, 5033u);
    b->ReleaseHooksFarAway(33);
    EXPECT_EQ(b->m_trimTime, 0u);
    ASSERT_EQ(b->HookCount(), 5u);
    for (unsigned size : {b->m_hookDir.size(), b->m_hookTime.size(), b->m_hookTurnY.size(), b->m_hookOrigin.size(),
                          b->m_hookFalling.size()})
        EXPECT_EQ(size, 5u);
    // Old index 3 becomes 0: time 30, turning height 63, falling 1, position and origin at 300 and
    // 3.
    for (unsigned i = 0; i < 5; ++i) {
        EXPECT_EQ(b->m_hooks[i], newest[i]);
        EXPECT_EQ(b->m_hookTime[i], 10u * (i + 3));
        EXPECT_FLOAT_EQ(b->m_hookTurnY[i], 63.0f + static_cast<float>(i));
        EXPECT_EQ(b->m_hookFalling[i], static_cast<int>(i + 3) % 2);
        EXPECT_FLOAT_EQ(b->m_hookOrigin[i].X, static_cast<float>(i + 3));
        EXPECT_FLOAT_EQ(b->m_hooks[i]->m_pos.X, 100.0f * static_cast<float>(i + 3));
    }
    // Five or fewer are left alone by the next trims.
    b->m_trimTime = 5001;
    b->ReleaseHooksFarAway(33);
    EXPECT_EQ(b->HookCount(), 5u);
    // Release() empties all the arrays, and the second call below has to cope with finding nothing
    // left.
    b->Release();
    EXPECT_EQ(b->HookCount(), 0u);
    EXPECT_EQ(b->m_hookFalling.size(), 0u);
    b->Release();
}

// A hook hits at less than 50 px, so 49.9 hurts and 50 does not. The frame takes 0 ms, which keeps
// these distances exact while they are judged.
TEST_F(Mindrook, HooksAndTheBodyHurtTheHeroButNotWhileStunnedOrFleeing)
{
    const struct
    {
        const char* name;
        float hookDx; // hook from the hero; 0: no hook
        bool touchBody;
        CState* state;
        int damage; // 0: no hit
    } cases[] = {
        {"a hook 49.9 px away", 49.9f, false, nullptr, HOOK_DAMAGE},
        {"a hook 50 px away", 50.0f, false, nullptr, 0},
        {"the body", 0.0f, true, nullptr, BODY_DAMAGE},
        {"a hook while throwing", -30.0f, false, CMindrookShoot::GetSingletonPtr(), HOOK_DAMAGE},
        {"a hook while stunned", 10.0f, false, CMindrookStun::GetSingletonPtr(), 0},
        {"the body while stunned", 0.0f, true, CMindrookStun::GetSingletonPtr(), 0},
        {"a hook while fleeing", 10.0f, false, CMindrookFlee::GetSingletonPtr(), 0},
        {"the body while fleeing", 0.0f, true, CMindrookFlee::GetSingletonPtr(), 0},
    };
    DogHero& h = hero(500.0f, 700.0f);
    for (const auto& c : cases) {
        CMindrook* b = fighting(1000, 300);
        // Activation has put the bird on the hero, so it is moved back before each case. From
        // (1000, 300) its box covers y 260 to 340, which a hero at (1000, 320) touches and one at
        // (500, 700) does not.
        b->SetPosition(1000.0f, 300.0f, 0.0f);
        if (c.state)
            b->ChangeState(c.state);
        h.place(c.touchBody ? 1000.0f : 500.0f, c.touchBody ? 320.0f : 700.0f);
        if (c.hookDx != 0.0f)
            placeHook(*b, h.m_pos.X + c.hookDx, h.m_pos.Y, vuz::core::vector2df(1.0f, 0.0f));
        // Drops whatever the opening frame may have caused while the bird stood on the hero.
        h.Hits.clear();
        frame(*b, 0);
        if (c.damage == 0) {
            EXPECT_TRUE(h.Hits.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(h.Hits.size(), 1u) << c.name;
        EXPECT_EQ(h.Hits[0].attacker, b) << c.name;
        EXPECT_EQ(h.Hits[0].damage, c.damage) << c.name;
        EXPECT_EQ(h.Hits[0].kind, 2) << c.name;
        // The hit flag has to be down again after the frame that used it, or the same hook contact
        // would carry over into the next one.
        EXPECT_FALSE(b->m_bHookHit) << c.name;
    }
}

// A struck hook keeps the size of its sideways part but turns it away from the hero, and always
// goes upward. A hook with no sideways part has nothing to turn, so it leaves at 45 degrees,
// 0.7071 each way. The height where it was struck becomes its new turning height.
TEST_F(Mindrook, AShotAlongAHookSendsItAwayFromTheHeroIntoItsArc)
{
    const struct
    {
        const char* name;
        vuz::core::vector2df dir;
        vuz::core::vector2df bounced;
    } cases[] = {
        // Straight down left of the hero: away to the left, and up.
        {"falling straight down", {0.0f, 1.0f}, {-0.70710677f, -0.70710677f}},
        {"heading for the hero", {0.6f, 0.8f}, {-0.6f, -0.8f}},
        {"heading away already", {-0.6f, 0.8f}, {-0.6f, -0.8f}},
    };
    DogHero& h = hero(1000.0f, 700.0f);
    // The shot runs left from the hero along y 500.
    h.m_weaponInfo.m_shotQuad[0] = {1000, 500};
    h.m_weaponInfo.m_shotQuad[3] = {600, 500};
    // The key stays held through all the cases, until it is released for the last check.
    press(GAME_KEY_SHOOT);
    for (const auto& c : cases) {
        CMindrook* b = fighting(1500, 100);
        placeHook(*b, 900.0f, 500.0f, c.dir);
        Played.clear();
        frame(*b);
        EXPECT_EQ(b->m_hookFalling[0], 1) << c.name;
        EXPECT_NEAR(b->m_hookDir[0].X, c.bounced.X, 1e-5f) << c.name;
        EXPECT_NEAR(b->m_hookDir[0].Y, c.bounced.Y, 1e-5f) << c.name;
        EXPECT_FLOAT_EQ(b->m_hookTurnY[0], 500.0f) << c.name;
        // The hook already flies its new way within the frame of the hit, while the spark stays at
        // the point where it was struck.
        EXPECT_LT(b->m_hooks[0]->m_pos.X, 900.0f) << c.name;
        EXPECT_LT(b->m_hooks[0]->m_pos.Y, 500.0f) << c.name;
        EXPECT_EQ(played("SFX/PYOONG"), 1) << c.name;
        EXPECT_TRUE(b->m_spark.m_visible) << c.name;
        EXPECT_FLOAT_EQ(b->m_spark.m_pos.X, 900.0f) << c.name;
        EXPECT_FLOAT_EQ(b->m_spark.m_pos.Y, 500.0f) << c.name;
    }

    // A hook off the shot's line flies on; so does one without the key held.
    CMindrook* b = fighting(1500, 100);
    placeHook(*b, 900.0f, 560.0f, vuz::core::vector2df(0.0f, 1.0f));
    frame(*b);
    EXPECT_EQ(b->m_hookFalling[0], 0);
    EXPECT_GT(b->m_hooks[0]->m_pos.Y, 560.0f);
    Keys->ReleaseAllKeys();
    // The same spot that bounced above, now without the key: the shot's line alone does nothing.
    b = fighting(1500, 100);
    placeHook(*b, 900.0f, 500.0f, vuz::core::vector2df(0.0f, 1.0f));
    frame(*b);
    EXPECT_EQ(b->m_hookFalling[0], 0);
}

TEST_F(Mindrook, AWhipLashThroughAHookSendsItBackWithoutASpark)
{
    // The hero's frame: his body, and the lash's reach in front of him.
    contentgen::SpriteData lash = test::boxSprite("hero.bmp", 20, 40, {-10, -40, 10, 0}, 1);
    // With the hero at (1000, 700) this second box covers x 1036 to 1204 and y 618 to 654. Its
    // edges count as inside, so (1204, 654) is struck and x 1205.5 is not.
    lash.Frames[0].Rects.push_back({36, -82, 204, -46});
    writeClassSprite("data/2d/test/lash.bsprite", lash);
    const struct
    {
        const char* name;
        float x, y;
        bool whipping;
        bool shootHeld;
        bool sentBack;
    } cases[] = {
        {"inside the lash", 1100.0f, 640.0f, true, false, true},
        {"on its far corner", 1204.0f, 654.0f, true, false, true},
        {"past its end", 1205.5f, 640.0f, true, false, false},
        {"without a lash", 1100.0f, 640.0f, false, false, false},
        {"with the gun held instead", 1100.0f, 640.0f, true, true, false},
    };
    DogHero& h = hero(1000.0f, 700.0f);
    ASSERT_TRUE(h.Load("data/2d/test/lash.bsprite", true));
    h.SetAnimation(0, -1, true);
    for (const auto& c : cases) {
        CMindrook* b = fighting(1500, 100);
        // The state is only assigned, never entered. The lash is thus recognised by the hero's
        // current state together with the box of his present frame.
        h.m_currentState = c.whipping ? static_cast<CState*>(CWormStateWhip::GetSingletonPtr()) : nullptr;
        Keys->ReleaseAllKeys();
        // Holding the gun key rules the lash out even in the whip state, and since no shot line
        // passes the hook either, it flies on.
        if (c.shootHeld)
            press(GAME_KEY_SHOOT);
        placeHook(*b, c.x, c.y, vuz::core::vector2df(-0.6f, 0.8f));
        Played.clear();
        frame(*b);
        EXPECT_EQ(b->m_hookFalling[0], c.sentBack ? 1 : 0) << c.name;
        if (c.sentBack) {
            // The lash turns the hook back along its path, from (-0.6, 0.8) to (0.6, -0.8), away
            // from the hero on its left.
            EXPECT_NEAR(b->m_hookDir[0].X, 0.6f, 1e-6f) << c.name;
            EXPECT_NEAR(b->m_hookDir[0].Y, -0.8f, 1e-6f) << c.name;
            EXPECT_FLOAT_EQ(b->m_hookTurnY[0], c.y) << c.name;
        } else {
            EXPECT_NEAR(b->m_hookDir[0].X, -0.6f, 1e-6f) << c.name;
        }
        EXPECT_EQ(played("SFX/PYOONG"), 0) << c.name;
        EXPECT_FALSE(b->m_spark.m_visible) << c.name;
    }
    h.m_currentState = nullptr;
}

// Two hit points allow two rounds of stun and whip. The first wound leads back to aiming; the
// second leaves 0 and turns the end of the flee into the escape, after which the level is saved.
TEST_F(Mindrook, AWhipOnTheStunnedBirdWoundsItAndTheLastWoundEndsTheLevelAfterTheRace)
{
    DogHero& h = hero(1000.0f, 700.0f);
    Level.PreLevel = SPACE_1; // 2 HP
    CMindrook* b = fighting();
    ASSERT_EQ(b->GetHP(), 2);
    for (int round = 0; round < 2; ++round) {
        b->ChangeState(CMindrookStun::GetSingletonPtr());
        b->AddAttacker(&h, 1, WORM_ATTACK_WHIP);
        Played.clear();
        frame(*b);
        ASSERT_EQ(b->GetCurrentState(), CMindrookFlee::GetSingletonPtr()) << round;
        EXPECT_EQ(b->GetHP(), 1 - round);
        EXPECT_EQ(b->m_whipHits, round + 1);
        EXPECT_EQ(played("SFX/BUZZARD2"), 1);
        EXPECT_EQ(b->m_curAnim, CMindrook::ANIM_FLEE);
        // Starts at 1 because the frame that took the whip already counts toward the flee: 57
        // frames make 1881 ms, still short of 1900, and 58 make 1914.
        int frames = 1;
        while (b->m_bFleeing && frames < 200) {
            frame(*b);
            ++frames;
        }
        // The flee ends within its last 100 ms: on the 58th frame (1914).
        EXPECT_EQ(frames, 58) << round;
        if (round == 0) {
            frame(*b);
            EXPECT_EQ(b->GetCurrentState(), CMindrookAiming::GetSingletonPtr()) << "wounded, it aims again";
        }
    }
    // The escape: sideways at 2000 px/s toward one of three points, braking.
    EXPECT_EQ(b->m_curAnim, CMindrook::ANIM_ESCAPE);
    // The timer starts again from 0 for the escape, so its 2000 ms are counted apart from the
    // flee: 60 frames give 1980, and 61 give 2013.
    EXPECT_EQ(b->m_fleeTime, 0);
    EXPECT_GT(std::fabs(b->GetV().X), 1000.0f);
    // The acceleration has to oppose the sideways speed whichever way the random point lies.
    EXPECT_FLOAT_EQ(b->GetA().X, b->GetV().X > 0.0f ? -8000.0f : 8000.0f);
    EXPECT_FLOAT_EQ(std::fabs(b->GetA().Y), 5000.0f);
    int frames = 0;
    while (!b->m_bRemoved && frames < 200) {
        frame(*b);
        ++frames;
    }
    // Removed once past 2000 ms: the 61st frame (2013).
    EXPECT_EQ(frames, 61);
    EXPECT_LE(b->GetRenderFX()->GetScaleX(), 0.0f);
    EXPECT_TRUE(b->CheckInActivate(0.0f, 0.0f));
    ASSERT_EQ(Level.Saves.size(), 1u);
    EXPECT_EQ(Level.Saves[0].player, 0);
    EXPECT_EQ(Level.Saves[0].achievement, 2);
    // The level after the lost race is saved, index 3 here, so the race itself does not have to be
    // played again.
    EXPECT_EQ(Level.Saves[0].nextLevel, SPACE_1 + 1);
    EXPECT_EQ(Level.Saves[0].anim, -1);
    EXPECT_TRUE(Level.Saves[0].save);
    EXPECT_FALSE(Level.Saves[0].delayed);
    // One more update of the already removed bird must not save a second time.
    frame(*b);
    EXPECT_EQ(Level.Saves.size(), 1u) << "once";
}

// The bird's box reaches 40 px to each side, so the nearest allowed places are 500 + 40 = 540 at
// the left and 800 - 40 = 760 at the bottom. The 0 ms frames leave the correction as the only
// movement.
TEST_F(Mindrook, PushedPastTheCameraItIsPutBackOnTheEdgeAndPicksANewPoint)
{
    hero(1000.0f, 700.0f);
    Level.Width = 1000;
    Level.Height = 800; // camera 500..1500 x 0..800
    CMindrook* b = fighting(1000, 300);
    b->SetPosition(480.0f, 300.0f, 0.0f);
    frame(*b, 0);
    EXPECT_FLOAT_EQ(b->m_pos.X, 540.0f) << "its box's left edge on the camera's";
    b->SetPosition(1000.0f, 790.0f, 0.0f);
    frame(*b, 0);
    EXPECT_FLOAT_EQ(b->m_pos.Y, 760.0f);
}

TEST_F(Mindrook, WithoutHeroesOrWithAMissingOneItNeitherTargetsNorCrashes)
{
    CMindrook* alone = boss(1000, 300);
    alone->Activate();
    for (int i = 0; i < 30; ++i)
        frame(*alone);
    EXPECT_EQ(alone->m_pTarget, nullptr);
    EXPECT_EQ(alone->HookCount(), 0u);
    EXPECT_FLOAT_EQ(alone->m_pos.X, 1000.0f);

    // Two heroes listed, the first missing.
    DogHero& h = hero(1200.0f, 700.0f);
    // Slot 0 now holds null and slot 1 the hero, so the level reports two players of whom only one
    // exists.
    Level.Heroes.insert(Level.Heroes.begin(), nullptr);
    // Several seeds vary the random choices, so that more than one path past the missing hero is
    // tried.
    for (int seed = 0; seed < 6; ++seed) {
        Math::SetRandomSeed(seed);
        CMindrook* b = boss(1000, 300);
        b->Activate();
        for (int i = 0; i < 60; ++i) {
            // Forces a throw at the eleventh update and keeps a flag the bird has raised itself,
            // so the throwing code also runs when there may be no target.
            b->m_bReadyToShoot = b->m_bReadyToShoot || i == 10;
            frame(*b);
        }
        // Null is allowed, as the bird may have settled on the empty slot; what it may not hold is
        // a pointer to anything but the one hero.
        EXPECT_TRUE(b->m_pTarget == nullptr || b->m_pTarget == &h);
    }
}

} // namespace
