// The fire world's levels in the generated level table: the first fire cave
// keeps its place and title and plays its own files, its fires and gems
// standing where their lines and triggers reach them, its first lift gem
// carrying the hero up, its gates rising for either wheel and its bomb cat
// waking beside the way, its transfer gem and its end leading to the
// snowman's arena; the snowman's arena pops its snowman up on its floor only
// and leaves the gem and trigger to the cat's arena where it dies; the cat's
// arena keeps its place and holds the view on the pillar with a locker the
// pillar is bound to, and wakes its second cat with a boss trigger.

#include "states/GSLevel.h"

#include "ai/fire/bombcat/CBombCat.h"
#include "ai/fire/fire/CFireActor.h"
#include "ai/fire/gate/CGate.h"
#include "ai/fire/gate/CGateControl.h"
#include "ai/fire/gem/CGemTransfer.h"
#include "ai/fire/office/COfficeWork.h"
#include "ai/fire/shadow/CShadow.h"
#include "ai/fire/snowman/CSnowMan.h"
#include "ai/fire/snowman/CSnowManStand.h"
#include "ai/framework/CLinePhysics.h"
#include "ai/framework/triggers/CTrigger.h"
#include "ai/framework/triggers/CTriggerBoss.h"
#include "ai/framework/triggers/CTriggerCameraLock.h"
#include "ai/framework/triggers/CTriggerLevelEnd.h"
#include "ai/framework/triggers/CTriggerTransfer.h"
#include "states/Game.h"

#include "game/states/GeneratedLevelsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace {

using test::FIRE_CAVES;
const int SNOWMANS_ARENA = 4;
const int CATS_ARENA = 5;
// A hero standing on a floor at y 600; the snowman's feet are 8 above it.
const float HERO_ON_FLOOR_Y = 584.0f;
const float SNOWMAN_ON_FLOOR_Y = 592.0f;
const int WORM_ATTACK_WHIP = 0;

class FireLevels : public test::GeneratedLevels
{
protected:
    // The first hero put there with the view over him: a hero is held
    // within the view.
    void moveTheHeroTo(float x, float y)
    {
        Level->m_camera.m_x = x;
        Level->m_camera.m_y = y;
        Level->m_mainPlayers[0]->SetPosition(x, y, 0.0f);
    }

    void entersFromItsFolder(int index, const char* actors, const char* music)
    {
        Game::m_nextLevelId = index;
        Game::EnterNextLevel();
        EXPECT_STREQ(Game::m_curLevelLayerFile.c_str(), actors);
        EXPECT_STREQ(Game::m_curLevelBG_Sound.c_str(), music);
        EXPECT_EQ(Game::m_curLevelType, LEVEL_TYPE_NORMAL);
        Game::ExitCurLevel();
    }
};

TEST_F(FireLevels, KeepTheirPlacesAndTitlesWithFilesOfTheirOwn)
{
    EXPECT_STREQ(Game::GetLevelName(FIRE_CAVES), L"fyrn_1");
    EXPECT_STREQ(Game::GetLevelMenuTitle(FIRE_CAVES), L"Fire Caves");
    EXPECT_STREQ(Game::GetLevelName(SNOWMANS_ARENA), L"fyrn_2");
    EXPECT_STREQ(Game::GetLevelMenuTitle(SNOWMANS_ARENA), L"Lava Falls");
    EXPECT_STREQ(Game::GetLevelName(CATS_ARENA), L"skarnixBoss");
    EXPECT_STREQ(Game::GetLevelMenuTitle(CATS_ARENA), L"The Cat's Arena");
    entersFromItsFolder(FIRE_CAVES, "data/level/fyrn1/actors.bin", "m_fire");
    entersFromItsFolder(SNOWMANS_ARENA, "data/level/fyrn2/actors.bin", "m_boss");
    entersFromItsFolder(CATS_ARENA, "data/level/skarnixboss/actors.bin", "m_boss");
}

