/*
 * Runs small Lua scripts, written to a temporary folder, through the game's script layer and
 * checks what they leave behind. ExecuteLua, InitLua and RefreshLua load the files, while
 * GetParamsFromScript and CallForNumberIn call functions those files define. The tests share the
 * global state L, the script buffer, the resource error and the Root singleton, so a state must
 * exist before a script is run and has to be released before the next one is made. Once a script
 * has failed, its state refuses further work, which is why failing cases each start from a fresh
 * state.
 */
#include "common/runtime/LuaScript.h"

#include "common/base/SafeDelete.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "device/SVuzCreationParameters.h"
#include "device/VuzDevice.h"
#include "io/IFileSystem.h"
#include "lua/LuaTinker.h"

#include "DrivenClock.h"
#include "TempDir.h"

#include <SDL.h>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

namespace {

// The death test matches this part of the message that the C library's assert prints for a false
// condition.
const char* const kFalse = "Assertion `false' failed";

// A script of exactly `size` bytes whose last statement proves it ran whole.
std::string scriptOfSize(size_t size)
{
    // The tail is 17 bytes and the opening "-- " is 3, so size must be at least 20 or the unsigned
    // subtraction wraps. The newline in the tail ends the long comment, which lets the assignment
    // run. A script cut by a single byte would still run but set 4 instead of 42.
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
        // In this style the death test's child starts the test program again instead of carrying
        // on from a bare fork, so it goes through this SetUp itself.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // Kept for TearDown, since the working directory belongs to the whole process and later
        // tests would otherwise inherit the temporary one.
        ASSERT_NE(::getcwd(previousDirectory, sizeof previousDirectory), nullptr);
        ASSERT_EQ(::chdir(dir.root().c_str()), 0);
        test::useHeadlessSDL();
        vuz::SVuzCreationParameters parameters;
        parameters.driverType = vuz::video::EDT_NULL;
        device = vuz::createDeviceEx(parameters);
        ASSERT_NE(device, nullptr);
        // The script layer finds the device through Root, so this must be set before any script is
        // read.
        Root::GetSingleton()->m_device = device;
    }

    // Runs even when SetUp stopped at a failed assertion, hence the null check on the device. The
    // Lua state and Root go before the device that Root points to. The working directory is
    // restored while the temporary folder still exists, because the fixture's members are
    // destroyed only after this.
    void TearDown() override
    {
        ClearResourceError();
        ReleaseLua();
        SAFE_DELETE(Root::Instance());
        if (device)
            device->drop();
        SDL_Quit();
        ASSERT_EQ(::chdir(previousDirectory), 0);
    }

    // Overwrites the global L without releasing an earlier state, so a test that already has one
    // calls ReleaseLua first.
    void newState()
    {
        L = luaL_newstate();
        luaL_openlibs(L);
    }

    // A global that was never set reads as 0, which the tests use as proof that a script did not
    // run. The pop takes the value off again, so the stack is left as it was.
    int globalInt(const char* name)
    {
        lua_getglobal(L, name);
        return lua_tinker::pop<int>(L);
    }

    // The text belongs to Lua, so it is copied into a string of its own; a global that was never
    // set gives "<nil>".
    std::string globalText(const char* name)
    {
        lua_getglobal(L, name);
        const char* text = lua_tinker::pop<const char*>(L);
        return text ? text : "<nil>";
    }

