// The lab in the generated level table: the level keeps its place and title
// and plays its own files with the lab's music and bank; loaded, the hero
// walking right along its floor and through the storm hall reaches the
// level's end, which leads into the lab corridors. The storm hall has every
// mechanism, its clouds and its lightning, and its fan knocks the hero's
// suit off, which he puts back on by coming down onto it.

#include "states/GSLevel.h"

#include "ai/framework/CActor.h"
#include "ai/framework/CEffect.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/Lightning.h"
#include "ai/framework/triggers/CTriggerLevelEnd.h"
#include "ai/hero/CArmor.h"
#include "ai/hero/CWorm.h"
#include "ai/hero/states/CWormStateJump.h"
#include "ai/hero/states/CWormStateSpin.h"
#include "common/draw2d/ASprite.h"
#include "common/input/Keyboard.h"
#include "states/Game.h"
#include "states/scenery/CForegroundAnimManager.h"

#include "game/states/GeneratedLevelsFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace {

const int LAB = 14;
using test::LAB_CORRIDORS;
// The storm hall's door (its left side) and fan.
const float DOOR_LEFT = 6470.0f;
const float FAN_X = 8000.0f;
const float FLOOR_Y = 600.0f;

class LabLevel : public test::GeneratedLevels
{
protected:
    unsigned char rawKey(int mask)
    {
        for (const KeyListEntry& entry : KEY_LIST)
            if (entry.mask == mask)
                return entry.rawCode;
        return 0;
    }

    CActor* hero() { return Level->m_mainPlayers.empty() ? nullptr : Level->m_mainPlayers[0]; }
    CWorm* worm() { return dynamic_cast<CWorm*>(hero()); }

    // The hero put there with the view over him: a hero is held within the
    // view.
    void moveTheHeroTo(float x, float y)
    {
        Level->m_camera.m_x = x;
        Level->m_camera.m_y = y;
        hero()->SetPosition(x, y, 0.0f);
    }

    CArmor* suit() const
    {
        CArmor* found = nullptr;
        for (unsigned i = 0; i < Level->m_actors.size(); ++i)
            if (CArmor* armour = dynamic_cast<CArmor*>(Level->m_actors[i]))
                found = armour;
        return found;
    }
};

TEST_F(LabLevel, KeepsItsPlaceAndTitleWithFilesMusicAndBankOfItsOwn)
{
    EXPECT_STREQ(Game::GetLevelName(LAB), L"lab_01");
    EXPECT_STREQ(Game::GetLevelMenuTitle(LAB), L"The Lab");
    EXPECT_TRUE(Game::IsLevelSelectable(LAB));
    Game::m_nextLevelId = LAB;
    Game::EnterNextLevel();
    EXPECT_STREQ(Game::m_curLevelLayerFile.c_str(), "data/level/lab_01/actors.bin");
    EXPECT_STREQ(Game::m_curLevelBG_Sound.c_str(), "m_lab");
    EXPECT_STREQ(Game::m_curLevel_SoundBank.c_str(), "lab_01");
    EXPECT_EQ(Game::m_curLevelType, LEVEL_TYPE_NORMAL);
    Game::ExitCurLevel();
}

TEST_F(LabLevel, TheHeroWalkingRightEndsTheLevelIntoTheLabCorridors)
{
    ASSERT_TRUE(playPastTheTutorial(LAB));
    ASSERT_EQ(Level->m_mainPlayers.size(), 1u);
    EXPECT_TRUE(Level->m_effects->HasEffect(CEffect::TQ_EFFECT_BOMB)) << "the burst its bottles break with";
    int ends = 0;
    for (unsigned i = 0; i < Level->m_triggers.size(); ++i)
        ends += dynamic_cast<const CTriggerLevelEnd*>(Level->m_triggers[i]) ? 1 : 0;
    EXPECT_EQ(ends, 1);

    // The whip opens the storm hall's door that holds him back.
    const unsigned char right = rawKey(GAME_KEY_RIGHT);
    const unsigned char whip = rawKey(GAME_KEY_WHIP);
    Keys->PressKey(right);
    int frames = 0;
    int whipped = 0;
    for (; frames < 2500 && Level->m_endAnimType == -1; ++frames) {
        const bool atTheDoor = hero()->m_pos.X > DOOR_LEFT - 80.0f && hero()->m_pos.X < DOOR_LEFT;
        if (atTheDoor && whipped < 3) {
            Keys->PressKey(whip);
            ++whipped;
        } else {
            Keys->ReleaseKey(whip);
        }
        frame();
    }
    Keys->ReleaseKey(right);
    Keys->ReleaseKey(whip);
    EXPECT_NE(Level->m_endAnimType, -1) << "the level never ended; the hero stopped at " << hero()->m_pos.X;
    EXPECT_EQ(Game::m_nextLevelId, LAB_CORRIDORS);
    EXPECT_FALSE(IsResourceError());
}