TEST_F(FireLevels, TheFireCavesFiresBurnOnTheirLinesAndItsTransferGemAndItsEndLeadToTheSnowman)
{
    ASSERT_TRUE(playPastTheTutorial(FIRE_CAVES));
    ASSERT_EQ(Level->m_mainPlayers.size(), 1u);

    // One fire of each kind the level places; the line fire walks 400 px
    // right in steps of 60, the rolling fire runs right.
    std::map<int, CFireActor*> fires;
    for (CFireActor* fire : actorsOf<CFireActor>())
        fires[fire->m_fireType] = fire;
    ASSERT_EQ(fires.size(), 4u);
    EXPECT_EQ(fires[2]->m_lineRange, 400);
    EXPECT_EQ(fires[2]->m_lineOffset, 60);
    EXPECT_GT(fires[2]->m_rollSpeed, 0.0f);
    EXPECT_EQ(fires[3]->m_lineOffset, 60);
    EXPECT_GT(fires[3]->m_rollSpeed, 0.0f);

    // Two lift gems, a sinking, a resting and a transfer gem; the transfer
    // gem finds the first trigger, which sends the hero to the snowman's
    // arena, and the level's end beyond it leads to the next level, the
    // same arena.
    std::multiset<int> gemTypes;
    CGemTransfer* transferGem = nullptr;
    for (CGemTransfer* gem : actorsOf<CGemTransfer>()) {
        gemTypes.insert(gem->m_gemType);
        if (gem->m_gemType == CGemTransfer::TYPE_TRANSFER)
            transferGem = gem;
    }
    EXPECT_EQ(gemTypes, (std::multiset<int>{0, 1, 1, 2, 4}));
    ASSERT_NE(transferGem, nullptr);
    // The third holds the view low by the start, where a turning hero walks
    // over the pad's stick.
    ASSERT_EQ(Level->m_triggers.size(), 3u);
    const CTriggerTransfer* transfer = dynamic_cast<const CTriggerTransfer*>(Level->m_triggers[0]);
    ASSERT_NE(transfer, nullptr);
    EXPECT_EQ(transfer->m_levelIdx, SNOWMANS_ARENA);
    EXPECT_EQ(transferGem->GetAttachTrigger(), Level->m_triggers[0]);
    EXPECT_NE(dynamic_cast<const CTriggerLevelEnd*>(Level->m_triggers[1]), nullptr);
    EXPECT_GT(static_cast<float>(Level->m_triggers[1]->m_rect.UpperLeftCorner.X), transferGem->m_spawnPos.X + 100.0f)
        << "the end lies beyond the transfer gem";

    // Once in view, the line fire locks to its line and lights its flames
    // one after the other: its flame lasts longer than its interval.
    Level->m_mainPlayers[0]->SetPosition(1150.0f, 584.0f, 0.0f);
    std::set<int> places;
    for (int i = 0; i < 200; ++i) {
        frame();
        for (unsigned f = 0; f < fires[2]->m_fires.size(); ++f)
            if (fires[2]->m_fires[f]->m_bActive)
                places.insert(static_cast<int>(fires[2]->m_fires[f]->m_pos.X));
    }
    // 4 s: flames a step on from x 1300 to 1660, then back at 1300.
    EXPECT_EQ(places, (std::set<int>{1300, 1360, 1420, 1480, 1540, 1600, 1660}));
    EXPECT_FALSE(IsResourceError());
}

