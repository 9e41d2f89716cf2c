// The demo levels after the ending in the generated level table: the bare
// hero's level, whose suit lies on its floor, the falling level, down whose
// shaft the hero is steered to its end, the level of mechanisms under a
// thunderstorm. Each is found by name, entered from the table and loaded by
// the level's own loading steps from the generated files.

#include "states/GSLevel.h"

#include "ai/framework/Lightning.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/triggers/CTrigger.h"
#include "ai/framework/triggers/CTriggerCameraLock.h"
#include "ai/hero/CArmor.h"
#include "ai/hero/CWorm.h"
#include "ai/hero/states/CQelFallStateFly.h"
#include "ai/hero/states/CWormStateJump.h"
#include "ai/hero/states/CWormStateExit.h"
#include "common/base/SafeDelete.h"
#include "common/draw2d/ASprite.h"
#include "common/draw2d/FadeInOut.h"
#include "common/input/InputManager.h"
#include "common/input/Keyboard.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"
#include "common/text/LangMgr.h"
#include "states/BonusManager.h"
#include "states/Game.h"
#include "states/UInterface.h"
#include "states/scenery/CForegroundAnimManager.h"

#include "game/states/GeneratedLevelsFixture.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <memory>
#include <set>
#include <string>

namespace {

const wchar_t* const DEMO_BARE = L"demo_bare";
const wchar_t* const DEMO_FALL = L"demo_fall";
const wchar_t* const DEMO_MECHANISMS = L"demo_mechanisms";

// The generated level table; the demo levels are found by name.
class DemoLevels : public test::GeneratedLevels
{
protected:
    // The level of that name played as GeneratedLevels::play; false when it
    // is not in the table.
    bool play(const wchar_t* name)
    {
        const int index = Game::GetLevelIdxByName(name);
        return index >= 0 && GeneratedLevels::play(index);
    }

