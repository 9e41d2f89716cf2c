/*
 * Drives the move hook through its loop of waiting, climbing, going right, down and left, and
 * checks where it turns, how fast it goes and when it starts. A test makes a hook from a record,
 * activates it, posts the companion's answer to its mailbox and then steps Update, which reads the
 * answer and moves the hook. Speed, climb and width are globals shared by the hooks, so the
 * fixture sets speed and climb anew before each test, and the width comes from the last hook
 * activated.
 */
#include "ai/framework/mechanisms/CMoveHook.h"

#include "ai/framework/CMessagePool.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/mechanisms/CMoveHookStateInit.h"
#include "common/runtime/LuaScript.h"
#include "lua/LuaTinker.h"

#include "game/ai/framework/mechanisms/HookAndSeesawTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vuz::core::rect;

const char* const HOOK_SPRITE = "data/2d/lv_planet/moving_hook.bsprite";
const int HOOK_X = 1000;
const int HOOK_Y = 500;
// The hook's box at its spawn point is (990, 480)..(1010, 500).
const rect<int> TOUCHING(1000, 470, 1030, 490);
// Edge to edge with the hook: no overlap.
const rect<int> BESIDE(1010, 470, 1040, 490);

// A hook 20 x 20 hanging above the origin.
contentgen::SpriteData hookSprite()
{
    contentgen::SpriteData s;
    s.Images = {{"hook.bmp", 32, 32}};
    s.Modules = {test::spriteModule(0, 20, 20)};
    s.Frames = {test::boxFrame(0, {-10, -20, 10, 0})};
    contentgen::fitFrameBox(s, 0);
    contentgen::SpriteAnim hang;
    hang.AFrames = {{0, 4, 0, 0, 0}};
    s.Anims = {hang};
    return s;
}

// A hook read from its record at (1000, 500) in a level with a companion,
// moving at 150 px/s up a 300 px loop.
class MoveHook : public test::MechanismTest
{
protected:
    // The position is taken at the end of the update, when the hook may already have moved along
    // the next side. Only the coordinate of the side just finished is exact: y after the climb, x
    // after the way right.
    struct Corner
    {
        int phase;
        float x;
        float y;
    };

    void SetUp() override
    {
        MechanismTest::SetUp();
        writeClassSprite(HOOK_SPRITE, hookSprite());
        // The member hooks are constructed before SetUp, and a constructor may read the tuning
        // from Lua, so these values are assigned afterwards and also undo what another test left.
        MOVEHOOK_MOVE_SPEED = 150.0f;
        MOVEHOOK_MOVE_RANGE_UP = 300.0f;
        level.TheCompanion = &companion;
        step(20);
    }

    void TearDown() override
    {
        // The hooks are members and die only after TearDown, so their sprites are let go here,
        // before the base fixture closes down.
        hook.m_pSprite.reset();
        other.m_pSprite.reset();
        MechanismTest::TearDown();
    }

    // A right end of 0 stands for the default width of 400 px; another value, such as 250, is the
    // width itself.
    void make(CMoveHook& h, int rightEnd)
    {
        std::vector<short> fields = record(81, HOOK_X, HOOK_Y);
        fields[CActor::RECORD_RIGHT_END] = static_cast<short>(rightEnd);
        ASSERT_TRUE(h.Init(fields.data()));
    }

    // Only posts the message; the phase does not change before the hook's next Update. Another tag
    // makes a message the hook must ignore.
    void answer(CMoveHook& h, TQ_MESSAGE_TAG tag = TQ_MESSAGE_TAG_WOFFEL)
    {
        TQ_MESSAGE_PACK pack;
        pack.tag = tag;
        pack.sub = CMoveHook::OFFER_SUB;
        pack.sender = &companion;
        h.ReceiveMsg(pack);
    }

    // Updates until the hook waits again (at most a minute of frames): where
    // it was after each update in which its phase changed.
    std::vector<Corner> runLoop(CMoveHook& h, unsigned ms)
    {
        std::vector<Corner> corners;
        step(ms);
        // The wait is tested after the update, so an answer must be posted first: without one the
        // hook is still waiting after one update and the list comes back empty.
        for (unsigned t = 0; t < 60000; t += ms) {
            const int before = h.m_phase;
            h.Update();
            if (h.m_phase != before)
                corners.push_back({h.m_phase, h.m_pos.X, h.m_pos.Y});
            if (h.m_phase == CMoveHook::PHASE_WAIT)
                break;
        }
        return corners;
    }

    test::CompanionLevel level;
    test::Companion companion;
    CMoveHook hook;
    CMoveHook other;
};

