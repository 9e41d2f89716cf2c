// The level loading its files step by step behind the loading screen, one
// step per frame at the loading frame limit, then fading in and showing its
// tutorial picture; and the trigger and pickup files it reads on the way.

#include "states/GSLevel.h"
#include "states/LevelCameraView.h"

#include "ai/framework/CActor.h"
#include "ai/framework/CAttachActorEx.h"
#include "ai/framework/CAttachActorExManager.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/CBonusActor.h"
#include "ai/framework/CDogHPBonusEffect.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/CGeneralEffect.h"
#include "ai/framework/triggers/CTreasureBox.h"
#include "ai/framework/triggers/CTrigger.h"
#include "ai/framework/triggers/CTriggerPosition.h"
#include "ai/framework/CTyreEffect.h"
#include "ai/framework/Physics.h"
#include "ai/hero/CWorm.h"
#include "ai/lab/eyewindow/CEyeWindow.h"
#include "common/base/LoadFault.h"
#include "common/base/SafeDelete.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/draw2d/FadeInOut.h"
#include "common/input/InputDevice.h"
#include "common/input/InputManager.h"
#include "common/input/Mouse.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"
#include "common/sound/InGameMediaPlayer.h"
#include "common/text/LangMgr.h"
#include "nodes/BCLevelSceneNode.h"
#include "states/BonusFile.h"
#include "states/BonusManager.h"
#include "states/Game.h"
#include "states/UInterface.h"
#include "states/tqBossHintDialog.h"
#include "states/tqDialogBox.h"

#include "game/states/GameDataFixture.h"

#include "RecordingLogger.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace {


// Fixture for the tests that drive a whole level. The base fixture supplies enterLevel(),
// loadFully() and frame(), and Level is the level under test. A test may delete Level itself and
// enter another one; whatever stands at the end is deleted in TearDown.
class LevelLoading : public test::FirstLevelFixture
{
protected:
    void TearDown() override
    {
        // The level goes first, while everything the base fixture tears down still stands. The two
        // values after it are static and outlive the level: a difficulty of 3 left by one test
        // would decide whether the next one shows its tutorial.
        SAFE_DELETE(Level);
        Game::m_saveData[0].m_difficulty = 0;
        g_isInterrupted = false;
        FirstLevelFixture::TearDown();
    }

    // Holds the XML files a test writes. As a member it is destroyed only after TearDown has run,
    // so the files outlast the level that was pointed at them.
    test::TempDir Files;
};

// Update() is called alone here, without Draw(), so that the step counter can be read after each
// call and the wait for the screen can be seen.
TEST_F(LevelLoading, StepsRunOnePerFrameAtTheLoadingLimitAndStepElevenWaitsForTheScreen)
{
    enterLevel();
    std::vector<int> steps;
    for (int i = 0; i < 11; ++i) {
        Level->Update();
        // The counter is read after the update, so it names the step that comes next: the first
        // call runs step 0 and leaves 1, the eleventh runs step 10 and leaves 11.
        steps.push_back(Level->m_loadingStep);
        EXPECT_EQ(g_fps_limit, 70u) << "frame " << i;
    }
    EXPECT_EQ(steps, std::vector<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));

    // Nothing has drawn the loading screen yet: step 11 runs again and again.
    for (int i = 0; i < 3; ++i) {
        // The counter holding at 11 also pins LOADING_STEP_WAIT_SCREEN to that value, which ties
        // the constant to the sequence checked above.
        Level->Update();
        EXPECT_EQ(Level->m_loadingStep, GSLevel::LOADING_STEP_WAIT_SCREEN);
    }
    // Drawing the loading screen once sets the static flag that step 11 waits for, so the very
    // next update moves on to 12. A loop that updates without ever drawing would stay at step 11.
    Level->Draw();
    EXPECT_TRUE(UInterface::ms_bDrawLoadingOver);
    Level->Update();
    EXPECT_EQ(Level->m_loadingStep, 12);
    Level->Update();
    EXPECT_EQ(Level->m_loadingStep, 13);
    EXPECT_TRUE(Level->m_bMusicStarted);
    // Music has started by step 13, but loading does not count as finished until one more update
    // sets LOADING_OVER. Code that asks for the end of loading must not go by the music.
    EXPECT_FALSE(Level->HasLoadingFinished());
    Level->Update();
    EXPECT_EQ(Level->m_loadingStep, GSLevel::LOADING_OVER);
    EXPECT_TRUE(Level->HasLoadingFinished());
    EXPECT_EQ(Level->m_loadPhase, GSLevel::LOAD_PHASE_OVER);
    EXPECT_EQ(Fader.m_mode, FadeInOut::MODE_FADE_IN);
    EXPECT_EQ(Fader.m_duration, 1500);
    // The fade runs from opaque to fully transparent black: the top byte is the alpha, 0xFF at the
    // start and 0x00 at the end, with the colour itself unchanged.
    EXPECT_EQ(Fader.m_color1.color, 0xFF000000u);
    EXPECT_EQ(Fader.m_color2.color, 0x00000000u);
    EXPECT_EQ(g_fps_limit, 70u) << "the limit stays until the tutorial is over";
    EXPECT_FALSE(IsResourceError());
}

