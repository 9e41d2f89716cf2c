#include "ai/hero/states/CWormStateTransfer.h"

#include "ai/framework/triggers/CTriggerFile.h"
#include "ai/framework/triggers/CTriggerTransfer.h"
#include "ai/hero/states/CQelFallStateFly.h"
#include "ai/hero/states/CWormStateInit.h"
#include "ai/hero/states/CWormStateWait.h"
#include "io/IFileSystem.h"

#include "game/ai/framework/triggers/TriggerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using vuz::core::rect;
using vuz::core::vector2df;
using vuz::core::vector3df;

class HeroTransfer : public test::TriggerTest
{
protected:
    void SetUp() override
    {
        test::TriggerTest::SetUp();
        step();
        ASSERT_EQ(state(), CWormStateWait::GetSingletonPtr());
        Gate.m_rect = rect<int>(450, 400, 550, 520);
    }

    // The gate's message reaches the waiting hero: he beams out.
    void enterTheGate()
    {
        Hero->AddTrigger(&Gate);
        step();
        ASSERT_EQ(state(), CWormStateTransfer::GetSingletonPtr());
    }

    // Steps while the animation plays in the transfer state; the count taken.
    int stepsWhile(int anim, int most = 40)
    {
        int steps = 0;
        while (state() == CWormStateTransfer::GetSingletonPtr() && Hero->m_curAnim == anim && steps < most) {
            step();
            ++steps;
        }
        return steps;
    }

    // Steps until the hero has asked the level to end, the beam-out over.
    void untilTheLevelEnds()
    {
        for (int steps = 0; steps < 40 && World.Ends.empty(); ++steps) {
            EXPECT_EQ(Hero->m_curAnim, 8);
            step();
        }
    }

    bool played(const char* sound) const
    {
        const std::vector<std::string> sounds = test::soundNames(*Hero);
        return std::find(sounds.begin(), sounds.end(), sound) != sounds.end();
    }

    CTriggerTransfer Gate;
};

TEST_F(HeroTransfer, TheStatesOnlyWayOutIsTheEndOfTheArrival)
{
    CWormStateTransfer* transfer = CWormStateTransfer::GetSingletonPtr();
    EXPECT_EQ(transfer->m_checkFuncs, std::vector<StateCheckFunc>{CWormStateTransfer::ChangeToWait});
    EXPECT_EQ(transfer->m_stateId, 7);
    EXPECT_FALSE(transfer->CanCreateCheckPoint(Hero.get()));
}

// Beam out, then in at the destination, with the camera there at once.
TEST_F(HeroTransfer, WithinTheLevelTheHeroAndTheCameraJumpToTheDestination)
{
    Gate.m_levelIdx = World.CurLevelId;
    Gate.m_destX = 900;
    Gate.m_destY = 300;
    enterTheGate();
    EXPECT_EQ(Hero->m_curAnim, 8);
    EXPECT_EQ(Hero->m_activeTrigger, &Gate);
    EXPECT_FALSE(Hero->m_bHurtable);
    EXPECT_FALSE(Hero->m_bCollide);
    EXPECT_TRUE(played("SFX/TELEPORT1"));

    // The beam holds the hero where he is, whatever his speed.
    Hero->SetV(200.0f, -300.0f);
    const vector3df at = Hero->m_pos;
    while (Hero->m_curAnim == 8 && state() == CWormStateTransfer::GetSingletonPtr()) {
        EXPECT_TRUE(World.CameraPlacements.empty());
        EXPECT_EQ(Hero->m_pos, at);
        step();
    }
    ASSERT_EQ(state(), CWormStateTransfer::GetSingletonPtr());
    EXPECT_EQ(Hero->m_curAnim, 9);
    EXPECT_EQ(Hero->m_pos, vector3df(900.0f, 300.0f, 0.0f));
    EXPECT_EQ(World.CameraPlacements, std::vector<vector2df>{vector2df(900.0f, 300.0f)}) << "in the same frame";
    EXPECT_TRUE(World.Ends.empty());

    stepsWhile(9);
    EXPECT_EQ(state(), CWormStateWait::GetSingletonPtr());
    EXPECT_TRUE(Hero->m_bHurtable);
    EXPECT_TRUE(Hero->m_bCollide);
    EXPECT_EQ(World.CameraPlacements.size(), 1u);
}