// One loop is 300 + 400 + 300 + 400 = 1400 px, a little over nine seconds at 150 px/s. A frame of
// 7 ms moves 1.05 px and one of 60 ms moves 9 px; neither divides 300 evenly, so the hook has to
// be set back onto the corner.
TEST_F(MoveHook, TheLoopGoesUpRightDownAndLeftAndEndsExactlyAtTheAnchorWhateverTheFrameLength)
{
    const unsigned frames[] = {7, 16, 33, 60};
    for (unsigned ms : frames) {
        CMoveHook h;
        make(h, 0);
        h.Activate();
        answer(h);
        const std::vector<Corner> corners = runLoop(h, ms);
        ASSERT_EQ(corners.size(), 5u) << ms << " ms";
        EXPECT_EQ(corners[0].phase, CMoveHook::PHASE_UP);
        // Each corner is met exactly, though the last frame went past it;
        // the frame that meets it moves on along the next side.
        EXPECT_EQ(corners[1].phase, CMoveHook::PHASE_RIGHT);
        EXPECT_EQ(corners[1].y, HOOK_Y - 300.0f) << ms << " ms";
        EXPECT_EQ(corners[2].phase, CMoveHook::PHASE_DOWN);
        EXPECT_EQ(corners[2].x, HOOK_X + 400.0f) << ms << " ms: RIGHT_END 0 is 400 px";
        EXPECT_EQ(corners[3].phase, CMoveHook::PHASE_LEFT);
        EXPECT_EQ(corners[3].y, static_cast<float>(HOOK_Y)) << ms << " ms";
        EXPECT_EQ(corners[4].phase, CMoveHook::PHASE_WAIT);
        EXPECT_EQ(corners[4].x, static_cast<float>(HOOK_X)) << ms << " ms";
        EXPECT_EQ(corners[4].y, static_cast<float>(HOOK_Y)) << ms << " ms";
        EXPECT_EQ(h.m_v.X, 0.0f);
        EXPECT_EQ(h.m_v.Y, 0.0f);
        h.m_pSprite.reset();
    }
}

TEST_F(MoveHook, EachSideRunsAtTheTuningSpeedInItsDirection)
{
    make(hook, 0);
    hook.Activate();
    answer(hook);
    step(20);
    const struct
    {
        int phase;
        float vx;
        float vy;
    } sides[] = {
        {CMoveHook::PHASE_UP, 0.0f, -150.0f},
        {CMoveHook::PHASE_RIGHT, 150.0f, 0.0f},
        {CMoveHook::PHASE_DOWN, 0.0f, 150.0f},
        {CMoveHook::PHASE_LEFT, -150.0f, 0.0f},
    };
    // The sides stand in the order of travel, so each search goes on from where the last one
    // stopped. At 3 px a frame the longest side takes 134 updates, well below the limit.
    for (const auto& side : sides) {
        for (int i = 0; i < 1000 && hook.m_phase != side.phase; ++i)
            hook.Update();
        ASSERT_EQ(hook.m_phase, side.phase);
        // One more update that begins in this phase, so that the speed read is that of the side
        // and not of the turn into it.
        hook.Update();
        EXPECT_EQ(hook.m_v.X, side.vx) << "phase " << side.phase;
        EXPECT_EQ(hook.m_v.Y, side.vy) << "phase " << side.phase;
    }
}

// The width lives in one global written on activation. The hook started with 400 px therefore
// turns at x 1250 once the other has started with 250.
TEST_F(MoveHook, TheLastHookToStartSetsTheWidthOfEveryLoop)
{
    make(hook, 0);
    make(other, 250);
    hook.Activate();
    EXPECT_EQ(MOVEHOOK_MOVE_RANGE_RIGHT, 400.0f);
    other.Activate();
    EXPECT_EQ(MOVEHOOK_MOVE_RANGE_RIGHT, 250.0f);

    answer(hook);
    const std::vector<Corner> corners = runLoop(hook, 20);
    ASSERT_EQ(corners.size(), 5u);
    EXPECT_EQ(corners[2].x, HOOK_X + 250.0f);
}

TEST_F(MoveHook, AWaitingHookOffersItselfToTheCompanionOnEveryFrameOfTouch)
{
    make(hook, 0);
    hook.Activate();
    companion.Box = TOUCHING;
    for (int i = 0; i < 3; ++i)
        hook.Update();
    ASSERT_EQ(companion.Messages.size(), 3u);
    for (const TQ_MESSAGE_PACK& pack : companion.Messages) {
        EXPECT_EQ(pack.tag, TQ_MESSAGE_TAG_MOVE_HOOK);
        EXPECT_EQ(pack.sub, 1024);
        EXPECT_EQ(pack.param1, 0);
        EXPECT_EQ(pack.param2, 0);
        EXPECT_EQ(pack.sender, static_cast<void*>(&hook));
    }

    // Edge to edge is no touch, and a travelling hook offers nothing.
    companion.Messages.clear();
    companion.Box = BESIDE;
    hook.Update();
    EXPECT_TRUE(companion.Messages.empty());
    companion.Box = TOUCHING;
    answer(hook);
    hook.Update();
    hook.Update();
    EXPECT_EQ(hook.m_phase, CMoveHook::PHASE_UP);
    EXPECT_TRUE(companion.Messages.empty());
}