    // Runs the script in a fresh state, with standard output watched: the
    // resource error it leaves, and whether it ran to its end.
    std::string refusal(const std::string& file, bool* ran = nullptr)
    {
        ReleaseLua();
        ClearResourceError();
        newState();
        // A failure is to be reported through the resource error alone, so anything printed during
        // the run fails the test.
        testing::internal::CaptureStdout();
        const bool result = ExecuteLua(L, file.c_str());
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << file;
        EXPECT_NE(result, IsResourceError()) << file << " fails exactly when it sets the resource error";
        if (ran)
            *ran = result;
        // The state is left in L on return, so callers can go on to look at its globals.
        return IsResourceError() ? GetResourceErrorMessage() : "<no resource error>";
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
    // The largest size accepted: one byte more, 131069, is refused in the next test.
    const std::string script = scriptOfSize(131068);
    ASSERT_EQ(script.size(), 131068u);
    dir.write("data/big.lua", script);
    EXPECT_TRUE(ExecuteLua(L, "data/big.lua"));
    EXPECT_EQ(globalInt("reached_end"), 42);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaScriptTest, ScriptBeyondTheLimitIsRefusedUnrun)
{
    // One byte over the limit, a little further, and far beyond it: none of them may be cut down
    // to fit and run in part.
    for (size_t size : {131069u, 131072u, 300000u}) {
        SCOPED_TRACE(size);
        dir.write("data/big.lua", scriptOfSize(size));
        EXPECT_EQ(refusal("data/big.lua"),
                  "data/big.lua: too large: " + std::to_string(size) + " bytes, more than the " +
                      std::to_string(MAX_SCRIPT_BUFFER - 4) + " a script may hold");
        // The assignment is the script's last statement, so 0 shows only that the end was not
        // reached; the exact message above shows it was refused for its size.
        EXPECT_EQ(globalInt("reached_end"), 0);
    }
}

TEST_F(LuaScriptTest, AMissingEmptyOrPrecompiledScriptIsRefusedUnrun)
{
    dir.write("data/empty.lua", "");
    EXPECT_EQ(refusal("data/missing.lua"), "data/missing.lua: missing");
    EXPECT_EQ(refusal("data/empty.lua"), "data/empty.lua: empty");

    // Lua's own compiler makes the chunk; it would run as it is.
    lua_State* compiler = luaL_newstate();
    // Loading compiles the text without running it and leaves the function on top of the stack,
    // where lua_dump expects it.
    ASSERT_EQ(luaL_loadstring(compiler, "reached_end = 42"), 0);
    std::string chunk;
    lua_dump(
        compiler,
        [](lua_State*, const void* bytes, size_t size, void* out) {
            // Lua may hand over the chunk in several pieces, so each is appended; returning 0
            // tells it to go on.
            static_cast<std::string*>(out)->append(static_cast<const char*>(bytes), size);
            return 0;
        },
        &chunk);
    lua_close(compiler);
    dir.write("data/compiled.lua", chunk);
    // Half a chunk still begins with the same bytes as the whole one, and it is refused with the
    // same message instead of a complaint about damaged data.
    dir.write("data/compiled_cut.lua", chunk.substr(0, chunk.size() / 2));
    EXPECT_EQ(refusal("data/compiled.lua"), "data/compiled.lua: a precompiled chunk, not a script");
    EXPECT_EQ(globalInt("reached_end"), 0);
    EXPECT_EQ(refusal("data/compiled_cut.lua"), "data/compiled_cut.lua: a precompiled chunk, not a script");
}

TEST_F(LuaScriptTest, NoDeviceStops)
{
    newState();
    dir.write("data/ok.lua", "x = 1");
    // The device is taken away only for the call that must die, then put back for the rest of the
    // fixture.
    Root::GetSingleton()->m_device = nullptr;
    EXPECT_DEATH(ExecuteLua(L, "data/ok.lua"), HasSubstr(kFalse));
    Root::GetSingleton()->m_device = device;
}

// Lua's error names the script and the line, and the state runs nothing more.
TEST_F(LuaScriptTest, AScriptErrorIsTheResourceErrorNamingTheScriptAndLine)
{
    struct Case {
        const char* file;
        const char* script;
        std::string report;
    };
    const std::string ranPast =
        "ran past the limit of " + std::to_string(lua_tinker::INSTRUCTION_LIMIT) + " instructions";
    const Case cases[] = {
        {"data/bad.lua", "x = 1\nlocal t = nil\nprint(t.field)", "line 3: attempt to index local 't' (a nil value)"},
        {"data/broken.lua", "x = = 1", "line 1: unexpected symbol near '='"},
        {"data/thrown.lua", "error({})", "(error value of type table)"},
        {"data/told.lua", "error('told so', 0)", "told so"},
        // Loops that never end stop the start instead of hanging it.
        {"data/runaway.lua", "while true do end", "line 1: " + ranPast},
        {"data/late.lua", "x = 1\nfunction spin() repeat until false end\nspin()", "line 2: " + ranPast},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        dir.write(c.file, c.script);
        const std::string expected = std::string(c.file) + ": " + c.report;
        bool ran = true;
        EXPECT_EQ(refusal(c.file, &ran), expected);
        EXPECT_FALSE(ran);

        // Nothing of the state runs any more: no chunk, no call.
        dir.write("data/after.lua", "after = 1");
        // This script is valid, so only the earlier failure of the state can make it fail.
        EXPECT_FALSE(ExecuteLua(L, "data/after.lua"));
        EXPECT_EQ(globalInt("after"), 0);
        EXPECT_TRUE(lua_tinker::has_failed(L));
        EXPECT_EQ(GetResourceErrorMessage(), expected) << "the first error is kept";
        EXPECT_EQ(lua_gettop(L), 0);
    }
}

// The previous, longer script must not leak into the next one.
TEST_F(LuaScriptTest, BufferIsZeroedBeforeEachRead)
{
    newState();
    // This script is 1016 bytes long and the next one 13, so without the zeroing the 'z' bytes
    // would still lie in the buffer from index 16 on.
    dir.write("data/long.lua", "long_one = 1 -- " + std::string(1000, 'z'));
    dir.write("data/short.lua", "short_one = 2");
    ASSERT_TRUE(ExecuteLua(L, "data/long.lua"));
    ASSERT_TRUE(ExecuteLua(L, "data/short.lua"));
    EXPECT_EQ(globalInt("short_one"), 2);
    // Index 13 is the first byte after the short script; the loop runs on past 1016, the end of
    // the long one.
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
    // Names inside the mounted folder are relative to it, so update/data/game_config.lua answers
    // to data/game_config.lua and hides the loose file.
    ASSERT_TRUE(device->getFileSystem()->addFolderFileArchive("update/", false, false));
    EXPECT_TRUE(ExecuteLua(L, "data/game_config.lua"));
    EXPECT_EQ(globalText("source"), "archive");
}

TEST_F(LuaScriptTest, InitLuaRunsTheThreeScriptsInOrder)
{
    // Each script appends to what the one before it left in the same state. In another order the
    // text would differ, or joining to a nil value would raise an error.
    writeConfigs("order = 'game'", "order = order .. ',level'", "order = order .. ',sound' has_string = tostring(string ~= nil)");
    EXPECT_TRUE(InitLua());
    ASSERT_NE(L, nullptr);
    EXPECT_EQ(globalText("order"), "game,level,sound");
    EXPECT_EQ(globalText("has_string"), "true") << "standard libraries are open";

    // The refresh runs the scripts again, and the first one assigns order afresh, so the text is
    // not doubled.
    EXPECT_TRUE(RefreshLua());
    EXPECT_EQ(globalText("order"), "game,level,sound");
    EXPECT_EQ(lua_gettop(L), 0);

    ReleaseLua();
    EXPECT_EQ(L, nullptr);
    // Releasing when there is no state has to be harmless, as TearDown does it again after this.
    ReleaseLua();
}

TEST_F(LuaScriptTest, RefreshStopsAtTheFirstFailingScript)
{
    writeConfigs("ran = 'game'", "", "ran = ran .. ',sound'");
    // The level script is removed altogether, since an empty file would be refused with a
    // different message.
    std::filesystem::remove(dir.path("data/level_config.lua"));
    EXPECT_FALSE(InitLua());
    EXPECT_EQ(GetResourceErrorMessage(), "data/level_config.lua: missing");
    // The sound script would have added ",sound", so this shows that it was not run.
    EXPECT_EQ(globalText("ran"), "game");

    // Both steps are needed before the second attempt: a failed state runs nothing more, and an
    // error still set would keep its first message.
    ReleaseLua();
    ClearResourceError();
    dir.write("data/level_config.lua", "error('level broke', 0)");
    EXPECT_FALSE(InitLua());
    EXPECT_EQ(GetResourceErrorMessage(), "data/level_config.lua: level broke");
    EXPECT_EQ(globalText("ran"), "game");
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
    // Results are matched to conversions in order, and the commas, blanks and semicolon between
    // them take none. For %d the 7.9 is cut to 7, and the return value counts the conversions
    // made.
    EXPECT_EQ(GetParamsFromScript("params", "%d, %f; %s %x", &number, &fraction, text, &hex), 4);
    EXPECT_EQ(number, 7);
    EXPECT_EQ(fraction, 2.5f);
    EXPECT_STREQ(text, "hello world");
    EXPECT_EQ(hex, 255u);
    EXPECT_EQ(lua_gettop(L), 0);

    // A width bounds the copy; conversions beyond the results are not made.
    char small[4] = {'x', 'x', 'x', 'x'};
    int second = 99;
    // With width 3, "hello world" becomes "hel" plus a terminator, which exactly fills the four
    // bytes.
    EXPECT_EQ(GetParamsFromScript("params", "%x%f%3s%d", &hex, &fraction, small, &second), 4);
    EXPECT_STREQ(small, "hel");
    EXPECT_EQ(second, 255);
    second = 99;
    // Two results for three conversions: the count is 2 and the last variable keeps its 99.
    EXPECT_EQ(GetParamsFromScript("two", "%d%s%d", &number, text, &second), 2);
    EXPECT_EQ(number, -3);
    EXPECT_STREQ(text, "ab");
    EXPECT_EQ(second, 99);
    EXPECT_EQ(GetParamsFromScript("none", "%d", &second), 0);
    EXPECT_EQ(second, 99);
    EXPECT_EQ(lua_gettop(L), 0);

    // An unknown conversion is a mistake in the calling code, not in the script, so it stops the
    // program.
    EXPECT_DEATH(GetParamsFromScript("params", "%q", &number), HasSubstr("Assertion `0' failed"));
}

} // namespace