// Checks one finished load as a whole: camera, triggers, pickups, effects, scene layers and the
// sprites of the interface. The numbers are those of the first level's data, so a change to that
// data has to be followed here.
TEST_F(LevelLoading, TheFirstLevelIsBuiltFromItsFiles)
{
    enterLevel();
    ASSERT_TRUE(loadFully());
    // The camera starts on the hero.
    ASSERT_EQ(Level->m_mainPlayers.size(), 1u);
    EXPECT_EQ(Level->m_camera.m_x, 300.0f);
    EXPECT_EQ(Level->m_camera.m_y, 580.0f);
    EXPECT_EQ(Level->m_camera.m_mode, Camera::MODE_FOLLOW_PLAYERS);
    EXPECT_EQ(Level->m_camera.m_shakeMode, Camera::SHAKE_NONE);
    // In file order: the treasure box (the boss tag), the teleporter, the
    // checkpoint, the camera lock, the swing bar and the climb at the start;
    // then the refrigerator's camera locker, the checkpoint before the
    // bosses, the truck's trigger, its camera locker and the pile's trigger;
    // the six checkpoints along the way; last the position marker right of
    // the start.
    const TQ_MESSAGE_TAG kinds[] = {
        TQ_MESSAGE_TAG_BOSS,        TQ_MESSAGE_TAG_TRANSFER,
        TQ_MESSAGE_TAG_CHECK_POINT_TRIGGER, TQ_MESSAGE_TAG_CAMERA_LOCK,
        TQ_MESSAGE_TAG_SWING,       TQ_MESSAGE_TAG_CLIMB_UP,
        TQ_MESSAGE_TAG_CAMERA_LOCK, TQ_MESSAGE_TAG_CHECK_POINT_TRIGGER,
        TQ_MESSAGE_TAG_BOSS,        TQ_MESSAGE_TAG_CAMERA_LOCK,
        TQ_MESSAGE_TAG_BOSS,        TQ_MESSAGE_TAG_CHECK_POINT_TRIGGER,
        TQ_MESSAGE_TAG_CHECK_POINT_TRIGGER, TQ_MESSAGE_TAG_CHECK_POINT_TRIGGER,
        TQ_MESSAGE_TAG_CHECK_POINT_TRIGGER, TQ_MESSAGE_TAG_CHECK_POINT_TRIGGER,
        TQ_MESSAGE_TAG_CHECK_POINT_TRIGGER, TQ_MESSAGE_TAG_POSITION};
    // Stops on a different count, because the lines below index by position: 0 for the treasure
    // box, 7 for the checkpoint before the bosses, 17 for the marker.
    ASSERT_EQ(Level->m_triggers.size(), std::size(kinds));
    for (unsigned i = 0; i < std::size(kinds); ++i)
        EXPECT_EQ(Level->m_triggers[i]->m_tag, kinds[i]) << i;
    EXPECT_NE(dynamic_cast<const CTreasureBox*>(Level->m_triggers[0]), nullptr);
    // The last of the 18 entries. Its id is 8, so neither the order in the file nor the index of a
    // trigger says anything about its id.
    const CTrigger* marker = Level->m_triggers[std::size(kinds) - 1];
    EXPECT_NE(dynamic_cast<const CTriggerPosition*>(marker), nullptr);
    EXPECT_EQ(marker->m_rect, vuz::core::rect<int>(360, 520, 420, 580));
    EXPECT_EQ(marker->m_id, 8);
    EXPECT_EQ(marker->GetTriggerSysFlag(), 0);
    // The pile's flight ends the level: no trigger does.
    const CTrigger* beforeTheBosses = Level->m_triggers[7];
    EXPECT_EQ(beforeTheBosses->m_rect, vuz::core::rect<int>(13400, 1600, 13560, 1790));
    // The largest id found, not the number of triggers: 18 triggers stand here with 20 as the
    // highest id.
    EXPECT_EQ(Level->m_maxTriggerId, 20);
    EXPECT_EQ(Level->m_bonusManager->GetBonusCount(), 9u) << "one of each kind";

    // The kinds are keys into the effect manager. Together with the count of 7 below, the list
    // shows that these effects are loaded and no others.
    for (int kind : {3, 4, 2, 11, 13, 7, 6})
        EXPECT_TRUE(Level->m_effects->HasEffect(kind)) << kind;
    EXPECT_EQ(Level->m_effects->GetEffectCount(), 7u);
    // With their sprites from the game's data.
    EXPECT_NE(dynamic_cast<CDogHPBonusEffect*>(Level->m_effects->GetEffect(6)), nullptr);
    // The cast gives null both for a missing effect and for one of another class, so the assertion
    // after it covers the two cases at once.
    const CTyreEffect* tyres = dynamic_cast<CTyreEffect*>(Level->m_effects->GetEffect(7));
    ASSERT_NE(tyres, nullptr);
    EXPECT_NE(tyres->GetSlot(9), nullptr);
    // A health particle reaching the hero gives him a small health pickup
    // there: healed over time, its score, and the pickup sparkle at the
    // centre of the pickup's box.
    CWorm* hero = dynamic_cast<CWorm*>(Level->m_mainPlayers[0]);
    ASSERT_NE(hero, nullptr);
    // Taken before the pickup, since the checks below are on the difference: 40 more healing
    // waiting to be given and 20 more score, whatever the hero held at the start.
    const int pendingHeal = hero->m_pendingHeal;
    const int score = Game::GetCurBonusScores_Achievement(hero->m_statPlayer);
    Level->GiveSmallHealth(hero, 310, 570);
    EXPECT_EQ(hero->m_pendingHeal, pendingHeal + 40);
    EXPECT_EQ(Game::GetCurBonusScores_Achievement(hero->m_statPlayer), score + 20);
    const CGeneralEffect* sparkle = static_cast<CGeneralEffect*>(Level->m_effects->GetEffect(4));
    EXPECT_TRUE(sparkle->m_bActive);
    // The expected place is worked out from a pickup record at the same 310, 570, through the
    // collision box of its kind. The sparkle therefore belongs at the centre of that box and not
    // at the point passed to GiveSmallHealth.
    const vuz::core::position2d<int> centre =
        BonusManager::GetColBoxInWorld(stBonus{EBONUS_TYPE_HP_SMALL, 310, 570, 1}).getCenter();
    // With an all-zero box the comparison of the centres would hold without the box table having
    // been loaded, so an empty entry is ruled out first.
    EXPECT_NE(BonusManager::m_colBox[EBONUS_TYPE_HP_SMALL], vuz::core::rect<int>(0, 0, 0, 0));
    EXPECT_EQ(sparkle->GetSlot(0)->m_pos,
              vuz::core::vector3df(static_cast<float>(centre.X), static_cast<float>(centre.Y), 0.0f));
    // The cast to the interface makes both sides the same pointer type; the level hands out its
    // own bonus manager under that interface rather than a separate object.
    EXPECT_EQ(Level->GetDynamicPickups(), static_cast<IDynamicPickups*>(Level->m_bonusManager));

    ASSERT_NE(Level->m_levelNode, nullptr);
    EXPECT_EQ(Level->m_levelNode->GetLayerCount(), 6);
    EXPECT_EQ(Level->m_levelNode->GetExtent(0), 0.0f);
    float area[4];
    // Fills left, top, right and bottom through references, in the order the rectangle constructor
    // takes them below, so the level spans 4000 by 1000 from the origin.
    Level->GetLevelArea(area[0], area[1], area[2], area[3]);
    EXPECT_EQ(std::vector<float>(area, area + 4), std::vector<float>({0, 0, 4000, 1000}));
    const vuz::core::rect<float> cameraArea = LevelCameraView(*Level).GetLevelArea();
    EXPECT_EQ(cameraArea, vuz::core::rect<float>(area[0], area[1], area[2], area[3])) << "the camera keeps to the level's area";
    EXPECT_EQ(Level->GetForgroundLayerNum(), 6);
    ASSERT_NE(Level->m_cow, nullptr);
    EXPECT_EQ(Level->m_cow->m_curAnim, 4);
    EXPECT_TRUE(Level->m_cow->m_playing);
    EXPECT_FLOAT_EQ(Level->m_cow->GetRenderFX()->GetScaleX(), 0.5f);
    ASSERT_NE(Level->m_textEffect, nullptr);
    // The text effect is loaded ahead of its use and must stay stopped and hidden until something
    // in play starts it, or it would appear as soon as the level fades in.
    EXPECT_FALSE(Level->m_textEffect->m_playing);
    EXPECT_FALSE(Level->m_textEffect->m_visible);
    EXPECT_NE(Level->m_trophyIcons, nullptr);
    EXPECT_NE(Level->m_menuSprite, nullptr);
    ASSERT_NE(Level->m_bossHint, nullptr);
    EXPECT_FALSE(Level->m_bossHint->IsShow());
    ASSERT_NE(Level->m_dialog, nullptr);
    EXPECT_TRUE(Level->m_dialog->IsShow());

    // Deleted here and not left to TearDown, because the two statics are set back by the level's
    // destruction and can only be read after it. TearDown then meets a pointer already cleared.
    SAFE_DELETE(Level);
    EXPECT_EQ(Game::m_curLevelId, -1) << "no level is current after the level";
    EXPECT_EQ(Game::GetCurLevel(), nullptr);
}

