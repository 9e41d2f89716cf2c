// The lab core in the generated level table: it keeps its place and title
// and plays its own files with the boss music and the lab's bank, and ends
// into the next space race. Loaded, it holds one each of the stair switch,
// the launcher, the egg cock and the fly chicken, and the cock's line; the
// hero standing in the boss triggers wakes the cock, which switches its
// transfer trigger off, and the launcher, which sends single balls from
// its one launch point; the chicken waits in its hall out of play.

#include "states/GSLevel.h"

#include "ai/framework/CActor.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CLinePhysics.h"
#include "ai/framework/mechanisms/CStairSwitch.h"
#include "ai/framework/triggers/CTriggerTransfer.h"
#include "ai/lab/chicken/CFlyChicken.h"
#include "ai/lab/cock/CEggCock.h"
#include "ai/lab/launcher/CLauncher.h"
#include "states/Game.h"

#include "game/states/GeneratedLevelsFixture.h"

#include <gtest/gtest.h>

namespace {

using test::LAB_CORE;
using test::THE_CIRCUIT_BOARD;
// The launch point: the centre of the launcher's position trigger.
const int LAUNCH_X = 800;
const int LAUNCH_Y = 150;

class LabCoreLevel : public test::GeneratedLevels
{
};

TEST_F(LabCoreLevel, KeepsItsPlaceAndTitleWithFilesBossMusicAndTheLabsBank)
{
    EXPECT_STREQ(Game::GetLevelName(LAB_CORE), L"lab_03");
    EXPECT_STREQ(Game::GetLevelMenuTitle(LAB_CORE), L"Lab Core");
    EXPECT_STREQ(Game::GetLevelName(THE_CIRCUIT_BOARD), L"elect_01") << "the level it ends into";
    Game::m_nextLevelId = LAB_CORE;
    Game::EnterNextLevel();
    EXPECT_STREQ(Game::m_curLevelLayerFile.c_str(), "data/level/lab_03/actors.bin");
    EXPECT_STREQ(Game::m_curLevelBG_Sound.c_str(), "m_boss");
    EXPECT_STREQ(Game::m_curLevel_SoundBank.c_str(), "lab_03");
    EXPECT_EQ(Game::m_curLevelType, LEVEL_TYPE_NORMAL);
    Game::ExitCurLevel();
}

TEST_F(LabCoreLevel, TheHeroAtTheStartWakesTheCockAndTheSingleLauncherWhileTheChickenWaits)
{
    ASSERT_TRUE(playPastTheTutorial(LAB_CORE));
    CStairSwitch* lever = only<CStairSwitch>();
    CLauncher* launcher = only<CLauncher>();
    CEggCock* cock = only<CEggCock>();
    CFlyChicken* chicken = only<CFlyChicken>();
    ASSERT_TRUE(lever && launcher && cock && chicken);
    EXPECT_EQ(Level->GetLinePhysics()->GetLineInfoPoolSize(), 1) << "the cock's line";

    frames(30);
    EXPECT_TRUE(cock->m_bActive);
    ASSERT_NE(cock->m_transferTrigger, nullptr);
    EXPECT_NE(dynamic_cast<CTriggerTransfer*>(cock->m_transferTrigger), nullptr);
    EXPECT_FALSE(cock->m_transferTrigger->m_bActive) << "off while the cock fights";
    EXPECT_TRUE(launcher->m_bActive);
    EXPECT_EQ(launcher->m_mode, CLauncher::MODE_SINGLE);
    EXPECT_TRUE(launcher->m_bHasLaunchPoint);
    EXPECT_EQ(launcher->m_launchX, LAUNCH_X);
    EXPECT_EQ(launcher->m_launchY, LAUNCH_Y);
    // Bound to the last of the birds in the level's list; its ball looks
    // for the cock itself when thrown.
    const CActor* bound = launcher->BallTemplate()->m_boundActor;
    ASSERT_NE(bound, nullptr);
    EXPECT_TRUE(bound == cock || bound == chicken) << "class " << bound->m_classId;
    EXPECT_TRUE(lever->m_bActive);
    EXPECT_EQ(lever->m_attached, launcher);
    EXPECT_EQ(lever->m_mode, CStairSwitch::MODE_LAUNCHER);
    EXPECT_FALSE(chicken->m_bActive) << "its hall is out of view";
    EXPECT_FALSE(IsResourceError());
}

} // namespace
