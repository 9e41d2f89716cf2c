#include "common/runtime/LuaScript.h"

#include "common/base/SafeDelete.h"
#include "common/runtime/Root.h"
#include "device/SVuzCreationParameters.h"
#include "device/VuzDevice.h"
#include "io/IFileSystem.h"
#include "lua/LuaTinker.h"

#include "DrivenClock.h"
#include "TempDir.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

namespace {

const char* const kTooLarge =
    "Assertion `((sz + 3) & ~0x3) < MAX_SCRIPT_BUFFER && \"Script is too large.\"' failed";
const char* const kNotFound = "Assertion `0 && \"Script not found.\"' failed";
const char* const kFalse = "Assertion `false' failed";

// A script of exactly `size` bytes whose last statement proves it ran whole.
std::string scriptOfSize(size_t size)
{
    const std::string tail = "\nreached_end = 42";
    std::string script = "-- " + std::string(size - 3 - tail.size(), 'p') + tail;
    return script;
}

// Scripts are read through a headless device's file system, from a
// temporary folder that is the working directory for the test.
class LuaScriptTest : public testing::Test
{
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ASSERT_NE(::getcwd(previousDirectory, sizeof previousDirectory), nullptr);
        ASSERT_EQ(::chdir(dir.root().c_str()), 0);
        test::useHeadlessSDL();
        vuz::SVuzCreationParameters parameters;
        parameters.driverType = vuz::video::EDT_NULL;
        device = vuz::createDeviceEx(parameters);
        ASSERT_NE(device, nullptr);
        Root::GetSingleton()->m_device = device;
    }

    void TearDown() override
    {
        ReleaseLua();
        SAFE_DELETE(Root::Instance());
        if (device)
            device->drop();
        SDL_Quit();
        ASSERT_EQ(::chdir(previousDirectory), 0);
    }

    void newState()
    {
        L = luaL_newstate();
        luaL_openlibs(L);
    }

    int globalInt(const char* name)
    {
        lua_getglobal(L, name);
        return lua_tinker::pop<int>(L);
    }

    std::string globalText(const char* name)
    {
        lua_getglobal(L, name);
        const char* text = lua_tinker::pop<const char*>(L);
        return text ? text : "<nil>";
    }

    void writeConfigs(const char* game, const char* level, const char* sound)
    {
        dir.write("data/game_config.lua", game);
        dir.write("data/level_config.lua", level);
        dir.write("data/sound_config.lua", sound);
    }

    test::TempDir dir;
    char previousDirectory[4096] = {};
    vuz::VuzDevice* device = nullptr;
};

TEST_F(LuaScriptTest, ScriptAtTheSizeLimitRunsWhole)
{
    newState();
    const std::string script = scriptOfSize(131068);
    ASSERT_EQ(script.size(), 131068u);
    dir.write("data/big.lua", script);
    EXPECT_TRUE(ExecuteLua(L, "data/big.lua"));
    EXPECT_EQ(globalInt("reached_end"), 42);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaScriptTest, ScriptBeyondTheLimitStops)
{
    newState();
    for (size_t size : {131069u, 131072u, 300000u}) {
        SCOPED_TRACE(size);
        dir.write("data/big.lua", scriptOfSize(size));
        EXPECT_DEATH(ExecuteLua(L, "data/big.lua"), AllOf(HasSubstr("data/big.lua: "), HasSubstr(kTooLarge)));
    }
}

TEST_F(LuaScriptTest, RefusedFilesStop)
{
    newState();
    dir.write("data/empty.lua", "");
    EXPECT_DEATH(ExecuteLua(L, "data/missing.lua"), AllOf(HasSubstr("data/missing.lua: "), HasSubstr(kNotFound)));
    EXPECT_DEATH(ExecuteLua(L, "data/empty.lua"), AllOf(HasSubstr("data/empty.lua: "), HasSubstr(kFalse)));
}

TEST_F(LuaScriptTest, NoDeviceStops)
{
    newState();
    dir.write("data/ok.lua", "x = 1");
    Root::GetSingleton()->m_device = nullptr;
    EXPECT_DEATH(ExecuteLua(L, "data/ok.lua"), HasSubstr(kFalse));
    Root::GetSingleton()->m_device = device;
}

// The report names the script before Lua's own message.
TEST_F(LuaScriptTest, ScriptErrorStopsNamingTheScript)
{
    struct Case {
        const char* file;
        const char* script;
        const char* report;
    };
    const Case cases[] = {
        {"data/bad.lua", "x = 1\nlocal t = nil\nprint(t.field)",
         "data/bad.lua: [string \"lua_tinker::dobuffer()\"]:3: attempt to index local 't' (a nil value)"},
        {"data/broken.lua", "x = = 1",
         "data/broken.lua: [string \"lua_tinker::dobuffer()\"]:1: unexpected symbol near '='"},
        {"data/thrown.lua", "error({})", "data/thrown.lua: (error value of type table)"},
        // Loops that never end stop the start instead of hanging it.
        {"data/runaway.lua", "while true do end",
         "data/runaway.lua: [string \"lua_tinker::dobuffer()\"]:1: ran past the limit of 100000000 instructions"},
        {"data/late.lua", "x = 1\nfunction spin() repeat until false end\nspin()",
         "data/late.lua: [string \"lua_tinker::dobuffer()\"]:2: ran past the limit"},
    };
    newState();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        dir.write(c.file, c.script);
        EXPECT_DEATH(
            {
                dup2(STDERR_FILENO, STDOUT_FILENO);
                ExecuteLua(L, c.file);
            },
            AllOf(HasSubstr(c.report), HasSubstr("Assertion `lua tinker error.' failed")));
    }
}