// The eye pointers are static and point into a pool that loading builds anew. Left alone they
// would refer to actors of the old pool, so loading has to clear them even in a level that has no
// eye window.
TEST_F(LevelLoading, ItsFreshPoolOfAttachedActorsLeavesTheEyeWindowsNoEyeOfTheOldOne)
{
    CAttachActorManager* pool = CAttachActorManager::GetSingleton();
    // The loop variable is a reference to the pointer, so each static entry itself is overwritten
    // with an actor of the old pool. Without this the entries might be null from the start and the
    // test would show nothing.
    for (CAttachActor*& eye : CEyeWindow::m_flyEyes)
        eye = pool->CreateAttachActor();
    enterLevel();
    ASSERT_TRUE(loadFully());
    // The first level has no eye window to fill the eyes' pool anew.
    for (CAttachActor* eye : CEyeWindow::m_flyEyes)
        EXPECT_EQ(eye, nullptr);
}

// Rebuilding must undo each thing done to the pool beforehand: its larger size, its list of
// requested sprites and the sprites handed out. It must also give every pooled sprite a body in
// the new level's physics world.
TEST_F(LevelLoading, TheCallbackSpritePoolIsBuiltAfreshWithBodiesInTheLevelsWorld)
{
    // Left over from before: grown, asked for sprites, some handed out, and
    // without bodies as no world stood.
    CAttachActorExManager* pool = CAttachActorExManager::GetSingleton();
    pool->RequestHugePool();
    pool->RequestLoadRes("data/2d/lv05/cell.bsprite");
    pool->CreateAttachActors(AA_PROPERTY(), 3, 0, nullptr);
    enterLevel();
    ASSERT_TRUE(loadFully());
    // The manager at this address is still the current one after loading, so the pointer taken
    // before it may be used for the checks that follow.
    ASSERT_EQ(CAttachActorExManager::Instance(), pool);
    EXPECT_EQ(pool->GetPoolSize(), CAttachActorExManager::BASE_POOL);
    EXPECT_TRUE(pool->GetRequested().empty());
    // The three sprites above were created with a null last argument; looking up with null again
    // finds none of them, so nothing handed out before loading survives it.
    EXPECT_TRUE(pool->GetAttachActor(nullptr).empty());
    b2World* world = Physics::GetSingleton()->GetWorld();
    ASSERT_NE(world, nullptr);
    for (int i = 0; i < pool->GetPoolSize(); ++i) {
        b2Body* body = pool->GetPooled(i)->GetBody();
        ASSERT_NE(body, nullptr) << i;
        // Box2D leaves the user data to the game. A pooled sprite not yet handed out has none, and
        // code that walks the world's bodies has to expect the null.
        EXPECT_EQ(body->GetUserData(), nullptr) << i;
        bool inWorld = false;
        // A body that is not null could still belong to an earlier world, so the body is searched
        // for in the current world's linked list.
        for (b2Body* b = world->GetBodyList(); b && !inWorld; b = b->GetNext())
            inWorld = b == body;
        EXPECT_TRUE(inWorld) << i;
    }
    // The level's physics step passes them over.
    Physics::GetSingleton()->Update();
}

// Follows thrown treasures into two places: throws that are pickups become dynamic records in the
// level's bonus manager, while the sixth goes through the level's loader and becomes an actor.
TEST_F(LevelLoading, ATreasureBoxThrowsIntoTheLevelsPickupsAndThenAddsShadowsThroughItsLoader)
{
    enterLevel();
    ASSERT_TRUE(loadFully());
    ASSERT_EQ(Level->GetMainPlayerCount(), 1);
    // Counted before any throw, as the level has actors of its own; the sixth throw has to add
    // exactly one to this.
    const unsigned actors = Level->m_actors.size();
    {
        // The box is a local in a block of its own, so that its destructor runs before the last
        // check and while the level still stands. That destructor is what takes its dynamic
        // pickups out of the bonus manager.
        CTreasureBox box;
        // The box spans x from 200 to 400, which gives the middle of 300 used for the expected
        // positions below.
        box.m_rect = vuz::core::rect<int>(200, 400, 400, 500);
        for (int i = 0; i < 5; ++i)
            box.PutOutTreasure();
        ASSERT_EQ(box.m_treasures.size(), 5u) << "every kind thrown has its animation";
        ASSERT_EQ(Level->m_bonusManager->GetDynamicBonusCount(), 5u);
        for (unsigned i = 0; i < 5; ++i) {
            // The box's list and the manager's records grow together, one entry per throw, so
            // index i means the same treasure in both.
            CBonusActor& treasure = *box.m_treasures[i];
            const stBonus& record = Level->m_bonusManager->GetDynamicBonus(i);
            EXPECT_EQ(record.type, treasure.m_kind);
            EXPECT_EQ(record.available, 1);
            // A record's x is the middle of the box less the right edge of the treasure's own
            // frame box, cut to a whole number by the cast. It varies with the sprite thrown, so
            // it cannot be written as one constant.
            EXPECT_EQ(record.x, static_cast<int>(300.0f - treasure.m_frameBox.LowerRightCorner.X));
            EXPECT_EQ(treasure.GetA().Y, static_cast<float>(WORM_G));
            EXPECT_NE(treasure.m_body, nullptr) << "in the level's physics world";
        }
        // The sixth throw is a record of class 60, which the loader makes a
        // green organ: an actor, not a pickup.
        box.PutOutTreasure();
        ASSERT_EQ(Level->m_actors.size(), actors + 1);
        // Counts over the whole actor list instead of looking at the last entry, so the test does
        // not depend on where the loader puts the new actor. A total of 1 also shows that the
        // level had no actor of this class before.
        unsigned organs = 0;
        for (unsigned i = 0; i < Level->m_actors.size(); ++i)
            organs += Level->m_actors[i]->m_classId == 60;
        EXPECT_EQ(organs, 1u);
        EXPECT_EQ(Level->m_bonusManager->GetDynamicBonusCount(), 5u);
    }
    EXPECT_EQ(Level->m_bonusManager->GetDynamicBonusCount(), 0u) << "gone with the box";
}

// The counter moves on even when the step fails: four frames run steps 0 to 3, the fifth runs step
// 4, meets the missing file and leaves 5. The failure is seen in the resource error and not in the
// counter.
TEST_F(LevelLoading, AMissingTriggerFileFailsStepFourWithTheResourceError)
{
    // Set before the level is entered, as the path is read from this static only when the loading
    // reaches its trigger step.
    Game::m_curLevelTriggersFile = "data/level/scrapvale/no_triggers.xml";
    enterLevel();
    for (int i = 0; i < 4; ++i)
        frame();
    EXPECT_FALSE(IsResourceError());
    frame();
    EXPECT_TRUE(IsResourceError());
    // The load phase is over after a failure as well as after a success, so it must be read
    // together with the resource error.
    EXPECT_EQ(Level->m_loadPhase, GSLevel::LOAD_PHASE_OVER);
    const int step = Level->m_loadingStep;
    EXPECT_EQ(step, 5);
    // The level is neither updated nor drawn any more.
    frame();
    // The counter no longer moves once the error is set, so the later steps do not run; that is
    // why the scene node below was never built.
    EXPECT_EQ(Level->m_loadingStep, step);
    EXPECT_EQ(Level->m_levelNode, nullptr);
}