TEST_F(FireLevels, TheFireCavesGatesRiseForEitherWheelAndItsBombCatWakesBesideTheWay)
{
    ASSERT_TRUE(playPastTheTutorial(FIRE_CAVES));
    ASSERT_EQ(Level->m_mainPlayers.size(), 1u);
    CActor* hero = Level->m_mainPlayers[0];
    EXPECT_EQ(actorsOf<CShadow>().size(), 2u);
    const std::vector<COfficeWork*> workers = actorsOf<COfficeWork>();
    ASSERT_EQ(workers.size(), 2u);
    EXPECT_TRUE(workers[0]->m_params[COfficeWork::RECORD_LEFT_END] != workers[1]->m_params[COfficeWork::RECORD_LEFT_END]
                && workers[0]->m_params[CActor::RECORD_RIGHT_END] != workers[1]->m_params[CActor::RECORD_RIGHT_END])
        << "two different patrols";
    std::vector<CGate*> gates = actorsOf<CGate>();
    std::vector<CGateControl*> wheels = actorsOf<CGateControl>();
    const std::vector<CBombCat*> cats = actorsOf<CBombCat>();
    ASSERT_EQ(gates.size(), 2u);
    ASSERT_EQ(wheels.size(), 2u);
    ASSERT_EQ(cats.size(), 1u);
    const auto byX = [](const CActor* a, const CActor* b) { return a->m_spawnPos.X < b->m_spawnPos.X; };
    std::sort(gates.begin(), gates.end(), byX);
    std::sort(wheels.begin(), wheels.end(), byX);
    // Across the way, one wheel before the first gate and one between them.
    EXPECT_LT(wheels[0]->m_spawnPos.X, gates[0]->m_spawnPos.X);
    EXPECT_GT(wheels[1]->m_spawnPos.X, gates[0]->m_spawnPos.X);
    EXPECT_LT(wheels[1]->m_spawnPos.X, gates[1]->m_spawnPos.X);

    // Lashing either wheel from beside it raises both gates over a hero's
    // head; they drop back once it stops turning.
    for (CGateControl* wheel : wheels) {
        SCOPED_TRACE(wheel->m_spawnPos.X);
        moveTheHeroTo(wheel->m_spawnPos.X - 60.0f, HERO_ON_FLOOR_Y);
        for (int i = 0; i < 100; ++i)
            frame();
        ASSERT_TRUE(wheel->m_bActive && gates[0]->m_bActive && gates[1]->m_bActive);
        EXPECT_FLOAT_EQ(gates[0]->m_pos.Y, gates[0]->m_spawnPos.Y) << "at rest before the lash";
        wheel->AddAttacker(hero, 0, WORM_ATTACK_WHIP);
        for (int i = 0; i < 50; ++i)
            frame();
        for (CGate* gate : gates)
            EXPECT_LT(gate->m_pos.Y, gate->m_spawnPos.Y - 200.0f);
        for (int i = 0; i < 150; ++i)
            frame();
        for (CGate* gate : gates)
            EXPECT_FLOAT_EQ(gate->m_pos.Y, gate->m_spawnPos.Y);
    }

    // The cat shows itself to a hero walking by on the floor.
    CBombCat* cat = cats[0];
    EXPECT_FALSE(cat->m_bActive);
    moveTheHeroTo(cat->m_spawnPos.X - 150.0f, HERO_ON_FLOOR_Y);
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_TRUE(cat->m_bActive);
    EXPECT_FALSE(IsResourceError());
}

TEST_F(FireLevels, TheSnowmanPopsUpOnTheArenasFloorAndLeavesTheGemAndTriggerToTheCatsArena)
{
    ASSERT_TRUE(playPastTheTutorial(SNOWMANS_ARENA));
    ASSERT_EQ(Level->m_mainPlayers.size(), 1u);
    const std::vector<CSnowMan*> snowmen = actorsOf<CSnowMan>();
    ASSERT_EQ(snowmen.size(), 1u);
    CSnowMan* snowman = snowmen[0];
    // The second holds the view's top down inside the left wall, so that the
    // view, which starts on the hero, shows him above the pad's stick.
    ASSERT_EQ(Level->m_triggers.size(), 2u);
    const CTriggerTransfer* transfer = dynamic_cast<const CTriggerTransfer*>(Level->m_triggers[0]);
    ASSERT_NE(transfer, nullptr);
    EXPECT_EQ(transfer->m_levelIdx, CATS_ARENA);
    for (int i = 0; i < 50 && !snowman->m_bActive; ++i)
        frame();
    ASSERT_TRUE(snowman->m_bActive) << "it found its reward gem and trigger";
    ASSERT_NE(snowman->m_gem, nullptr);
    EXPECT_EQ(snowman->m_gem->m_gemType, CGemTransfer::TYPE_REWARD);
    EXPECT_FALSE(snowman->m_gem->m_bActive);
    EXPECT_FALSE(Level->m_triggers[0]->m_bActive) << "off while it fights";

    // Wherever its tuning pops it up, it lands on the floor.
    const float span = CSnowMan::SNOWMAN_RANDOM_POS_MAX - CSnowMan::SNOWMAN_RANDOM_POS_MIN;
    ASSERT_GT(span, 0.0f);
    for (float x : {CSnowMan::SNOWMAN_RANDOM_POS_MIN, CSnowMan::SNOWMAN_RANDOM_POS_MIN + span / 2,
                    CSnowMan::SNOWMAN_RANDOM_POS_MAX}) {
        SCOPED_TRACE(x);
        snowman->ChangeState(CSnowManStand::GetSingletonPtr());
        snowman->SetPosition(x, CSnowMan::SNOWMAN_RANDOM_POS_Y, 0.0f);
        snowman->SetV(0.0f, 0.0f);
        for (int i = 0; i < 30; ++i)
            frame();
        EXPECT_NEAR(snowman->m_pos.X, x, 1.0f);
        EXPECT_NEAR(snowman->m_pos.Y, SNOWMAN_ON_FLOOR_Y, 2.0f);
    }

    // Dead, it leaves the gem where it fell and the trigger over it.
    CActor* hero = Level->m_mainPlayers[0];
    snowman->ChangeState(CSnowManStand::GetSingletonPtr());
    snowman->AddAttacker(hero, snowman->m_maxHP, WORM_ATTACK_WHIP);
    for (int i = 0; i < 300 && !snowman->m_bRemoved; ++i)
        frame();
    ASSERT_TRUE(snowman->m_bRemoved);
    frame();
    EXPECT_TRUE(snowman->m_gem->m_bActive);
    EXPECT_NEAR(snowman->m_gem->m_spawnPos.X, snowman->m_deathPos.X, 0.5f);
    EXPECT_NEAR(snowman->m_deathPos.Y, SNOWMAN_ON_FLOOR_Y, 2.0f) << "it died on the floor";
    const vuz::core::rect<int>& box = Level->m_triggers[0]->m_rect;
    EXPECT_NEAR((box.UpperLeftCorner.X + box.LowerRightCorner.X) / 2, snowman->m_deathPos.X, 1.0f);
    EXPECT_LT(box.LowerRightCorner.Y, static_cast<int>(snowman->m_deathPos.Y));
    EXPECT_FALSE(IsResourceError());
}