// A count or an index the game takes from a script is a whole number within
// what the game can take; anything else is the script's error, reported once,
// and reads as 0.
TEST_F(LuaScriptTest, ACountFromAScriptIsHeldToItsRange)
{
    const char* const script = "data/counts.lua";
    // Lua counts from 1, so given(3) returns 24 and given(8) the nil. The string '7' is there
    // because Lua would readily convert it to a number, yet it must be refused; 0/0 gives NaN.
    dir.write(script, "VALUES = { 0, 1, 24, 25, -1, 2.5, '7', nil, 0/0, 2^31, {} }\n"
                      "function given(which) return VALUES[which] end\n");
    const struct
    {
        int which;
        int result;
        const char* returned; // null: held, no error
    } cases[] = {
        {1, 0, nullptr},   {2, 1, nullptr},       {3, 24, nullptr},  {4, 0, "25"},
        {5, 0, "-1"},      {6, 0, "2.5"},         {7, 0, "a string"}, {8, 0, "nothing"},
        {9, 0, "nan"},     {10, 0, "2147483648"}, {11, 0, "a table"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.which);
        // A refused value marks the state as failed, so without a new one every later case would
        // read 0.
        ReleaseLua();
        ClearResourceError();
        newState();
        ASSERT_TRUE(ExecuteLua(L, script));
        const ScriptCalls calls(script);
        // Both ends are allowed: 0 and 24 come back as they are, while 25 and -1 read as 0 and set
        // the error. A plain 0 is therefore ambiguous, and the resource error tells the two apart.
        EXPECT_EQ(CallForNumberIn(0, 24, "given", c.which), c.result);
        if (!c.returned) {
            EXPECT_FALSE(IsResourceError()) << GetResourceErrorMessage();
            continue;
        }
        EXPECT_EQ(GetResourceErrorMessage(), std::string(script) + ": `given' returned " + c.returned +
                                                  ", not a whole number from 0 to 24");
        // The state has failed: even a count in range now reads as 0.
        EXPECT_TRUE(lua_tinker::has_failed(L));
        // The second value is 1, which is in range, so a 0 here can only come from the failed
        // state.
        EXPECT_EQ(CallForNumberIn(0, 24, "given", 2), 0);
        EXPECT_EQ(lua_gettop(L), 0);
    }
}