// A file that exists but ends early must stop the loading just as a missing one does. Each row
// damages one of the two files and leaves the other whole.
TEST_F(LevelLoading, ACutPickupOrTriggerFileFailsItsLoadingStepWithTheResourceError)
{
    const struct
    {
        const char* name;
        // Points at the static that holds the path, so one loop can redirect either the pickup
        // file or the trigger file.
        vuz::core::stringc* file;
        const char* text;
        int failingFrame; // the step that reads it, counted from 1
    } cases[] = {
        {"pickups", &Game::m_curLevelBonusFile, "<Bonuses>\n<Bonus>\n<CLASS_ID data=\"2\"/>\n<POSX da", 3},
        {"triggers", &Game::m_curLevelTriggersFile, "<Triggers>\n<Trigger Type=\"65536\">\n<Box data=\"1,2,3,4\"/>", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts both paths back to the first level's files. Otherwise the second case would still
        // read the cut pickup file and fail at frame 3 instead of frame 5.
        useFirstLevelFiles();
        const std::string path = Files.write(std::string("cut_") + c.name + ".xml", c.text);
        *c.file = path.c_str();
        test::AttachedLogger log;
        enterLevel();
        // Starts at 1, so it runs one frame fewer than failingFrame: two clean frames for the
        // pickups, four for the triggers. The next frame is the one that must fail.
        for (int i = 1; i < c.failingFrame; ++i)
            frame();
        EXPECT_FALSE(IsResourceError());
        frame();
        EXPECT_TRUE(IsResourceError());
        EXPECT_EQ(Level->m_loadPhase, GSLevel::LOAD_PHASE_OVER);
        // Searches all lines for the path, as other parts of the loading may write to the log too;
        // it is enough that one line names the damaged file.
        bool named = false;
        for (const auto& line : log.lines())
            named = named || line.hint == path;
        EXPECT_TRUE(named);
        SAFE_DELETE(Level);
        // The error is global and outlives the deleted level. Left set, it would break the next
        // case, which expects no error before its failing frame.
        g_resourceError = false;
    }
}

// The touch of the tutorial: a finger down and lifted from the screen
// within the frame.
void tap(Mouse* mouse)
{
    // Press and release both come before the one update, so the level finds a finished tap the
    // next time it looks at the mouse.
    mouse->PressButton(0);
    mouse->ReleaseButton(0);
    mouse->Update();
}

// Leaving the tutorial takes two updates: the one that sees the tap marks the tutorial as done,
// and the next one starts play by setting the step to -1 and lowering the frame limit from 70 to
// 33.
TEST_F(LevelLoading, TheTutorialWaitsForATapThenTheLevelPlaysAtTheNormalLimit)
{
    Mouse* mouse = static_cast<Mouse*>(
        InputManager::GetSingleton()->CreateInputDevice(INPUT_DEVICE_MOUSE, "MOUSE_0"));
    ASSERT_NE(mouse, nullptr);
    enterLevel();
    ASSERT_TRUE(loadFully());
    frame();
    EXPECT_TRUE(Level->m_bTutorialShowing);
    EXPECT_EQ(std::string(Level->m_tutorialPicture.c_str()), "data/2d/tutorial_01.png");
    for (int i = 0; i < 5; ++i) {
        // Advances the mouse with no event waiting, so these five frames show that time passing
        // alone does not end the tutorial.
        mouse->Update();
        frame();
        EXPECT_TRUE(Level->m_bTutorialShowing) << "no tap yet";
        EXPECT_EQ(Level->m_loadingStep, GSLevel::LOADING_OVER);
    }
    tap(mouse);
    // One update without a draw, to look at the level between the two stages: the tutorial is
    // done, but play has not begun.
    Level->Update();
    EXPECT_FALSE(Level->m_bTutorialShowing);
    EXPECT_TRUE(Level->m_bTutorialDone);
    EXPECT_TRUE(sJustQuitFromTutor);
    mouse->Update();
    frame();
    EXPECT_EQ(Level->m_loadingStep, -1);
    EXPECT_EQ(g_fps_limit, 33u);
}

// Two separate reasons for having no tutorial: in the first row the difficulty is 3 on a level
// that has a picture, in the second the difficulty is ordinary but the level has none.
TEST_F(LevelLoading, NoTutorialOnTheOriginalDifficultyOrInLevelsWithoutOne)
{
    const struct
    {
        int difficulty;
        const wchar_t* level;
    } cases[] = {{3, L"newScrapvale"}, {1, L"junkyard_3"}};
    for (const auto& c : cases) {
        Game::m_saveData[0].m_difficulty = c.difficulty;
        Game::m_pAllLevelNames[0] = c.level;
        Game::m_nextLevelId = 0;
        // This flag is static and stays true once a loading screen has been drawn. Cleared here,
        // it makes the second case wait at step 11 for its own screen as the first did.
        UInterface::ms_bDrawLoadingOver = false;
        SAFE_DELETE(Level);
        enterLevel();
        ASSERT_TRUE(loadFully());
        // A frame finds no picture to show, the next one starts the level.
        for (int i = 0; i < 2; ++i) {
            frame();
            EXPECT_FALSE(Level->m_bTutorialShowing) << c.difficulty;
        }
        EXPECT_EQ(Level->m_loadingStep, -1) << c.difficulty;
        EXPECT_EQ(g_fps_limit, 33u);
    }
}

TEST_F(LevelLoading, ThePositionMarkerRightOfTheStartDoesNothingInPlay)
{
    // No tutorial on the original difficulty: the frames play.
    Game::m_saveData[0].m_difficulty = 3;
    enterLevel();
    ASSERT_TRUE(loadFully());
    CTrigger* marker = Level->m_triggers[Level->m_triggers.size() - 1];
    ASSERT_NE(dynamic_cast<CTriggerPosition*>(marker), nullptr);
    // A copy and not a reference, so that the comparison after the frames is with the rectangle as
    // it was loaded.
    const vuz::core::rect<int> box = marker->m_rect;
    for (int i = 0; i < 10; ++i)
        frame();
    // Guards the test itself: two frames after loading are needed before play begins, so with ten
    // frames the marker has been through several in play. Had the level stayed in its loading
    // state, the unchanged marker would prove nothing.
    ASSERT_EQ(Level->m_loadingStep, -1) << "played";
    marker->Update();
    EXPECT_EQ(marker->m_rect, box);
    EXPECT_EQ(marker->m_id, 8);
    EXPECT_EQ(marker->GetTriggerSysFlag(), 0);
    EXPECT_EQ(Level->m_maxTriggerId, 20);
}

// The name is looked at before the type. newScrapvale given type 2 still gets its own first
// picture, and not the third, which race gets with the same type.
TEST_F(LevelLoading, TutorialPicturesByLevelNameThenType)
{
    const struct
    {
        const char* level;
        int type;
        const char* picture;
    } cases[] = {
        {"newScrapvale", 1, "data/2d/tutorial_01.png"}, {"newScrapvale2", 1, "data/2d/tutorial_02.png"},
        {"race", 2, "data/2d/tutorial_03.png"},         {"fyrn_1", 1, "data/2d/tutorial_04.png"},
        {"underWater_2", 1, "data/2d/tutorial_05.png"}, {"bungee_02", 3, "data/2d/tutorial_06.png"},
        {"tibbet", 1, "data/2d/tutorial_07.png"},       {"lab_01", 1, "data/2d/tutorial_08.png"},
        {"newScrapvale", 2, "data/2d/tutorial_01.png"}, {"lab_02", 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(GSLevel::GetTutorialPicture(c.level, c.type)), c.picture) << c.level;
}

// The path is changed after the tutorial has begun, so the level believes it is showing a picture
// while the file for it cannot be found. Drawing must then leave the screen as it was.
TEST_F(LevelLoading, AMissingTutorialPictureIsNotDrawn)
{
    enterLevel();
    ASSERT_TRUE(loadFully());
    Level->Update();
    ASSERT_TRUE(Level->m_bTutorialShowing);
    Level->m_tutorialPicture = "data/2d/tutorial_missing.png";
    clearScreen();
    Level->Draw();
    const test::Pixel centre = test::readPixel(160, 240);
    EXPECT_EQ(centre.r + centre.g + centre.b, 0) << "nothing over the cleared screen";
    Level->m_tutorialPicture = "data/2d/tutorial_01.png";
    // Drawn without clearing again: the pixel has just been read as black, so any light in it now
    // comes from the picture.
    Level->Draw();
    const test::Pixel shown = test::readPixel(160, 240);
    EXPECT_GT(shown.r + shown.g + shown.b, 0) << "the picture covers the screen";
}

// "TAP TO CONTINUE" under the picture, in the second half of every second
// of the application's time.
TEST_F(LevelLoading, TheTapPromptBlinksUnderTheTutorialPicture)
{
    // The prompt's words come from the menu strings, so these are loaded before anything is drawn.
    ASSERT_TRUE(LangMgr::LoadStringRes(LangMgr::GetLangResPath(LangMgr::LANG_EN), LangMgr::TEXT_MENU,
                                       LangMgr::MENU_STRING_COUNT));
    UniqueTimer timer;
    // A timer of the test's own replaces the application's, so each draw happens at an exact
    // millisecond. It is a local object, and the pointer is set back to null at the end so that
    // Root does not keep it beyond the test.
    Root::GetSingleton()->m_timer = &timer;
    enterLevel();
    ASSERT_TRUE(loadFully());
    Level->Update();
    ASSERT_TRUE(Level->m_bTutorialShowing);
    // The band of the prompt around its centre, a little below the middle of the picture.
    const auto band = [&](unsigned time) {
        timer.SetCurrentTime(time);
        clearScreen();
        Level->Draw();
        std::vector<test::Pixel> pixels;
        for (float y = 520; y < 620; y += 2.25f)
            for (float x = 300; x < 780; x += 2.25f)
                pixels.push_back(test::designPixel(x, y));
        return pixels;
    };
    const auto differing = [](const std::vector<test::Pixel>& a, const std::vector<test::Pixel>& b) {
        int count = 0;
        // Counts samples that differ in any colour channel. Both lists must have the same length,
        // which holds because both come from band().
        for (size_t i = 0; i < a.size(); ++i)
            count += a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b;
        return count;
    };
    // The reference is 400 ms into a second, when the prompt is hidden. The picture lies behind it
    // in each draw, so what differs is the prompt alone.
    const std::vector<test::Pixel> hidden = band(2400);
    EXPECT_GT(differing(band(2600), hidden), 200) << "shown at 600 ms into the second";
    // The limit itself still counts as hidden: 2500 leaves 500 ms, which must be exceeded, and
    // 3000 leaves 0. The 2600 above leaves 600, and more than 200 of the samples change.
    EXPECT_EQ(differing(band(2500), hidden), 0) << "hidden up to the half second";
    EXPECT_EQ(differing(band(3000), hidden), 0) << "hidden at the second";
    Root::GetSingleton()->m_timer = nullptr;
}

// Trigger and pickup files written for one case each.
class LevelFiles : public LevelLoading
{
protected:
    // Made on first use and without enterLevel(), so no loading step runs and the tests call the
    // file loaders directly. All cases of one test share this level, which TearDown deletes.
    GSLevel& level()
    {
        if (!Level)
            Level = new GSLevel();
        return *Level;
    }
};

// Every case loads into the same level, so the sizes and ids also show that a load replaces the
// triggers of the one before. The largest id starts over too: after the case that ends with 8, the
// next one gives 0.
TEST_F(LevelFiles, TriggerFilesKeepTheKindsTheyKnow)
{
    const struct
    {
        const char* name;
        const char* xml;
        std::vector<vuz::core::rect<int>> rects;
        std::vector<int> ids;
        // Raised by every box read within a trigger of a known type, even one that a later box
        // overrides: ids 8 and then 5 leave the trigger with 5 but the maximum at 8. The id 9 in a
        // trigger of unknown type does not count.
        int maxId;
    } cases[] = {
        {"one level end",
         "<Triggers>\n<Trigger Type=\"65536\">\n<Box data=\"3800,300,4000,600\" id=\"4\"/>\n"
         "<Flag flag=\"17\"/>\n</Trigger>\n</Triggers>\n",
         {{3800, 300, 4000, 600}}, {4}, 4},
        {"an unknown Type is skipped with its elements",
         "<Triggers><Trigger Type=\"12345\"><Box data=\"1,2,3,4\" id=\"9\"/></Trigger>"
         "<Trigger Type=\"65536\"><Box data=\"5,6,7,8\" id=\"2\"/></Trigger></Triggers>",
         {{5, 6, 7, 8}}, {2}, 2},
        {"compact XML keeps its first element",
         "<Triggers><Trigger Type=\"65536\"><Box data=\"10,20,30,40\" id=\"3\"/></Trigger></Triggers>",
         {{10, 20, 30, 40}}, {3}, 3},
        {"two boxes: the second wins, the larger id counts",
         "<Triggers><Trigger Type=\"65536\"><Box data=\"1,1,2,2\" id=\"8\"/><Box data=\"3,3,4,4\" id=\"5\"/>"
         "</Trigger></Triggers>",
         {{3, 3, 4, 4}}, {5}, 8},
        {"a short rectangle and no id",
         "<Triggers><Trigger Type=\"65536\"><Box data=\"10,20\"/></Trigger></Triggers>", {{10, 20, 0, 0}}, {0}, 0},
        {"an empty trigger element", "<Triggers><Trigger Type=\"65536\"/><Trigger Type=\"65536\"><Box data=\"1,2,3,4\" id=\"6\"/></Trigger></Triggers>",
         {{0, 0, 0, 0}, {1, 2, 3, 4}}, {0, 6}, 6},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Game::m_curLevelTriggersFile = Files.write("triggers" + std::to_string(n++) + ".xml", c.xml).c_str();
        ASSERT_TRUE(level().LoadTriggers());
        // Asserted before the loop, since a shorter trigger list would be indexed past its end.
        ASSERT_EQ(level().m_triggers.size(), c.rects.size());
        for (unsigned i = 0; i < c.rects.size(); ++i) {
            EXPECT_EQ(level().m_triggers[i]->m_rect, c.rects[i]);
            EXPECT_EQ(level().m_triggers[i]->m_id, c.ids[i]);
            EXPECT_EQ(level().m_triggers[i]->m_tag, TQ_MESSAGE_TAG_LEVEL_END);
        }
        EXPECT_EQ(level().m_maxTriggerId, c.maxId);
    }
    // The factory answers null for a type it does not know, so callers have to check its result
    // before using it.
    EXPECT_EQ(CTrigger::CreateByType(12345), nullptr);
}

// A record is complete after three child elements, in whatever order they come. An unknown one
// takes up a place: CLASS_ID 4, NOTE and POSY 6 give a record whose x stays 0. Text that is no
// number and a missing attribute also read as 0.
TEST_F(LevelFiles, PickupFilesGiveOneRecordPerCompleteBonus)
{
    struct Record
    {
        int type, x, y;
    };
    const struct
    {
        const char* name;
        const char* xml;
        std::vector<Record> records;
    } cases[] = {
        {"lines", "<Bonuses>\n<Bonus>\n<CLASS_ID data=\"2\"/>\n<POSX data=\"100\"/>\n<POSY data=\"200\"/>\n</Bonus>\n</Bonuses>\n",
         {{2, 100, 200}}},
        {"compact", "<Bonuses><Bonus><POSY data=\"7\"/><CLASS_ID data=\"3\"/><POSX data=\"5\"/></Bonus>"
                    "<Bonus><CLASS_ID data=\"1\"/><POSX data=\"9\"/><POSY data=\"8\"/></Bonus></Bonuses>",
         {{3, 5, 7}, {1, 9, 8}}},
        {"an unknown child counts as one of the three",
         "<Bonuses><Bonus><CLASS_ID data=\"4\"/><NOTE data=\"1\"/><POSY data=\"6\"/></Bonus></Bonuses>", {{4, 0, 6}}},
        {"unreadable data reads 0", "<Bonuses><Bonus><CLASS_ID data=\"x\"/><POSX/><POSY data=\"12\"/></Bonus></Bonuses>",
         {{0, 0, 12}}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Game::m_curLevelBonusFile = Files.write("bonus" + std::to_string(n++) + ".xml", c.xml).c_str();
        // The loader fills the manager it finds in the level, so each case gets a new one and the
        // count covers its own file alone.
        delete level().m_bonusManager;
        level().m_bonusManager = new BonusManager();
        ASSERT_TRUE(level().LoadBonusManager());
        ASSERT_EQ(level().m_bonusManager->GetBonusCount(), c.records.size());
        for (unsigned i = 0; i < c.records.size(); ++i) {
            const stBonus& got = level().m_bonusManager->GetBonus(i);
            EXPECT_EQ(got.type, c.records[i].type);
            EXPECT_EQ(got.x, c.records[i].x);
            EXPECT_EQ(got.y, c.records[i].y);
            EXPECT_EQ(got.available, 1);
        }
    }
}

// A whole trigger file and a whole pickup file, each cut at the same points.
const char* const WHOLE_TRIGGERS = "<?xml version=\"1.0\"?>\n<Triggers>\n<Trigger Type=\"65536\">\n"
                                   "<Box data=\"3800,300,4000,600\" id=\"4\"/>\n<Flag flag=\"0\"/>\n</Trigger>\n"
                                   "<Trigger Type=\"256\">\n<Box data=\"1,2,3,4\" id=\"5\"/>\n</Trigger>\n</Triggers>\n";
// The second record's POSX holds a comma so that the cut after its first digit and comma finds its
// marker there and not in the first record, whose value is 100.
const char* const WHOLE_PICKUPS = "<?xml version=\"1.0\"?>\n<Bonuses>\n<Bonus>\n<CLASS_ID data=\"2\"/>\n"
                                  "<POSX data=\"100\"/>\n<POSY data=\"200\"/>\n</Bonus>\n<Bonus>\n"
                                  "<CLASS_ID data=\"1\"/>\n<POSX data=\"1,2\"/>\n<POSY data=\"300\"/>\n</Bonus>\n"
                                  "</Bonuses>\n";

// The text up to the end of the marker's first (or last) occurrence.
std::string cutAfter(const std::string& text, const std::string& marker, bool last)
{
    const size_t at = last ? text.rfind(marker) : text.find(marker);
    // A marker that does not occur in the text would give a cut at no useful place, so it is
    // reported here by name, where the cause is plain.
    EXPECT_NE(at, std::string::npos) << marker;
    return text.substr(0, at + marker.size());
}

// A cut file is refused whole, even when complete entries come before the cut. The cut inside the
// last end tag lands in the root's own closing tag, so both entries are complete by then and still
// nothing is kept.
TEST_F(LevelFiles, ATriggerOrPickupFileEmptyOrCutShortIsRefusedWithOneLineNamingIt)
{
    const struct
    {
        const char* name;
        const char* triggerCut; // marker after which the file ends
        const char* pickupCut;
        // Chooses the last occurrence of the marker, which puts the cut in the second entry or the
        // closing root tag, behind at least one complete entry.
        bool last;
    } cases[] = {
        {"empty", "", "", false},
        {"only the header", "?>\n", "?>\n", false},
        {"only the root opened", "<Triggers>\n", "<Bonuses>\n", false},
        {"cut after a whole element, inside the next", "<Trigger Type=\"256\">\n", "<Bonus>\n<CLASS_ID data=\"1\"/>", true},
        {"a truncated attribute", "<Box data=\"1,2", "<POSX data=\"1,", true},
        {"cut inside a tag's name", "<Bo", "<POS", true},
        {"cut inside the last end tag", "</Trigg", "</Bonu", true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string triggers = Files.write("triggers" + std::to_string(n) + ".xml",
                                                 *c.triggerCut ? cutAfter(WHOLE_TRIGGERS, c.triggerCut, c.last) : "");
        // The number is raised only here, so the two files of one case carry the same number.
        const std::string pickups = Files.write("bonus" + std::to_string(n++) + ".xml",
                                                *c.pickupCut ? cutAfter(WHOLE_PICKUPS, c.pickupCut, c.last) : "");
        test::AttachedLogger log;
        Game::m_curLevelTriggersFile = triggers.c_str();
        EXPECT_FALSE(level().LoadTriggers());
        EXPECT_EQ(level().m_triggers.size(), 0u) << "nothing of a damaged file is kept";
        Game::m_curLevelBonusFile = pickups.c_str();
        delete level().m_bonusManager;
        level().m_bonusManager = new BonusManager();
        EXPECT_FALSE(level().LoadBonusManager());
        EXPECT_EQ(level().m_bonusManager->GetBonusCount(), 0u);

        // One line for each refused file, in the order of the two calls: the triggers first, then
        // the pickups. Neither loader may add a second line for the same damage.
        ASSERT_EQ(log.lines().size(), 2u);
        EXPECT_EQ(log.lines()[0].hint, triggers);
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the text begins with these words; the rest of the message is free to change.
        EXPECT_EQ(log.lines()[0].text.rfind("Trigger file refused", 0), 0u) << log.lines()[0].text;
        EXPECT_EQ(log.lines()[1].hint, pickups);
        EXPECT_EQ(log.lines()[1].text.rfind("Pickup file refused", 0), 0u) << log.lines()[1].text;
        for (const auto& line : log.lines())
            EXPECT_EQ(line.level, vuz::ELL_ERROR);
    }

    // The same files whole load, without a word.
    test::AttachedLogger log;
    // Loaded into the same level that has just refused seven damaged files, which shows that a
    // refusal leaves nothing behind to hinder the next load.
    Game::m_curLevelTriggersFile = Files.write("whole_triggers.xml", WHOLE_TRIGGERS).c_str();
    EXPECT_TRUE(level().LoadTriggers());
    EXPECT_EQ(level().m_triggers.size(), 2u);
    Game::m_curLevelBonusFile = Files.write("whole_bonus.xml", WHOLE_PICKUPS).c_str();
    delete level().m_bonusManager;
    level().m_bonusManager = new BonusManager();
    EXPECT_TRUE(level().LoadBonusManager());
    EXPECT_EQ(level().m_bonusManager->GetBonusCount(), 2u);
    EXPECT_TRUE(log.lines().empty());
}

// A level's XML file is read whole, each character widened to four bytes:
// one larger than 4 MiB is refused by its size before any of it is read, 2
// GiB within a second (lab_01's triggers took 70 s and 10 GB of memory).
TEST_F(LevelFiles, ATriggerOrPickupFileLargerThanALevelsXmlFileHoldsIsRefusedUnread)
{
    // One byte past the limit, 4194305, and 2147483647, the largest signed 32-bit size. The first
    // checks that the limit is exact, the second that a huge file costs no more time than a small
    // one.
    for (std::int64_t size : {GSLevel::MOST_XML_FILE_BYTES + 1, std::int64_t(0x7FFFFFFF)}) {
        for (bool triggers : {true, false}) {
            SCOPED_TRACE(std::to_string(size) + (triggers ? " triggers" : " pickups"));
            // The pickup case gets trigger text as well; the content does not matter, because the
            // size is checked before anything is read.
            const std::string file = Files.write(triggers ? "large_triggers.xml" : "large_bonus.xml", WHOLE_TRIGGERS);
            // truncate() also lengthens a file, filling it with zero bytes. File systems with
            // sparse files do not write these out, so even the 2 GiB case takes little time and
            // space.
            ASSERT_EQ(truncate(file.c_str(), size), 0);
            // Taken just before the load, so that the fault fetched below is of this load. The
            // same file name is used for both sizes, and an earlier message about it would
            // otherwise be in reach.
            const unsigned mark = LoadFault::Mark();
            const auto start = std::chrono::steady_clock::now();
            if (triggers) {
                Game::m_curLevelTriggersFile = file.c_str();
                EXPECT_FALSE(level().LoadTriggers());
            } else {
                Game::m_curLevelBonusFile = file.c_str();
                delete level().m_bonusManager;
                level().m_bonusManager = new BonusManager();
                EXPECT_FALSE(level().LoadBonusManager());
            }
            // The time limit stands for the bytes not being read: the message alone could also be
            // produced after reading the whole file. The steady clock does not jump when the
            // system time is changed.
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
            EXPECT_EQ(LoadFault::Of(mark, file.c_str()), file + ": too large: " + std::to_string(size) +
                                                              " bytes, more than the 4194304 a level's XML file holds");
        }
    }
}

// Entries out of range are skipped one by one and the load still succeeds, unlike a damaged file,
// which is refused whole. Hence the loaders return true and the log lines are warnings, not
// errors.
TEST_F(LevelFiles, KindsAndPositionsOutOfRangeAreRefusedWithOneLinePerFile)
{
    test::AttachedLogger log;
    // Stays open over both loads, so the text compared near the end holds the lines of both files
    // in order.
    testing::internal::CaptureStderr();
    const std::string triggers = Files.write(
        "odd_triggers.xml", "<Triggers><Trigger Type=\"0\"/><Trigger Type=\"65536\"><Box data=\"1,2,3,4\" id=\"3\"/>"
                            "</Trigger><Trigger Type=\"-65536\"><Box data=\"1,2,3,4\" id=\"9\"/></Trigger>"
                            "<Trigger Type=\"99999999999\"/></Triggers>");
    Game::m_curLevelTriggersFile = triggers.c_str();
    ASSERT_TRUE(level().LoadTriggers());
    // Of four triggers only the one of type 65536 is kept. Types 0, -65536 and 99999999999 are
    // refused, and the last of these does not even fit into 32 bits.
    ASSERT_EQ(level().m_triggers.size(), 1u);
    EXPECT_EQ(level().m_triggers[0]->m_id, 3);
    EXPECT_EQ(level().m_maxTriggerId, 3) << "a skipped trigger's id does not count";

    // Each limit is tried from both sides. Classes 0 and 11 are kept while -1 and 12 are not, and
    // a position of 16777216 in either direction is kept while 16777217 is not.
    const struct
    {
        const char* kind;
        const char* x;
        const char* y;
        bool kept;
    } records[] = {
        {"0", "-16777216", "16777216", true},   {"11", "5", "6", true},  {"-1", "5", "6", false},
        {"12", "5", "6", false},                {"99", "5", "6", false}, {"3", "16777217", "6", false},
        {"3", "5", "-16777217", false},         {"4", "2147483647", "99999999999", false},
    };
    std::string xml = "<Bonuses>";
    for (const auto& r : records)
        xml += std::string("<Bonus><CLASS_ID data=\"") + r.kind + "\"/><POSX data=\"" + r.x + "\"/><POSY data=\"" +
               r.y + "\"/></Bonus>";
    const std::string pickups = Files.write("odd_bonus.xml", xml + "</Bonuses>");
    Game::m_curLevelBonusFile = pickups.c_str();
    level().m_bonusManager = new BonusManager();
    ASSERT_TRUE(level().LoadBonusManager());
    ASSERT_EQ(level().m_bonusManager->GetBonusCount(), 2u);
    // The kept records close up: the first two entries of the file are records 0 and 1, and the
    // six refused leave no gaps or placeholders.
    EXPECT_EQ(level().m_bonusManager->GetBonus(0).x, -16777216);
    EXPECT_EQ(level().m_bonusManager->GetBonus(1).type, 11);

    // One line per file on standard error, with the count and the first
    // entry refused, and the same in the log.
    const std::string triggerLine =
        "3 entries refused, the first <Trigger Type=\"0\"> (entry 1): type 0 is none of the game's";
    // Entries are counted from 1 and include the ones kept: classes 0 and 11 are entries 1 and 2,
    // so the first refused is entry 3.
    const std::string pickupLine = "6 entries refused, the first <Bonus> (entry 3): class -1 is none of the game's";
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "game: " + triggers + ": " + triggerLine + "\ngame: " + pickups + ": " + pickupLine + "\n");
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].hint, triggers);
    EXPECT_EQ(log.lines()[0].text, triggerLine);
    EXPECT_EQ(log.lines()[1].hint, pickups);
    EXPECT_EQ(log.lines()[1].text, pickupLine);
    for (const auto& line : log.lines())
        EXPECT_EQ(line.level, vuz::ELL_WARNING);
}

// The first entry refused is named as the file has it, with why.
TEST_F(LevelFiles, TheFirstEntryRefusedIsNamedAsTheFileHasIt)
{
    const struct
    {
        const char* what;
        std::string bonus; // CLASS_ID, POSX and POSY data
        // The value is quoted from the file's text and not from a converted number, so 2147483648,
        // one more than a 32-bit int holds, appears unchanged. A long value is cut after 40
        // characters and three dots are added.
        std::string named;
    } cases[] = {
        {"a class past the kinds", "<CLASS_ID data=\"99999\"/><POSX data=\"5\"/><POSY data=\"6\"/>",
         "class 99999 is none of the game's"},
        {"a class below them", "<CLASS_ID data=\"-7\"/><POSX data=\"5\"/><POSY data=\"6\"/>",
         "class -7 is none of the game's"},
        {"x at 2^31", "<CLASS_ID data=\"3\"/><POSX data=\"2147483648\"/><POSY data=\"6\"/>",
         "POSX 2147483648 is beyond the level's reach of " + std::to_string(BonusFile::POSITION_LIMIT)},
        {"y at -2^31", "<POSY data=\"-2147483648\"/><CLASS_ID data=\"3\"/><POSX data=\"5\"/>",
         "POSY -2147483648 is beyond the level's reach of " + std::to_string(BonusFile::POSITION_LIMIT)},
        {"a long text is cut", "<CLASS_ID data=\"1\"/><POSX data=\"" + std::string(60, '9') + "\"/><POSY data=\"6\"/>",
         "POSX " + std::string(40, '9') + "... is beyond the level's reach of " +
             std::to_string(BonusFile::POSITION_LIMIT)},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A good record comes first, so the refused one is entry 2 and one record remains. This
        // tells the position in the file apart from the count of refusals, which is 1.
        const std::string xml = "<Bonuses><Bonus><CLASS_ID data=\"2\"/><POSX data=\"1\"/><POSY data=\"1\"/></Bonus>"
                                "<Bonus>" + c.bonus + "</Bonus></Bonuses>";
        const std::string pickups = Files.write("named_bonus" + std::to_string(n++) + ".xml", xml);
        Game::m_curLevelBonusFile = pickups.c_str();
        delete level().m_bonusManager;
        level().m_bonusManager = new BonusManager();
        // Reading the captured text also ends the capture, so it is started again for every case.
        testing::internal::CaptureStderr();
        ASSERT_TRUE(level().LoadBonusManager());
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "game: " + pickups + ": 1 entry refused, the first <Bonus> (entry 2): " + c.named + "\n");
        EXPECT_EQ(level().m_bonusManager->GetBonusCount(), 1u);
    }

    // The first trigger has no box and is still kept, as its type is known. The third has a type
    // that is no number at all; it adds to the count of 2 but is not named, since only the first
    // refused is.
    const std::string triggers = Files.write(
        "named_triggers.xml", "<Triggers><Trigger Type=\"65536\"/><Trigger Type=\"2147483648\"/>"
                              "<Trigger Type=\"&#233;t&#233;\"/></Triggers>");
    Game::m_curLevelTriggersFile = triggers.c_str();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(level().LoadTriggers());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "game: " + triggers +
                  ": 2 entries refused, the first <Trigger Type=\"2147483648\"> (entry 2): type 2147483648 is none "
                  "of the game's\n");
    EXPECT_EQ(level().m_triggers.size(), 1u);
}

