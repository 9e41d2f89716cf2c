/*
 * Puts the hero in the wait state, posts a level-end message before each step and checks how the
 * exit state runs from there: motion stops, animation 100 gives way to 101, and the hero ends
 * hidden and flown away. The message's param1 picks the variant: 1 turns the hero right and adds a
 * shout, while -1, 0 and 2 do neither. The fixture's helpers build on each other, sendEnd() inside
 * endFrame() inside framesWhilePlaying().
 */
#include "ai/hero/states/CWormStateExit.h"

#include "ai/framework/TQMessagePack.h"
#include "ai/hero/states/CWormStateWait.h"

#include "game/ai/hero/HeroSoundTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

bool Has(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The hero leaving at the level's end, with the two sounds of its departure.
class HeroExit : public test::HeroSoundTest
{
protected:
    HeroExit() : HeroSoundTest({"SFX/YEEHAW1", "SFX/ROCKET"}) {}

    void SetUp() override
    {
        HeroSoundTest::SetUp();
        step();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs from
        // another starting state.
        ASSERT_EQ(state(), CWormStateWait::GetSingletonPtr());
    }

    // The level's end message, as the level sends it every frame until the
    // hero has gone.
    void sendEnd(int animType)
    {
        TQ_MESSAGE_PACK pack;
        pack.tag = TQ_MESSAGE_TAG_LEVEL_END_NOTICE;
        pack.sub = 1024;
        pack.param1 = animType;
        pack.param2 = 0;
        Hero->ReceiveMsg(pack);
    }

    // One frame of the level's end: the message, then the hero's step.
    void endFrame(int animType)
    {
        sendEnd(animType);
        step();
    }

    // Frames until the animation changes or the hero has gone; the count.
    int framesWhilePlaying(int animType, int most)
    {
        // The count includes the frame in which the animation changes: 5 means that the fifth
        // endFrame() brought the new one. The limit in most ends the loop when nothing changes, so
        // a stuck animation shows as a wrong count and not as a hang.
        const int anim = Hero->m_curAnim;
        int frames = 0;
        while (Hero->m_curAnim == anim && !Hero->IsFlyAway() && frames < most) {
            endFrame(animType);
            ++frames;
        }
        return frames;
    }

    bool anyVoiceLoops() const
    {
        for (int i = 0; i < SDLAudioPlayer::VOICE_COUNT; ++i)
            if (SDLPlayer->voice(i).active && SDLPlayer->voice(i).loop)
                return true;
        return false;
    }

    // A hero running left, hurtable and colliding as in play.
    void runLeft()
    {
        // Facing and moving left make the turn and the stop visible; a resting hero that already
        // faced right would pass those checks untouched.
        Hero->SetFace2(false);
        Hero->SetV(-300.0f, 50.0f);
        Hero->SetA(0.0f, static_cast<float>(WORM_G));
    }
};

TEST_F(HeroExit, IsFinalForTheLevel)
{
    CWormStateExit* exit = CWormStateExit::GetSingletonPtr();
    EXPECT_TRUE(exit->m_checkFuncs.empty());
    EXPECT_EQ(exit->m_stateId, 0);
    EXPECT_TRUE(exit->Release());
}

TEST_F(HeroExit, TheTriggersEndTurnsTheHeroRightShoutsThenFliesOffByRocket)
{
    runLeft();
    // Taken before the frame because at -300 px/s one 20 ms frame would carry the hero 6 px left.
    const vuz::core::vector3df where = Hero->m_pos;
    endFrame(1);
    ASSERT_EQ(state(), CWormStateExit::GetSingletonPtr());
    EXPECT_EQ(Hero->m_curAnim, 100);
    EXPECT_TRUE(Hero->IsFace2Right());
    EXPECT_EQ(playing(), std::vector<std::string>({"SFX/YEEHAW1"}));
    EXPECT_FALSE(anyVoiceLoops());
    EXPECT_EQ(Hero->GetV(), vuz::core::vector2df(0.0f, 0.0f));
    EXPECT_EQ(Hero->GetA(), vuz::core::vector2df(0.0f, 0.0f));
    EXPECT_EQ(Hero->m_pos, where) << "nothing carries the hero on";
    EXPECT_FALSE(Hero->m_bHurtable);
    EXPECT_FALSE(Hero->m_bCollide);

    // The start plays once (two ticks), then the rocket.
    EXPECT_EQ(framesWhilePlaying(1, 20), 5);
    EXPECT_EQ(Hero->m_curAnim, 101);
    EXPECT_TRUE(Has(playing(), "SFX/ROCKET"));
    EXPECT_FALSE(anyVoiceLoops());
    EXPECT_TRUE(Hero->m_visible);
    EXPECT_FALSE(Hero->IsFlyAway());

    // This count may end on IsFlyAway() with the animation unchanged, since the helper's loop
    // stops on either.
    EXPECT_EQ(framesWhilePlaying(1, 20), 5);
    EXPECT_FALSE(Hero->m_visible);
    EXPECT_TRUE(Hero->IsFlyAway());
    EXPECT_EQ(state(), CWormStateExit::GetSingletonPtr());
    EXPECT_FALSE(Hero->m_bHurtable);
    EXPECT_FALSE(Hero->m_bCollide);
}

TEST_F(HeroExit, OtherEndsLeaveWithoutShoutOrTurn)
{
    for (int animType : {-1, 0, 2}) {
        // The last round ended with the rocket sound started, which would spoil the check for
        // silence after the next entry.
        CSoundManager::GetSingleton()->StopSound(0, -1);
        Hero->m_visible = true;
        Hero->ChangeState(CWormStateWait::GetSingletonPtr());
        runLeft();
        endFrame(animType);
        ASSERT_EQ(state(), CWormStateExit::GetSingletonPtr()) << animType;
        EXPECT_EQ(Hero->m_curAnim, 100) << animType;
        EXPECT_FALSE(Hero->IsFace2Right()) << animType;
        EXPECT_TRUE(playing().empty()) << animType;
        EXPECT_EQ(Hero->GetV(), vuz::core::vector2df(0.0f, 0.0f)) << animType;

        framesWhilePlaying(animType, 20);
        EXPECT_EQ(playing(), std::vector<std::string>({"SFX/ROCKET"})) << animType;
        framesWhilePlaying(animType, 20);
        EXPECT_TRUE(Hero->IsFlyAway()) << animType;
        EXPECT_FALSE(Hero->IsFace2Right()) << animType;
    }
}

TEST_F(HeroExit, LeavingTheStateGivesBackHurtAndContacts)
{
    endFrame(1);
    ASSERT_EQ(state(), CWormStateExit::GetSingletonPtr());
    Hero->ChangeState(CWormStateWait::GetSingletonPtr());
    EXPECT_TRUE(Hero->m_bHurtable);
    EXPECT_TRUE(Hero->m_bCollide);
}

TEST_F(HeroExit, EnteredWithoutTheMessageTheHeroLeavesQuietly)
{
    runLeft();
    // Entering directly leaves no level-end message to read a param1 from, and the outcome matches
    // that of -1, 0 and 2: no turn and no shout.
    Hero->ChangeState(CWormStateExit::GetSingletonPtr());
    EXPECT_EQ(Hero->m_curAnim, 100);
    EXPECT_FALSE(Hero->IsFace2Right());
    EXPECT_TRUE(playing().empty());
}

} // namespace