// Another level ends this one; its hero starts at the destination only when
// both coordinates are at least 1.
TEST_F(HeroTransfer, AnotherLevelIsReachedThroughTheLevelsEnd)
{
    struct Case
    {
        int x, y;
        bool stored;
    } cases[] = {{300, 200, true}, {1, 1, true}, {0, 200, false}, {300, 0, false}, {-1, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        World.Ends.clear();
        World.StartPositions.clear();
        Gate.m_levelIdx = 2;
        Gate.m_destX = c.x;
        Gate.m_destY = c.y;
        const vector3df at = Hero->m_pos;
        enterTheGate();
        untilTheLevelEnds();
        ASSERT_FALSE(World.Ends.empty());
        EXPECT_EQ(World.Ends[0].levelId, 2);
        EXPECT_EQ(World.Ends[0].animation, -1);
        EXPECT_TRUE(World.Ends[0].save);
        if (c.stored)
            EXPECT_EQ(World.StartPositions.at(0), vector2df(static_cast<float>(c.x), static_cast<float>(c.y)));
        else
            EXPECT_TRUE(World.StartPositions.empty());
        EXPECT_EQ(state(), CWormStateTransfer::GetSingletonPtr()) << "the level ends around him";
        EXPECT_EQ(Hero->m_pos, at);
        EXPECT_TRUE(World.CameraPlacements.empty());
        Hero->ChangeState(CWormStateWait::GetSingletonPtr());
    }
}

// A gate read from the level's file that names a level missing from the
// table leads to level 1, all the way to the level's end.
TEST_F(HeroTransfer, AGateToAnUnknownLevelLeadsToLevelOne)
{
    const std::string path =
        Dir.write("triggers.xml", "<Triggers><Trigger Type=\"131072\"><Box data=\"450,400,550,520\" id=\"1\"/>"
                                  "<transferparam id=\"atlantis\" x=\"700\" y=\"300\" time=\"40\"/></Trigger></Triggers>");
    vuz::io::IXMLReader* reader = Device->getFileSystem()->createXMLReader(path.c_str());
    ASSERT_NE(reader, nullptr);
    vuz::core::array<CTrigger*> read;
    CTriggerFile::Read(reader, read);
    reader->drop();
    ASSERT_EQ(read.size(), 1u);
    std::unique_ptr<CTrigger> gate(read[0]);

    // The hero waits inside the gate for longer than its time.
    for (int frame = 0; frame < 3; ++frame) {
        Timer->SetIntervalTime(FRAME_MS);
        gate->Update();
    }
    step();
    ASSERT_EQ(state(), CWormStateTransfer::GetSingletonPtr());
    untilTheLevelEnds();
    ASSERT_FALSE(World.Ends.empty());
    EXPECT_EQ(World.Ends[0].levelId, 1);
    EXPECT_EQ(World.StartPositions.at(0), vector2df(700.0f, 300.0f));
}

// A hero placed at a stored start position beams in there, and then waits,
// or flies in a falling level.
TEST_F(HeroTransfer, AHeroAtAStoredStartBeamsIn)
{
    Hero->SetFlag(HERO_FLAG_START_POSITION);
    Hero->ChangeState(CWormStateInit::GetSingletonPtr());
    step();
    ASSERT_EQ(state(), CWormStateTransfer::GetSingletonPtr());
    EXPECT_EQ(Hero->m_curAnim, 9);
    EXPECT_TRUE(played("SFX/TELEPORT2"));
    EXPECT_FALSE(played("SFX/TELEPORT1"));
    EXPECT_EQ(Hero->m_activeTrigger, nullptr);
    EXPECT_FALSE(Hero->m_bHurtable);

    stepsWhile(9);
    EXPECT_EQ(state(), CWormStateWait::GetSingletonPtr());
    EXPECT_FALSE(Hero->IsFlagSet(HERO_FLAG_START_POSITION));
    EXPECT_TRUE(World.Ends.empty());

    // The arrival's end in a falling level.
    Hero->SetFlag(HERO_FLAG_START_POSITION);
    Hero->ChangeState(CWormStateTransfer::GetSingletonPtr());
    while (!Hero->HasEnded())
        Hero->AnimObject2D::Update(FRAME_MS);
    World.LevelType = LEVEL_TYPE_FALLING;
    EXPECT_EQ(CWormStateTransfer::ChangeToWait(machine()), CQelFallStateFly::GetSingletonPtr());
    World.LevelType = LEVEL_TYPE_NORMAL;
    Hero->ChangeState(CWormStateWait::GetSingletonPtr());
}

// Without a gate to follow the hero beams back in where he is, never stuck.
TEST_F(HeroTransfer, WithoutAGateTheHeroBeamsBackIn)
{
    Hero->ChangeState(CWormStateTransfer::GetSingletonPtr());
    EXPECT_EQ(Hero->m_activeTrigger, nullptr);
    const vector3df at = Hero->m_pos;
    stepsWhile(8);
    EXPECT_EQ(Hero->m_curAnim, 9);
    EXPECT_EQ(Hero->m_pos, at);
    stepsWhile(9);
    EXPECT_EQ(state(), CWormStateWait::GetSingletonPtr());
    EXPECT_TRUE(World.Ends.empty());
    EXPECT_TRUE(World.CameraPlacements.empty());
}

// The hero's whole frame runs: attacks are not taken, and no hit point left
// ends the beam early.
TEST_F(HeroTransfer, ABeamingHeroIsNeverHurtNorKilled)
{
    Gate.m_levelIdx = World.CurLevelId;
    Gate.m_destX = 900;
    Gate.m_destY = 300;
    enterTheGate();
    test::PostingActor dog(TQ_MESSAGE_TAG_DOG);
    Hero->m_bCanStand = false;
    Hero->SetHP(1);
    // Still beaming out for these four.
    for (int frame = 0; frame < 4; ++frame) {
        Hero->AddAttacker(&dog, 500, 2);
        Hero->Update();
        ASSERT_EQ(state(), CWormStateTransfer::GetSingletonPtr()) << frame;
    }
    EXPECT_EQ(Hero->m_pendingDamage, 0);
    EXPECT_EQ(Hero->GetHP(), 1);
    Hero->SetHP(0);
    Hero->Update();
    EXPECT_EQ(state(), CWormStateTransfer::GetSingletonPtr());
    Hero->SetHP(1000);
}

} // namespace
