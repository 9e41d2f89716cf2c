/*
 * Calls Lua functions by a path such as "outer.inner:get" and checks the results, the stack and
 * the reports of failed calls. A script run in SetUp builds the nested tables that every path
 * walks through. Successful calls must leave the stack as they found it, apart from a table
 * result, which stays while its handle lives. Failing calls end the program, so they run as death
 * tests.
 */
#include "lua/LuaTinkerExt.h"

#include "game/lua/LuaTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using testing::AllOf;
using testing::HasSubstr;

namespace {

const char* const kScript = R"(
outer = { inner = { value = 41 }, number = 5 }
function outer.inner.get(self)
    if self == nil then return -1 end
    return self.value + 1
end
function outer.inner.make() return { made = 9 } end
function outer.inner.fail() error('inner broke', 0) end
function plain() return 7 end
)";

class LuaPathCall : public testing::Test
{
protected:
    void SetUp() override
    {
        // In this style the child process starts the test program afresh and runs the one test
        // again up to its death statement, so SetUp also runs in the child.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        L = luaL_newstate();
        luaL_openlibs(L);
        lua_tinker::dostring(L, kScript);
    }

    void TearDown() override { lua_close(L); }

    lua_State* L = nullptr;
};

TEST_F(LuaPathCall, AColonPassesTheLastTableAndADotPassesNothing)
{
    // With the colon, inner arrives as self and 41 + 1 gives 42; with the dot, self is nil and the
    // function returns -1.
    EXPECT_EQ(lua_tinker_ext::call<int>(L, "outer.inner:get"), 42);
    EXPECT_EQ(lua_tinker_ext::call<int>(L, "outer.inner.get"), -1);
    EXPECT_EQ(lua_tinker_ext::call<int>(L, "plain"), 7);
    EXPECT_EQ(lua_gettop(L), 0);

    // A table result stays on the stack for as long as its handle.
    {
        lua_tinker::table made = lua_tinker_ext::call<lua_tinker::table>(L, "outer.inner.make");
        EXPECT_EQ(made.get<int>("made"), 9);
        EXPECT_EQ(lua_gettop(L), 1);
    }
    EXPECT_EQ(lua_gettop(L), 0);

    // Calls below values the caller holds leave them where they are.
    lua_pushinteger(L, 123);
    // A single slot left behind per call would raise the top from 1 to 5001.
    for (int i = 0; i < 5000; ++i)
        lua_tinker_ext::call<int>(L, i % 2 ? "outer.inner:get" : "plain");
    ASSERT_EQ(lua_gettop(L), 1);
    EXPECT_EQ(lua_tointeger(L, 1), 123);
}

TEST_F(LuaPathCall, MissingTablesAndFunctionsAndErrorsStop)
{
    // A path without a dot or colon is reported under lua_tinker::call, the others under
    // lua_tinker_ext::call.
    const struct
    {
        const char* path;
        const char* report;
    } cases[] = {
        {"outer.none.get", "lua_tinker_ext::call() attempt to call `outer.none.get' (table not found)"},
        {"nowhere.get", "lua_tinker_ext::call() attempt to call `nowhere.get' (table not found)"},
        {"outer.number.get", "lua_tinker_ext::call() attempt to call `outer.number.get' (table not found)"},
        {"outer.inner:none", "lua_tinker_ext::call() attempt to call `outer.inner:none' (not a function)"},
        {"outer.inner.value", "lua_tinker_ext::call() attempt to call `outer.inner.value' (not a function)"},
        {"nowhere", "lua_tinker::call() attempt to call global `nowhere' (not a function)"},
        {"outer.inner.fail", "inner broke"},
    };
    for (const auto& c : cases) {
        EXPECT_DEATH(
            {
                test::stdoutToStderr();
                lua_tinker_ext::call<int>(L, c.path);
            },
            AllOf(HasSubstr(c.report), HasSubstr(test::kLuaFatal)))
            << c.path;
    }
}

} // namespace
