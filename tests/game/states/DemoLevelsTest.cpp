// The demo levels after the ending in the generated level table: the level
// of the junkyard's objects, whose view the hanging refrigerator holds. Each
// is found by name, entered from the table
// and loaded by the level's own loading steps from the generated files.

#include "states/GSLevel.h"

#include "ai/framework/LuaTuning.h"
#include "ai/framework/triggers/CTrigger.h"
#include "ai/framework/triggers/CTriggerCameraLock.h"
#include "ai/hero/CWorm.h"
#include "ai/hero/states/CWormStateJump.h"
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
#include "states/Game.h"
#include "states/UInterface.h"

#include "game/states/GeneratedLevelsFixture.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <memory>
#include <set>
#include <string>

namespace {

const wchar_t* const DEMO_JUNKYARD = L"demo_junkyard";
const wchar_t* const DEMO_JUNKYARD_OBJECTS = L"demo_junkyard_objects";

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
    } cases[] = {// Past the language table's titles: its own title from the level table.
                 {DEMO_JUNKYARD, "data/level/demo_junkyard/", L"Beware of the Dog", LEVEL_TYPE_NORMAL, 4000, 1000},
                 {DEMO_JUNKYARD_OBJECTS, "data/level/demo_junkyard_objects/", L"Junk in Motion", LEVEL_TYPE_NORMAL,
                  6000, 1000}};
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

TEST_F(DemoLevels, TheJunkyardObjectsLevelHoldsTheViewByTheRefrigeratorAndPlaysFromTheStart)
{
    ASSERT_TRUE(play(DEMO_JUNKYARD_OBJECTS));
    ASSERT_NE(hero(), nullptr);
    std::multiset<int> classes;
    for (unsigned i = 0; i < Level->m_actors.size(); ++i)
        classes.insert(Level->m_actors[i]->m_classId);
    // The hero, three balloons, the belt, two wheels, the refrigerator and
    // the cow.
    EXPECT_EQ(classes, (std::multiset<int>{1, 27, 32, 32, 32, 39, 39, 45, 46}));

    // The camera locker holds the view's right edge by the refrigerator.
    ASSERT_EQ(Level->m_triggers.size(), 2u);
    const CTriggerCameraLock* locker = dynamic_cast<const CTriggerCameraLock*>(Level->m_triggers[0]);
    ASSERT_NE(locker, nullptr);
    EXPECT_EQ(locker->m_id, 2);
    EXPECT_EQ(locker->GetLockType(), LOCK_CAMERA_LOCKER);
    EXPECT_EQ(locker->GetLockDirection(), LOCK_CAMERA_RIGHT);
    EXPECT_EQ(Level->m_triggers[1]->m_tag, TQ_MESSAGE_TAG_LEVEL_END);
    int bound = 0;
    for (unsigned i = 0; i < Level->m_actors.size(); ++i) {
        const CActor* actor = Level->m_actors[i];
        if (actor->m_bandTriggers.size() == 0)
            continue;
        ++bound;
        EXPECT_EQ(actor->m_classId, 45) << "only the refrigerator is bound to a trigger";
        ASSERT_EQ(actor->m_bandTriggers.size(), 1u);
        EXPECT_EQ(actor->m_bandTriggers[0], Level->m_triggers[0]);
    }
    EXPECT_EQ(bound, 1);

    for (int i = 0; i < 50; ++i)
        frame();
    EXPECT_FALSE(IsResourceError());
    EXPECT_FALSE(hero()->IsDead());
}

} // namespace
