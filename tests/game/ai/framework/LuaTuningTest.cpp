/*
 * Checks that tuning values read from Lua functions arrive as the C++ type asked for and that the
 * reads leave the Lua stack balanced. The fixture puts a fresh state with a small script into the
 * global L, which the readers use without being handed a state. On top of that come the hit-point
 * maximums, where a kind's entry is multiplied by a factor from the difficulty or the level, and
 * the values a class reads once and shares. The last test loads the game's own script and checks
 * that its factors and hit points are positive.
 */
#include "ai/framework/LuaTuning.h"

#include "common/runtime/LuaScript.h"

#include "game/ai/framework/ActorTestSupport.h"
#include "game/lua/LuaTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

using testing::AllOf;
using testing::HasSubstr;

namespace {

// reads is a Lua global that counted() raises on each call, so the value it returns tells how
// often the function has run.
const char* const kTuning = R"(
function tuning()
    return {
        TWO_NINE = 2.9, MINUS = -2.9, TEXT = "12", WORD = "abc", FLAG = true,
        HUGE = 1e12, SUB = { SPEED = 7.5 },
    }
end
function not_a_table() return 5 end
function nothing() end
reads = 0
function counted() reads = reads + 1; return { N = reads } end
function broken() error('tuning broke', 0) end

function actor_maxhp() return { DOG = 25, RAVEN = 30, HALF = 10.5 } end
function maxhp_reduce_percent() return { easy = 0.5, normal = 1.0, hard = 2.0, original = 3.0 } end
)";

// The game's Lua state, with the test's script.
class LuaTuning : public testing::Test
{
protected:
    void SetUp() override
    {
        // The threadsafe style starts the test program anew for a death test, and the child runs
        // the test from its top, SetUp included, so the script is loaded there too.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        L = luaL_newstate();
        luaL_openlibs(L);
        lua_tinker::dostring(L, kTuning);
    }

    void TearDown() override
    {
        lua_close(L);
        L = nullptr;
        // The once-per-class test sets this global to true; left so, it would force later tests to
        // read class values again.
        g_bForceRefreshLua = false;
    }
};