    CWorm* hero() const
    {
        return Level->m_mainPlayers.size() == 1 ? dynamic_cast<CWorm*>(Level->m_mainPlayers[0]) : nullptr;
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

TEST_F(DemoLevels, TheTableHasThemAfterTheEndingWithTheirMenuTitles)
{
    const struct
    {
        const wchar_t* name;
        const char* folder;
        const wchar_t* title;
        LEVEL_TYPE type;
        int right;
        int bottom;
    } cases[] = {{DEMO_BARE, "data/level/demo_bare/", L"The Lost Suit", LEVEL_TYPE_NORMAL, 2400, 1000},
                 {DEMO_FALL, "data/level/demo_fall/", L"The Deep Shaft", LEVEL_TYPE_FALLING, 1800, 4200},
                 {DEMO_MECHANISMS, "data/level/demo_mechanisms/", L"The Storm Lab", LEVEL_TYPE_NORMAL, 4800, 1000}};
    // Index 0 is the fight after a lost race, a sub-level; the first level
    // follows it.
    EXPECT_STREQ(Game::GetLevelName(0), L"mindrook");
    EXPECT_FALSE(Game::IsLevelSelectable(0));
    EXPECT_STREQ(Game::GetLevelName(1), L"newScrapvale");
    EXPECT_EQ(Game::GetMainLevelIdByLevel(1), 0) << "the first main level";
    const int ending = Game::GetLevelIdxByName(L"end");
    ASSERT_GE(ending, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.name));
        const int index = Game::GetLevelIdxByName(c.name);
        ASSERT_GT(index, ending) << "no level of the game's own runs into a demo level";
        EXPECT_STREQ(Game::GetLevelMenuTitle(index), c.title);
        EXPECT_TRUE(Game::IsLevelSelectable(index)) << "a main level of its own";
        Game::m_nextLevelId = index;
        Game::EnterNextLevel();
        EXPECT_EQ(Game::m_curLevelType, c.type);
        EXPECT_EQ(Game::m_curLevelRightFringe, c.right);
        EXPECT_EQ(Game::m_curLevelBottomFringe, c.bottom);
        const std::string folder = c.folder;
        EXPECT_EQ(std::string(Game::m_curLevelLayerFile.c_str()), folder + "actors.bin");
        EXPECT_EQ(std::string(Game::m_curLevelPhyFile.c_str()), folder + "physics.bin");
        EXPECT_EQ(std::string(Game::m_curLevelTriggersFile.c_str()), folder + "triggers.xml");
        EXPECT_EQ(std::string(Game::m_curLevelSceneNodeFile.c_str()), folder + "background.bin");
        Game::ExitCurLevel();
    }
}

TEST_F(DemoLevels, TheBareHeroFindsHisSuitLyingFreeOnTheFloor)
{
    ASSERT_TRUE(play(DEMO_BARE));
    CWorm* worm = hero();
    ASSERT_NE(worm, nullptr);
    EXPECT_TRUE(worm->m_bBare);
    CArmor* armour = suit();
    ASSERT_NE(armour, nullptr);
    EXPECT_EQ(armour->m_classId, 54);
    EXPECT_EQ(armour->m_attachActorId, -1);
    EXPECT_EQ(armour->m_bAttached, 0);
    ASSERT_EQ(Level->m_triggers.size(), 1u);
    EXPECT_EQ(Level->m_triggers[0]->m_tag, TQ_MESSAGE_TAG_LEVEL_END);

    // Its sprite: the lying suit first, its box ending where its body does.
    ASSERT_NE(armour->m_pSprite, nullptr);
    EXPECT_GE(armour->m_pSprite->GetNumberOfAnims(), 1);
    for (int anim = 0; anim < armour->m_pSprite->GetNumberOfAnims(); ++anim) {
        armour->SetAnimation(anim, 1, true);
        const vuz::core::rect<int> box = armour->GetActorColBox();
        EXPECT_EQ(box.LowerRightCorner.Y, 8) << anim;
        EXPECT_GT(box.getWidth(), 40) << "wider than the hero's box, to land on";
    }

    // In view from the start, it comes into play and lies still on the
    // floor, playing its animations in turn.
    int anims = 0;
    int last = -1;
    for (int i = 0; i < 300; ++i) {
        frame();
        if (armour->m_bActive && armour->m_curAnim != last) {
            last = armour->m_curAnim;
            ++anims;
        }
    }
    EXPECT_TRUE(armour->m_bActive);
    EXPECT_FALSE(armour->IsDead());
    EXPECT_NEAR(armour->m_pos.Y, 592.0f, 1.0f);
    EXPECT_FLOAT_EQ(armour->m_pos.X, 900.0f);
    EXPECT_GE(anims, 2) << "lying, then one drawn at random";

    // Dropped from above it, the bare hero comes down into it and puts it
    // on; the level takes the worn suit out of play.
    worm->SetFlag(HERO_FLAG_FALL);
    worm->m_bCanStand = false;
    worm->ChangeState(CWormStateJump::GetSingletonPtr());
    worm->SetPosition(910.0f, 400.0f, 0.0f);
    for (int i = 0; i < 60 && worm->m_bBare; ++i)
        frame();
    EXPECT_FALSE(worm->m_bBare);
    EXPECT_TRUE(armour->IsDead());
    frame();
    EXPECT_FALSE(armour->m_bActive);
    EXPECT_NEAR(worm->m_pos.X, 900.0f, 1.0f) << "where the suit lay";
    EXPECT_FALSE(IsResourceError());
}

TEST_F(DemoLevels, TheFallingHeroIsSteeredDownTheShaftToItsEnd)
{
    ASSERT_TRUE(play(DEMO_FALL));
    CWorm* worm = hero();
    ASSERT_NE(worm, nullptr);
    EXPECT_FALSE(worm->m_bBare);
    frame();
    EXPECT_EQ(worm->GetCurrentState(), CQelFallStateFly::GetSingletonPtr());
    EXPECT_EQ(Level->m_bonusManager->GetBonusCount(), 2u);

    // Left alone, the hero floats where it is.
    const float startY = worm->m_pos.Y;
    for (int i = 0; i < 20; ++i)
        frame();
    EXPECT_FLOAT_EQ(worm->m_pos.Y, startY);

    // Held down, it goes down the shaft at 500 px/s, within the camera's
    // height, and the level's end takes it out.
    unsigned char down = 0;
    for (const KeyListEntry& entry : KEY_LIST)
        if (entry.mask == GAME_KEY_DOWN)
            down = entry.rawCode;
    Keys->PressKey(down);
    int frames = 0;
    for (; frames < 600 && worm->GetCurrentState() != CWormStateExit::GetSingletonPtr(); ++frames) {
        frame();
        const vuz::core::rectf view = Level->GetCameraRect();
        EXPECT_LE(worm->m_pos.Y, view.LowerRightCorner.Y + 500.0f * test::GENERATED_LEVEL_FRAME_MS / 1000.0f) << "frame " << frames;
        ASSERT_FALSE(worm->IsDead()) << "frame " << frames;
    }
    ASSERT_EQ(worm->GetCurrentState(), CWormStateExit::GetSingletonPtr())
        << "never reached the end; stopped at " << worm->m_pos.X << ", " << worm->m_pos.Y;
    EXPECT_GT(worm->m_pos.Y, 3700.0f - 100.0f);
    EXPECT_GT(frames * test::GENERATED_LEVEL_FRAME_MS, (3700u - 400u) * 1000u / 500u) << "no faster than the steering";
    EXPECT_EQ(Level->m_endAnimType, 1) << "the level is ending";
    Keys->ReleaseKey(down);
}

TEST_F(DemoLevels, TheStormLabHasEveryMechanismItsCloudsAndItsLightning)
{
    ASSERT_TRUE(play(DEMO_MECHANISMS));
    ASSERT_NE(hero(), nullptr);
    std::multiset<int> classes;
    for (unsigned i = 0; i < Level->m_actors.size(); ++i)
        classes.insert(Level->m_actors[i]->m_classId);
    // The hero, two belts (a running one and a stopped stair), two seesaws
    // and two roof platforms, and one of each other mechanism.
    EXPECT_EQ(classes, (std::multiset<int>{1, 66, 67, 74, 74, 81, 82, 84, 84, 88, 89, 90, 101, 102, 102, 112}));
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

} // namespace