// Having no pickup file and naming one that is not there are different results: the first is a
// success with no records, the second a failure.
TEST_F(LevelFiles, ALevelWithoutPickupsLoadsAndAMissingPickupFileFails)
{
    level().m_bonusManager = new BonusManager();
    Game::m_curLevelBonusFile = "";
    EXPECT_TRUE(level().LoadBonusManager());
    EXPECT_EQ(level().m_bonusManager->GetBonusCount(), 0u);
    Game::m_curLevelBonusFile = "data/level/scrapvale/no_bonus.xml";
    EXPECT_FALSE(level().LoadBonusManager());
}

TEST_F(LevelFiles, ActorsAreLinkedToTheTriggersTheyNameAndLoseTheIdsOfOthers)
{
    Game::m_curLevelTriggersFile =
        Files.write("banded.xml", "<Triggers><Trigger Type=\"65536\"><Box data=\"0,0,10,10\" id=\"2\"/></Trigger>"
                                  "<Trigger Type=\"65536\"><Box data=\"20,0,30,10\" id=\"4\"/></Trigger></Triggers>")
            .c_str();
    ASSERT_TRUE(level().LoadTriggers());
    CActor* actor = new CActor();
    actor->m_spawnPos = vuz::core::vector2df(300, 580);
    // Id 7 belongs to no trigger, and 4 comes before 2 although the file has them the other way
    // round, so both the removal and the order of the links can be checked.
    for (int id : {4, 7, 2})
        actor->BandTriggerID(id);
    level().m_actors.push_back(actor);
    level().ActorTriggerBanded();
    EXPECT_EQ(actor->m_bandTriggerIds.size(), 2u);
    // linear_search() gives a negative index for a value it does not find.
    EXPECT_LT(actor->m_bandTriggerIds.linear_search(7), 0) << "no trigger has id 7";
    ASSERT_EQ(actor->m_bandTriggers.size(), 2u);
    // The links follow the actor's order of ids and not the order of the triggers: id 4 is the
    // second trigger and comes first, id 2 is the first trigger and comes second.
    EXPECT_EQ(actor->m_bandTriggers[0], level().m_triggers[1]);
    EXPECT_EQ(actor->m_bandTriggers[1], level().m_triggers[0]);
    // Linking also gives the trigger a small rectangle around the actor's spawn point, 5 to each
    // side and 3 up and down: 300 gives 295 to 305, 580 gives 577 to 583.
    EXPECT_EQ(level().m_triggers[0]->m_pinRect, vuz::core::rect<int>(295, 577, 305, 583));

    // A level without triggers unlinks every id.
    level().Exit();
    CActor* alone = new CActor();
    alone->BandTriggerID(3);
    level().m_actors.push_back(alone);
    level().ActorTriggerBanded();
    EXPECT_EQ(alone->m_bandTriggerIds.size(), 0u);
    EXPECT_EQ(alone->m_bandTriggers.size(), 0u);
}

} // namespace