TEST_F(LuaTuning, ValuesConvertLikeTheTargetAndWhatIsMissingReadsAsZero)
{
    // Int reads drop the fraction toward zero (2.9 gives 2, -2.9 gives -2), "12" counts as its
    // number, and 1e12, too big for an int, is held at INT_MAX while the float keeps it. The word,
    // the boolean, the sub-table and the absent key read as 0, as does a function that returns no
    // table.
    const struct
    {
        const char* key;
        const char* function;
        int asInt;
        float asFloat;
    } cases[] = {
        {"TWO_NINE", "tuning", 2, 2.9f},
        {"MINUS", "tuning", -2, -2.9f},
        {"TEXT", "tuning", 12, 12.0f},
        {"WORD", "tuning", 0, 0.0f},
        {"FLAG", "tuning", 0, 0.0f},
        {"SUB", "tuning", 0, 0.0f},
        {"MISSING", "tuning", 0, 0.0f},
        {"HUGE", "tuning", INT_MAX, 1e12f},
        {"TWO_NINE", "not_a_table", 0, 0.0f},
        {"TWO_NINE", "nothing", 0, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(getConfigValue<int>(c.key, c.function), c.asInt) << c.key << " of " << c.function;
        EXPECT_FLOAT_EQ(getConfigValue<float>(c.key, c.function), c.asFloat) << c.key << " of " << c.function;
    }
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaTuning, ASubTableIsReadThroughItsHandle)
{
    {
        // The handles hold slots on the Lua stack, so they live in an inner block and are gone
        // before the stack is counted.
        lua_tinker::table sub = getConfigValue<lua_tinker::table>("SUB", "tuning");
        EXPECT_FLOAT_EQ(sub.get<float>("SPEED"), 7.5f);
        lua_tinker::table none = getConfigValue<lua_tinker::table>("MISSING", "tuning");
        EXPECT_FALSE(none.is_valid());
        EXPECT_EQ(none.get<int>("SPEED"), 0);
        lua_tinker::table fromNoTable = getConfigValue<lua_tinker::table>("SUB", "not_a_table");
        EXPECT_EQ(fromNoTable.get<int>("SPEED"), 0);
    }
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaTuning, EveryReadRunsTheFunctionAndLeavesTheStackAsItWas)
{
    EXPECT_EQ(getConfigValue<int>("N", "counted"), 1);
    EXPECT_EQ(getConfigValue<int>("N", "counted"), 2);

    // The string takes slot 1: a read that popped too much would remove it, and one that popped
    // too little would leave the top above 1.
    lua_pushstring(L, "held by the caller");
    for (int i = 0; i < 5000; ++i) {
        getConfigValue<int>("TWO_NINE", "tuning");
        getConfigValue<float>("MISSING", "not_a_table");
        // The temporary table dies at the end of this statement and gives its slot back.
        getConfigValue<lua_tinker::table>("SUB", "tuning").get<float>("SPEED");
    }
    ASSERT_EQ(lua_gettop(L), 1);
    EXPECT_STREQ(lua_tostring(L, 1), "held by the caller");
}

TEST_F(LuaTuning, AMissingFunctionOrAnErrorInItStops)
{
    // The matcher sees only the child's stderr, so stdout is sent there first; otherwise text
    // printed to it would go unmatched.
    EXPECT_DEATH(
        {
            test::stdoutToStderr();
            getConfigValue<int>("KEY", "nowhere_params");
        },
        AllOf(HasSubstr("lua_tinker::call() attempt to call global `nowhere_params' (not a function)"),
              HasSubstr(test::kLuaFatal)));
    EXPECT_DEATH(
        {
            test::stdoutToStderr();
            getConfigValue<float>("KEY", "broken");
        },
        AllOf(HasSubstr("tuning broke"), HasSubstr(test::kLuaFatal)));
}

// ---- maximum hit points ---------------------------------------------------------

struct MaxHPCase
{
    const char* what;
    int difficulty;
    float levelFactor;
    const char* key;
    int expected;
};

// Names each case by what it shows.
std::ostream& operator<<(std::ostream& os, const MaxHPCase& c)
{
    return os << c.what;
}

class MaxHP : public LuaTuning, public testing::WithParamInterface<MaxHPCase>
{
};

TEST_P(MaxHP, IsTheKindsEntryTimesTheDifficultysFactor)
{
    const MaxHPCase& c = GetParam();
    test::FakeLevel level;
    level.Difficulty = c.difficulty;
    level.Factor = c.levelFactor;
    EXPECT_EQ(GetMaxHPFromLua<int>(c.key), c.expected) << c.what;
}

// The product is cut to an int: 25 x 0.5 = 12.5 gives 12. A level factor of 0 leaves the script's
// table in charge, while 0.2 replaces even hard's 2.0, so 25 x 0.2 = 5 and not 50.
INSTANTIATE_TEST_SUITE_P(
    Table, MaxHP,
    testing::Values(MaxHPCase{"25 x 0.5 truncated", 0, 0.0f, "DOG", 12}, MaxHPCase{"30 x 0.5", 0, 0.0f, "RAVEN", 15},
                    MaxHPCase{"normal", 1, 0.0f, "DOG", 25}, MaxHPCase{"hard", 2, 0.0f, "DOG", 50},
                    MaxHPCase{"original", 3, 0.0f, "DOG", 75},
                    MaxHPCase{"a difficulty outside the four reads easy", 7, 0.0f, "DOG", 12},
                    MaxHPCase{"a negative difficulty reads easy", -1, 0.0f, "RAVEN", 15},
                    MaxHPCase{"the level's own factor replaces the table", 2, 0.2f, "DOG", 5},
                    MaxHPCase{"a kind without an entry", 1, 0.0f, "NOBODY", 0}));

TEST_F(LuaTuning, FloatMaximumsKeepTheFractionAndNoLevelReadsEasy)
{
    IActorLevel::SetCurrent(nullptr);
    EXPECT_FLOAT_EQ(GetMaxHPFromLua<float>("HALF"), 5.25f);
    EXPECT_EQ(GetMaxHPFromLua<int>("HALF"), 5) << "the int entry of 10.5 is 10";
}

// ---- once per class -------------------------------------------------------------

// A class that reads its speed once per run and its hit points per object.
class TunedActor : public test::TaggedActor
{
public:
    // Called from the constructor, the virtual call runs this class's own RefreshLua, never one of
    // a class derived from it.
    TunedActor() { RefreshLua(); }

    void RefreshLua() override
    {
        m_maxHP = GetMaxHPFromLua<int>("DOG");
        SetHP(m_maxHP);
        // One flag serves all objects of the class, so the lambda's read is skipped for later
        // objects, while the hit points above are set for each.
        static bool s_loaded = false;
        ReadClassTuning(s_loaded, [] { s_speed = getConfigValue<int>("SPEED", "dog_params"); });
    }

    static int s_speed;
};

int TunedActor::s_speed = 0;

TEST_F(LuaTuning, ALaterObjectOfAClassReadsOnlyItsHitPoints)
{
    test::FakeLevel level;
    lua_tinker::dostring(L, "function dog_params() return { SPEED = 120 } end");
    TunedActor first;
    EXPECT_EQ(TunedActor::s_speed, 120);
    EXPECT_EQ(first.GetHP(), 12);

    lua_tinker::dostring(L, "function dog_params() return { SPEED = 999 } end\n"
                            "function actor_maxhp() return { DOG = 40 } end");
    TunedActor second;
    EXPECT_EQ(TunedActor::s_speed, 120) << "class values are read once per run";
    // The hit points follow the changed script: 40 x 0.5 = 20.
    EXPECT_EQ(second.GetHP(), 20);

    // The force flag overrides the class's loaded flag, so the 999 that the second object passed
    // over is read now.
    g_bForceRefreshLua = true;
    TunedActor forced;
    EXPECT_EQ(TunedActor::s_speed, 999);
}

// ---- the game's own script ---------------------------------------------------------

TEST(GameTuningScript, GivesEveryDifficultyAFactorAndTheKindsTheirHitPoints)
{
    L = luaL_newstate();
    luaL_openlibs(L);
    lua_tinker::dofile(L, GAME_DATA_DIR "/game_config.lua");
    for (const char* difficulty : {"easy", "normal", "hard", "original"})
        EXPECT_GT(getConfigValue<float>(difficulty, "maxhp_reduce_percent"), 0.0f) << difficulty;

    // Every entry of the hit-point table is a positive number.
    {
        // The handle's block ends before lua_close, because the handle must give back its slot
        // while the state still exists.
        lua_tinker::table maxHP = lua_tinker::call<lua_tinker::table>(L, "actor_maxhp");
        EXPECT_TRUE(maxHP.is_valid());
        // A nil key starts the walk. lua_next swaps the key for the next pair and pushes nothing
        // at the end, so the stack is level again after the loop.
        lua_pushnil(L);
        while (maxHP.is_valid() && lua_next(L, maxHP.m_obj->stackIndex)) {
            EXPECT_EQ(lua_type(L, -2), LUA_TSTRING);
            EXPECT_GT(lua_tonumber(L, -1), 0.0) << lua_tostring(L, -2);
            // Pops the value but keeps the key, which lua_next needs to find the following entry.
            lua_pop(L, 1);
        }
    }
    lua_close(L);
    L = nullptr;
}

} // namespace