TEST_F(LabLevel, TheStormHallHasEveryMechanismItsCloudsAndItsLightning)
{
    ASSERT_TRUE(playPastTheTutorial(LAB));
    ASSERT_NE(hero(), nullptr);
    std::multiset<int> classes;
    for (unsigned i = 0; i < Level->m_actors.size(); ++i)
        classes.insert(Level->m_actors[i]->m_classId);
    // The lab's hero, organs, brain, ball, windows and monkeys; then the
    // hall's two belts (a running one and a stopped stair), two seesaws and
    // two roof platforms, one of each other mechanism, and the hero's suit.
    EXPECT_EQ(classes, (std::multiset<int>{1, 60, 60, 75, 76, 77, 77, 83, 93, 54, 66, 67, 74, 74, 81, 82, 84, 84,
                                           88, 89, 90, 101, 102, 102, 112}));
    ASSERT_EQ(Level->m_triggers.size(), 3u);
    EXPECT_EQ(Game::m_curLevelBackGroundType, 3);
    EXPECT_NE(Level->m_lightning, nullptr);
    ASSERT_NE(Level->m_foreground, nullptr);
    EXPECT_EQ(Level->m_foreground->m_arrayForegrounds.size(), 2u) << "the clouds and the overlay";

    // The roof platform switched off never comes into play.
    int removedPlatforms = 0;
    for (unsigned i = 0; i < Level->m_actors.size(); ++i)
        if (Level->m_actors[i]->m_classId == 102 && Level->m_actors[i]->m_bRemoved)
            ++removedPlatforms;
    EXPECT_EQ(removedPlatforms, 1);
    for (int i = 0; i < 50; ++i)
        frame();
    EXPECT_FALSE(IsResourceError());
    EXPECT_FALSE(hero()->IsDead());
}

TEST_F(LabLevel, TheFanKnocksTheSuitOffAndTheBareHeroPutsItBackOnComingDownOntoIt)
{
    ASSERT_TRUE(playPastTheTutorial(LAB));
    CWorm* bare = worm();
    ASSERT_NE(bare, nullptr);
    EXPECT_FALSE(bare->m_bBare);
    CArmor* armour = suit();
    ASSERT_NE(armour, nullptr);
    EXPECT_EQ(armour->m_classId, 54);
    EXPECT_EQ(armour->m_attachActorId, 0) << "the suit the hero starts in";
    EXPECT_EQ(armour->m_bAttached, 1);
    EXPECT_TRUE(armour->IsDead()) << "worn, out of play";

    // Its sprite: the lying suit first, its box ending where its body does.
    ASSERT_NE(armour->m_pSprite, nullptr);
    EXPECT_GE(armour->m_pSprite->GetNumberOfAnims(), 1);
    for (int anim = 0; anim < armour->m_pSprite->GetNumberOfAnims(); ++anim) {
        armour->SetAnimation(anim, 1, true);
        const vuz::core::rect<int> box = armour->GetActorColBox();
        EXPECT_EQ(box.LowerRightCorner.Y, 8) << anim;
        EXPECT_GT(box.getWidth(), 40) << "wider than the hero's box, to land on";
    }

    // Walking into the fan from before it, the hero loses the suit, which
    // comes into play there, and is thrown right.
    moveTheHeroTo(FAN_X - 300.0f, FLOOR_Y - 20.0f);
    const unsigned char right = rawKey(GAME_KEY_RIGHT);
    Keys->PressKey(right);
    int frames = 0;
    for (; frames < 200 && bare->GetCurrentState() != CWormStateSpin::GetSingletonPtr(); ++frames)
        frame();
    Keys->ReleaseKey(right);
    ASSERT_EQ(bare->GetCurrentState(), CWormStateSpin::GetSingletonPtr()) << "never caught, at " << bare->m_pos.X;
    EXPECT_TRUE(bare->m_bBare);
    EXPECT_FALSE(armour->IsDead());
    EXPECT_TRUE(armour->m_bActive);
    EXPECT_NEAR(armour->m_pos.X, FAN_X, 10.0f) << "dropped at the fan";

    // It falls to the floor, the fan's wind carries it a little right, and
    // it lies still there, playing its animations in turn.
    int anims = 0;
    int last = -1;
    for (int i = 0; i < 300; ++i) {
        frame();
        if (armour->m_curAnim != last) {
            last = armour->m_curAnim;
            ++anims;
        }
    }
    EXPECT_TRUE(armour->m_bActive);
    EXPECT_FALSE(armour->IsDead());
    EXPECT_NEAR(armour->m_pos.Y, FLOOR_Y - 8.0f, 1.0f);
    EXPECT_GT(armour->m_pos.X, FAN_X);
    EXPECT_LT(armour->m_pos.X, bare->m_pos.X) << "behind the thrown hero";
    EXPECT_GE(anims, 2) << "lying, then one drawn at random";
    EXPECT_TRUE(bare->m_bBare);

    // Dropped from above it, the bare hero comes down into it and puts it
    // on; the level takes the worn suit out of play.
    const float suitX = armour->m_pos.X;
    bare->SetFlag(HERO_FLAG_FALL);
    bare->m_bCanStand = false;
    bare->ChangeState(CWormStateJump::GetSingletonPtr());
    bare->SetPosition(suitX + 10.0f, 400.0f, 0.0f);
    for (int i = 0; i < 60 && bare->m_bBare; ++i)
        frame();
    EXPECT_FALSE(bare->m_bBare);
    EXPECT_TRUE(armour->IsDead());
    frame();
    EXPECT_FALSE(armour->m_bActive);
    EXPECT_NEAR(bare->m_pos.X, suitX, 1.0f) << "where the suit lay";
    EXPECT_FALSE(IsResourceError());
}

} // namespace