// The previous, longer script must not leak into the next one.
TEST_F(LuaScriptTest, BufferIsZeroedBeforeEachRead)
{
    newState();
    dir.write("data/long.lua", "long_one = 1 -- " + std::string(1000, 'z'));
    dir.write("data/short.lua", "short_one = 2");
    ASSERT_TRUE(ExecuteLua(L, "data/long.lua"));
    ASSERT_TRUE(ExecuteLua(L, "data/short.lua"));
    EXPECT_EQ(globalInt("short_one"), 2);
    for (int i = 13; i < 2000; ++i)
        ASSERT_EQ(g_scriptBuffer[i], 0) << i;
}

// Mounted archives come before loose files: the scripts go through the
// engine's file system, not straight to the disk.
TEST_F(LuaScriptTest, ScriptsComeFromMountedArchivesFirst)
{
    newState();
    dir.write("data/game_config.lua", "source = 'loose'");
    dir.write("update/data/game_config.lua", "source = 'archive'");
    ASSERT_TRUE(device->getFileSystem()->addFolderFileArchive("update/", false, false));
    EXPECT_TRUE(ExecuteLua(L, "data/game_config.lua"));
    EXPECT_EQ(globalText("source"), "archive");
}

TEST_F(LuaScriptTest, InitLuaRunsTheThreeScriptsInOrder)
{
    writeConfigs("order = 'game'", "order = order .. ',level'", "order = order .. ',sound' has_string = tostring(string ~= nil)");
    EXPECT_TRUE(InitLua());
    ASSERT_NE(L, nullptr);
    EXPECT_EQ(globalText("order"), "game,level,sound");
    EXPECT_EQ(globalText("has_string"), "true") << "standard libraries are open";

    EXPECT_TRUE(RefreshLua());
    EXPECT_EQ(globalText("order"), "game,level,sound");
    EXPECT_EQ(lua_gettop(L), 0);

    ReleaseLua();
    EXPECT_EQ(L, nullptr);
    ReleaseLua();
}

TEST_F(LuaScriptTest, RefreshStopsAtTheFirstFailingScript)
{
    newState();
    dir.write("data/game_config.lua", "io.stderr:write('game ran;')");
    dir.write("data/sound_config.lua", "io.stderr:write('sound ran;')");
    EXPECT_DEATH(RefreshLua(), AllOf(HasSubstr("game ran;"), HasSubstr(kNotFound), Not(HasSubstr("sound ran;"))));

    dir.write("data/level_config.lua", "error('level broke', 0)");
    EXPECT_DEATH(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            RefreshLua();
        },
        AllOf(HasSubstr("game ran;"), HasSubstr("level broke"), Not(HasSubstr("sound ran;"))));
}

TEST_F(LuaScriptTest, ParamsFromScriptFollowTheFormat)
{
    newState();
    dir.write("data/params.lua", "function params() return 7.9, 2.5, 'hello world', 255 end\n"
                                 "function two() return -3, 'ab' end\n"
                                 "function none() end");
    ASSERT_TRUE(ExecuteLua(L, "data/params.lua"));

    int number = 0;
    float fraction = 0;
    char text[SCRIPT_PARAM_TEXT_SIZE] = {};
    unsigned int hex = 0;
    EXPECT_EQ(GetParamsFromScript("params", "%d, %f; %s %x", &number, &fraction, text, &hex), 4);
    EXPECT_EQ(number, 7);
    EXPECT_EQ(fraction, 2.5f);
    EXPECT_STREQ(text, "hello world");
    EXPECT_EQ(hex, 255u);
    EXPECT_EQ(lua_gettop(L), 0);

    // A width bounds the copy; conversions beyond the results are not made.
    char small[4] = {'x', 'x', 'x', 'x'};
    int second = 99;
    EXPECT_EQ(GetParamsFromScript("params", "%x%f%3s%d", &hex, &fraction, small, &second), 4);
    EXPECT_STREQ(small, "hel");
    EXPECT_EQ(second, 255);
    second = 99;
    EXPECT_EQ(GetParamsFromScript("two", "%d%s%d", &number, text, &second), 2);
    EXPECT_EQ(number, -3);
    EXPECT_STREQ(text, "ab");
    EXPECT_EQ(second, 99);
    EXPECT_EQ(GetParamsFromScript("none", "%d", &second), 0);
    EXPECT_EQ(second, 99);
    EXPECT_EQ(lua_gettop(L), 0);

    EXPECT_DEATH(GetParamsFromScript("params", "%q", &number), HasSubstr("Assertion `0' failed"));
}

} // namespace