TEST_F(MoveHook, AnAnswerActsAtTheHooksNextUpdateOnlyOnce)
{
    make(hook, 0);
    hook.Activate();
    // Another actor's message is no answer.
    answer(hook, TQ_MESSAGE_TAG_WORM);
    hook.Update();
    EXPECT_EQ(hook.m_phase, CMoveHook::PHASE_WAIT);
    EXPECT_EQ(hook.m_mailbox->GetCount(), 0);

    answer(hook);
    EXPECT_EQ(hook.m_phase, CMoveHook::PHASE_WAIT) << "posting alone does nothing";
    hook.Update();
    EXPECT_EQ(hook.m_phase, CMoveHook::PHASE_UP);
    // The update that reads the answer also moves: 150 px/s for 20 ms is 3 px, from 500 to 497.
    EXPECT_FLOAT_EQ(hook.m_pos.Y, HOOK_Y - 150.0f * 0.02f);
    EXPECT_EQ(hook.m_mailbox->GetCount(), 0) << "emptied after the update";

    // Read once: the climb turns right at the top without being restarted.
    for (int i = 0; i < 200 && hook.m_phase == CMoveHook::PHASE_UP; ++i)
        hook.Update();
    EXPECT_EQ(hook.m_phase, CMoveHook::PHASE_RIGHT);

    // A new answer on the way down restarts the climb from where the hook is.
    for (int i = 0; i < 1000 && hook.m_phase != CMoveHook::PHASE_DOWN; ++i)
        hook.Update();
    // One update more takes the hook clear of the top, so that a restart from where it is can be
    // told from one at the corner.
    hook.Update();
    const vuz::core::vector3df at = hook.m_pos;
    ASSERT_GT(at.Y, HOOK_Y - 300.0f);
    answer(hook);
    hook.Update();
    EXPECT_EQ(hook.m_phase, CMoveHook::PHASE_UP);
    EXPECT_EQ(hook.m_pos.X, at.X);
    EXPECT_FLOAT_EQ(hook.m_pos.Y, at.Y - 150.0f * 0.02f);
}

TEST_F(MoveHook, AHookStartsOnlyInALevelWithACompanionAndNeverStops)
{
    make(hook, 0);
    level.TheCompanion = nullptr;
    EXPECT_FALSE(hook.CheckActivate(HOOK_X, HOOK_Y));
    level.TheCompanion = &companion;
    // Wherever the camera is.
    EXPECT_TRUE(hook.CheckActivate(HOOK_X + 50000.0f, HOOK_Y));
    hook.Activate();
    EXPECT_EQ(hook.GetCurrentState(), CMoveHookStateInit::GetSingletonPtr());
    EXPECT_FALSE(hook.CheckActivate(HOOK_X, HOOK_Y)) << "already active";
    EXPECT_FALSE(hook.CheckInActivate(HOOK_X + 50000.0f, HOOK_Y));
    // Activity and removal each forbid a start. Clearing the active flag below leaves removal as
    // the only reason for the refusal.
    hook.m_bRemoved = true;
    EXPECT_FALSE(hook.CheckInActivate(HOOK_X + 50000.0f, HOOK_Y));
    hook.m_bActive = false;
    EXPECT_FALSE(hook.CheckActivate(HOOK_X, HOOK_Y)) << "removed";
}

TEST_F(MoveHook, TheTuningIsReadOnceAndAgainOnlyWhenForced)
{
    L = luaL_newstate();
    luaL_openlibs(L);
    const auto define = [](const char* speed, const char* up) {
        lua_tinker::dostring(L, (std::string("function movehook_params() return { MOVEHOOK_MOVE_SPEED = ") + speed +
                                 ", MOVEHOOK_MOVE_RANGE_UP = " + up + " } end")
                                    .c_str());
    };
    define("90", "120");
    // The constructor reads the tuning, but the fixture's own hooks were constructed earlier, so
    // only the flag makes it read again. It is raised for that one construction.
    g_bForceRefreshLua = true;
    CMoveHook forced;
    g_bForceRefreshLua = false;
    EXPECT_EQ(MOVEHOOK_MOVE_SPEED, 90.0f);
    EXPECT_EQ(MOVEHOOK_MOVE_RANGE_UP, 120.0f);

    define("200", "250");
    CMoveHook later;
    EXPECT_EQ(MOVEHOOK_MOVE_SPEED, 90.0f) << "read once per run";
    EXPECT_EQ(MOVEHOOK_MOVE_RANGE_UP, 120.0f);
    g_bForceRefreshLua = true;
    CMoveHook refreshed;
    g_bForceRefreshLua = false;
    EXPECT_EQ(MOVEHOOK_MOVE_SPEED, 200.0f);
    EXPECT_EQ(MOVEHOOK_MOVE_RANGE_UP, 250.0f);
    lua_close(L);
    // L is shared with the code under test, so it must not keep pointing to the closed state.
    L = nullptr;
}

} // namespace