TEST_F(FireLevels, TheHeroStandingOnTheFirstLiftGemStartsItAndRidesItUp)
{
    ASSERT_TRUE(playPastTheTutorial(FIRE_CAVES));
    CGemTransfer* lift = nullptr;
    for (CGemTransfer* gem : actorsOf<CGemTransfer>())
        if (gem->m_gemType == CGemTransfer::TYPE_LIFT && (!lift || gem->m_spawnPos.X < lift->m_spawnPos.X))
            lift = gem;
    ASSERT_NE(lift, nullptr);
    // Held on the floor over the gem, which lies level with it, until the
    // view has caught up with him and he stays there.
    CActor* hero = Level->m_mainPlayers[0];
    const float onGem = lift->m_spawnPos.X;
    for (int i = 0; i < 400 && std::fabs(hero->m_pos.X - onGem) > 1.0f; ++i) {
        hero->SetPosition(onGem, 584.0f, 0.0f);
        frame();
    }
    ASSERT_NEAR(hero->m_pos.X, onGem, 1.0f);
    for (int i = 0; i < 50; ++i)
        frame();
    EXPECT_TRUE(CGemTransfer::bTriggered) << "standing on it is counted";
    EXPECT_LT(lift->m_pos.Y, lift->m_spawnPos.Y - 50.0f);
    EXPECT_LT(hero->m_pos.Y, 584.0f - 50.0f) << "carried up";
}

TEST_F(FireLevels, TheArenasPillarHoldsTheViewAndABossTriggerWakesTheSecondCat)
{
    ASSERT_TRUE(playPastTheTutorial(CATS_ARENA));
    ASSERT_EQ(Level->m_mainPlayers.size(), 1u);
    // The third holds the view low by the start, where a turning hero walks
    // over the pad's stick.
    ASSERT_EQ(Level->m_triggers.size(), 3u);
    const CTriggerCameraLock* locker = dynamic_cast<const CTriggerCameraLock*>(Level->m_triggers[0]);
    ASSERT_NE(locker, nullptr);
    EXPECT_EQ(locker->GetLockType(), LOCK_CAMERA_LOCKER);
    EXPECT_EQ(locker->GetLockDirection(), LOCK_CAMERA_RIGHT);
    const CTriggerBoss* boss = dynamic_cast<const CTriggerBoss*>(Level->m_triggers[1]);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->m_bossId, 31) << "the second cat";
    // Actors of classes the game does not build yet are skipped; those it
    // builds are the ones the level places.
    for (unsigned i = 0; i < Level->m_actors.size(); ++i) {
        const CActor* actor = Level->m_actors[i];
        SCOPED_TRACE(actor->m_classId);
        switch (actor->m_classId) {
        case 53:
            ASSERT_EQ(actor->m_bandTriggers.size(), 1u);
            EXPECT_EQ(actor->m_bandTriggers[0], Level->m_triggers[0]) << "the pillar holds the view";
            break;
        case 1:
        case 28:
        case 56:
            EXPECT_EQ(actor->m_bandTriggers.size(), 0u);
            break;
        default:
            ADD_FAILURE() << "not placed in the arena";
        }
    }
    for (int i = 0; i < 50; ++i)
        frame();
    EXPECT_FALSE(IsResourceError());
}

} // namespace
