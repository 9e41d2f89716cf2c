/*
 * Checks the binding between C++ and Lua from reading and pushing single values up to calls, table
 * handles, running chunks, fatal errors and bound class variables. Most tests define Lua functions
 * or globals through run, go through the binding, and then compare both the value and the height
 * of the stack, since a slot left behind or removed too often would upset whoever calls next.
 * Errors in the binding end the program, so those cases run as death tests that look for the
 * report and the closing assertion text. The last test needs no Lua state and checks the length
 * limits of texts.
 */
#include "lua/LuaTinker.h"
#include "lua/LuaTinkerExt.h"

#include "TempDir.h"
#include "game/lua/LuaTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

using testing::AllOf;
using testing::HasSubstr;

namespace {

using test::stdoutToStderr;

const char* const kFatal = test::kLuaFatal;

// Gives each test a fresh state with the standard libraries, so globals set by one script can't
// reach another test.
class LuaTinkerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        L = luaL_newstate();
        luaL_openlibs(L);
    }

    void TearDown() override { lua_close(L); }

    // Leaves the value of a Lua expression on top of the stack.
    void pushExpression(const std::string& expression)
    {
        // The "return " in front makes a bare expression a complete chunk. A failed assertion
        // leaves only this helper, not the test that called it.
        ASSERT_EQ(luaL_loadstring(L, ("return " + expression).c_str()), 0) << expression;
        lua_call(L, 0, 1);
    }

    // A mistake in the script doesn't just fail the test: dostring stops the whole program on a
    // load or runtime error.
    void run(const char* script) { lua_tinker::dostring(L, script); }

    lua_State* L = nullptr;
};

// NaN equals nothing, not even itself, so a plain comparison would fail for the row that reads
// 0/0.
bool sameNumber(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

// Numbers convert like the 32-bit ARM target: truncated, saturated at the
// integer's range, the small types narrowed from the int value, and `long`
// held to 32 bits.
TEST_F(LuaTinkerTest, ReadConvertsSlotsToEveryNumberType)
{
    // One row is a Lua expression and what the same slot must give for each C++ type.
    struct Case {
        const char* expression;
        int asInt;
        unsigned asUnsigned;
        short asShort;
        unsigned short asUShort;
        char asChar;
        unsigned char asUChar;
        long asLong;
        unsigned long asULong;
        double asDouble;
        bool asBool;
    };
    const double nan = std::nan("");
    // The small types keep the low bits of the int: 70000 is 4464 as a short (70000 - 65536) and
    // 112 as a char (70000 - 273 * 256). 1e12 first saturates to INT_MAX, whose low bits are all
    // ones, hence -1 and 65535; -1e12 becomes INT_MIN, whose low bits are zero. Negative numbers
    // give 0 as unsigned int but wrap in the narrower unsigned types, so -2.9 reads as 65534 and
    // 254. As a bool, the number 0 reads false although Lua itself counts it as true.
    const Case cases[] = {
        {"2.9", 2, 2u, 2, 2, 2, 2, 2, 2ul, 2.9, true},
        {"-2.9", -2, 0u, -2, 65534, -2, 254, -2, 0ul, -2.9, true},
        {"300", 300, 300u, 300, 300, 44, 44, 300, 300ul, 300.0, true},
        {"70000", 70000, 70000u, 4464, 4464, 112, 112, 70000, 70000ul, 70000.0, true},
        {"1e12", INT_MAX, UINT_MAX, -1, 65535, -1, 255, INT_MAX, UINT_MAX, 1e12, true},
        {"-1e12", INT_MIN, 0u, 0, 0, 0, 0, INT_MIN, 0ul, -1e12, true},
        {"0/0", 0, 0u, 0, 0, 0, 0, 0, 0ul, nan, true},
        {"2", 2, 2u, 2, 2, 2, 2, 2, 2ul, 2.0, true},
        {"0", 0, 0u, 0, 0, 0, 0, 0, 0ul, 0.0, false},
        {"nil", 0, 0u, 0, 0, 0, 0, 0, 0ul, 0.0, false},
        {"'12'", 12, 12u, 12, 12, 12, 12, 12, 12ul, 12.0, true},
        {"'abc'", 0, 0u, 0, 0, 0, 0, 0, 0ul, 0.0, false},
        {"{}", 0, 0u, 0, 0, 0, 0, 0, 0ul, 0.0, false},
        {"true", 0, 0u, 0, 0, 0, 0, 0, 0ul, 0.0, true},
        {"false", 0, 0u, 0, 0, 0, 0, 0, 0ul, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        pushExpression(c.expression);
        EXPECT_EQ(lua_tinker::read<int>(L, -1), c.asInt);
        EXPECT_EQ(lua_tinker::read<unsigned int>(L, -1), c.asUnsigned);
        EXPECT_EQ(lua_tinker::read<short>(L, -1), c.asShort);
        EXPECT_EQ(lua_tinker::read<unsigned short>(L, -1), c.asUShort);
        EXPECT_EQ(lua_tinker::read<char>(L, -1), c.asChar);
        EXPECT_EQ(lua_tinker::read<unsigned char>(L, -1), c.asUChar);
        EXPECT_EQ(lua_tinker::read<long>(L, -1), c.asLong);
        EXPECT_EQ(lua_tinker::read<unsigned long>(L, -1), c.asULong);
        EXPECT_TRUE(sameNumber(lua_tinker::read<double>(L, -1), c.asDouble));
        // The expected double is rounded to float first, since a value such as 2.9 differs between
        // the two types.
        EXPECT_TRUE(sameNumber(lua_tinker::read<float>(L, -1), static_cast<float>(c.asDouble)));
        EXPECT_EQ(lua_tinker::read<bool>(L, -1), c.asBool);
        // Unlike long, this type isn't held to 32 bits, so 1e12 must come through whole. NaN is
        // singled out because C++ leaves its conversion to an integer undefined.
        EXPECT_EQ(lua_tinker::read<long long>(L, -1), std::isnan(c.asDouble) ? 0 : static_cast<long long>(c.asDouble));
        // Reading must not consume or add slots: the pushed value is still the only one after all
        // the reads.
        EXPECT_EQ(lua_gettop(L), 1);
        lua_settop(L, 0);
    }
}

TEST_F(LuaTinkerTest, PushGivesLuaValuesOfTheRightKind)
{
    // The push is a plain function pointer, which lambdas without captures convert to, so one
    // table can cover pushes of different C++ types.
    struct Case {
        const char* name;
        void (*push)(lua_State*);
        int type;
        double number;
    };
    // Longs outside 32 bits are clamped and not wrapped: 5000000000 becomes 2147483647 as a long
    // and 4294967295 as an unsigned long. The text row stays a string in Lua, and lua_tonumber
    // merely converts it to 12.5 for the comparison.
    const Case cases[] = {
        {"char", [](lua_State* s) { lua_tinker::push<char>(s, -5); }, LUA_TNUMBER, -5},
        {"unsigned char", [](lua_State* s) { lua_tinker::push<unsigned char>(s, 250); }, LUA_TNUMBER, 250},
        {"short", [](lua_State* s) { lua_tinker::push<short>(s, -30000); }, LUA_TNUMBER, -30000},
        {"unsigned short", [](lua_State* s) { lua_tinker::push<unsigned short>(s, 60000); }, LUA_TNUMBER, 60000},
        {"int", [](lua_State* s) { lua_tinker::push<int>(s, INT_MIN); }, LUA_TNUMBER, INT_MIN},
        {"unsigned int", [](lua_State* s) { lua_tinker::push<unsigned int>(s, UINT_MAX); }, LUA_TNUMBER, UINT_MAX},
        {"long", [](lua_State* s) { lua_tinker::push<long>(s, -7); }, LUA_TNUMBER, -7},
        {"long beyond 32 bits", [](lua_State* s) { lua_tinker::push<long>(s, 5000000000L); }, LUA_TNUMBER, INT_MAX},
        {"negative long beyond 32 bits", [](lua_State* s) { lua_tinker::push<long>(s, -5000000000L); }, LUA_TNUMBER, INT_MIN},
        {"unsigned long beyond 32 bits", [](lua_State* s) { lua_tinker::push<unsigned long>(s, 5000000000UL); }, LUA_TNUMBER, UINT_MAX},
        {"float", [](lua_State* s) { lua_tinker::push<float>(s, 0.25f); }, LUA_TNUMBER, 0.25},
        {"double", [](lua_State* s) { lua_tinker::push<double>(s, 1e300); }, LUA_TNUMBER, 1e300},
        {"bool", [](lua_State* s) { lua_tinker::push<bool>(s, true); }, LUA_TBOOLEAN, 1},
        {"text", [](lua_State* s) { lua_tinker::push<const char*>(s, "12.5"); }, LUA_TSTRING, 12.5},
        {"null object", [](lua_State* s) { lua_tinker::push<lua_tinker::lua_value*>(s, nullptr); }, LUA_TNIL, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.push(L);
        ASSERT_EQ(lua_gettop(L), 1);
        EXPECT_EQ(lua_type(L, 1), c.type);
        // lua_tonumber gives 0 for a boolean, so the value of that row has to be read with
        // lua_toboolean.
        if (c.type == LUA_TBOOLEAN)
            EXPECT_EQ(lua_toboolean(L, 1), 1);
        else
            EXPECT_EQ(lua_tonumber(L, 1), c.number);
        lua_settop(L, 0);
    }
}

TEST_F(LuaTinkerTest, BoundObjectPushesItself)
{
    struct Answer : lua_tinker::lua_value
    {
        void to_lua(lua_State* s) override { lua_pushnumber(s, 42); }
    } answer;
    // Pushing through the base pointer calls the object's own to_lua, so what lands on the stack
    // is the number 42 and not a wrapped pointer.
    lua_tinker::push<lua_tinker::lua_value*>(L, &answer);
    EXPECT_EQ(lua_tonumber(L, -1), 42);
}

TEST_F(LuaTinkerTest, TextsReadNullForNonTextAndSurvivePopping)
{
    lua_pushnil(L);
    // The read leaves the nil in its slot, which the pop below then takes away.
    EXPECT_EQ(lua_tinker::read<const char*>(L, -1), nullptr);
    EXPECT_EQ(lua_tinker::pop<const char*>(L), nullptr);
    lua_pushnumber(L, 3);
    // A number counts as text here, as it does for lua_tolstring, and 3 comes back as "3".
    EXPECT_STREQ(lua_tinker::pop<char*>(L), "3");

    // A fresh string has nothing else holding it once its slot is popped.
    run("function make(n) return string.rep('t', 200) .. n end");
    // Twenty texts are held at once, so it isn't enough for the binding to keep only the latest
    // result alive.
    std::vector<const char*> texts;
    for (int i = 0; i < 20; ++i)
        texts.push_back(lua_tinker::call<const char*>(L, "make", i));
    // The full collection frees every string that nothing refers to, and the junk strings of much
    // the same size then tend to fill the freed memory. A pointer left dangling would show up as
    // wrong characters in the comparison below.
    lua_gc(L, LUA_GCCOLLECT, 0);
    run("junk = {} for i = 1, 2000 do junk[i] = string.rep('j', 200) .. i end");
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(texts[i], std::string(200, 't') + std::to_string(i));
    // The texts stay readable although the stack is empty, so it can't be a stack slot that keeps
    // them alive.
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaTinkerTest, SixtyFourBitValuesUseTheRegisteredMetatables)
{
    // The pushes below give values that carry the metatables registered here, so this call has to
    // come before them.
    lua_tinker::init(L);
    lua_tinker::push<long long>(L, -5);
    lua_setglobal(L, "a");
    // The same number is pushed a second time so that a == b must compare the contents and can't
    // succeed just because both names hold one object.
    lua_tinker::push<long long>(L, -5);
    lua_setglobal(L, "b");
    lua_tinker::push<unsigned long long>(L, 1);
    lua_setglobal(L, "one");
    // Chosen to show the byte order on a little-endian machine: 256 is stored as 00 01 and so on,
    // 1 as 01 00, so the first byte already puts 256 below 1. That is why one < big is false and
    // big <= one is true.
    lua_tinker::push<unsigned long long>(L, 256);
    lua_setglobal(L, "big");
    lua_tinker::push<unsigned long long>(L, 18446744073709551615ULL);
    lua_setglobal(L, "max");

    run("r = { tostring(a), tostring(max), tostring(a == b), tostring(one < big), tostring(big <= one),"
        " getmetatable(a).__name, getmetatable(one).__name }");
    lua_tinker::table r(L, "r");
    // The order is that of the bytes in memory, not of the numbers.
    const char* expected[] = {"-5", "18446744073709551615", "true", "false", "true", "__s64", "__u64"};
    // Lua's list starts at 1, hence i + 1. The handle's absolute index stays right while the
    // fetched value sits above the table, and the pop removes that value before the next turn.
    for (int i = 0; i < 7; ++i) {
        lua_rawgeti(L, r.m_obj->stackIndex, i + 1);
        EXPECT_STREQ(lua_tinker::pop<const char*>(L), expected[i]) << i;
    }

    lua_getglobal(L, "a");
    EXPECT_EQ(lua_tinker::pop<long long>(L), -5);
    lua_getglobal(L, "max");
    EXPECT_EQ(lua_tinker::pop<unsigned long long>(L), 18446744073709551615ULL);
    // Plain numbers are also accepted as 64-bit values, clamped to the type's range: 1e300 gives
    // the largest long long and -3.5 gives 0 as unsigned. Text that isn't a number reads as 0.
    lua_pushnumber(L, 1e300);
    EXPECT_EQ(lua_tinker::pop<long long>(L), LLONG_MAX);
    lua_pushnumber(L, -3.5);
    EXPECT_EQ(lua_tinker::pop<unsigned long long>(L), 0u);
    lua_pushstring(L, "no bytes here");
    EXPECT_EQ(lua_tinker::pop<long long>(L), 0);
}

TEST_F(LuaTinkerTest, CallPassesArgumentsAndReturnsOneResult)
{
    // The count function returns three values and records each run in a global, which shows both
    // that extra results are dropped and that a call without a wanted result still runs.
    run("function add(a, b) return a + b end\n"
        "function greet(name) return 'hello ' .. name end\n"
        "function count() calls = (calls or 0) + 1 return 1, 2, 3 end\n"
        "function half(x) return x / 2 end");
    EXPECT_EQ(lua_tinker::call<int>(L, "add", 2, 3), 5);
    EXPECT_STREQ(lua_tinker::call<const char*>(L, "greet", "pad"), "hello pad");
    EXPECT_EQ(lua_tinker::call<int>(L, "count"), 1);
    EXPECT_FLOAT_EQ(lua_tinker::call<float>(L, "half", 3), 1.5f);
    lua_tinker::call<void>(L, "count");
    lua_getglobal(L, "calls");
    // Two calls of count were made, one as int and one as void, so the global stands at 2.
    EXPECT_EQ(lua_tinker::pop<int>(L), 2);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaTinkerTest, ReadingAMissingKeyGivesZeroOrNullText)
{
    run("function cfg() return { A = 7, NAME = 'x' } end");
    lua_tinker::table t = lua_tinker::call<lua_tinker::table>(L, "cfg");
    EXPECT_EQ(t.get<int>("A"), 7);
    EXPECT_EQ(t.get<int>("MISSING"), 0);
    EXPECT_EQ(t.get<float>("MISSING"), 0.0f);
    EXPECT_FALSE(t.get<bool>("MISSING"));
    EXPECT_EQ(t.get<const char*>("MISSING"), nullptr);
    EXPECT_STREQ(t.get<const char*>("NAME"), "x");
    // The missing table gives an invalid handle for the length of this statement; the check of the
    // stack below shows that it leaves no slot behind.
    EXPECT_FALSE(t.get<lua_tinker::table>("MISSING").is_valid());
    // The one slot left is that of the table returned by cfg, held by t.
    EXPECT_EQ(lua_gettop(L), 1);
}

// ---- table handles ------------------------------------------------------

TEST_F(LuaTinkerTest, CopiesShareOneRecordAndTheLastRemovesTheSlot)
{
    lua_pushstring(L, "below");
    {
        // A handle made from the state alone creates a new table, here in slot 2 above the string,
        // and records both its index and its address.
        lua_tinker::table a(L);
        EXPECT_EQ(lua_gettop(L), 2);
        EXPECT_EQ(a.m_obj->stackIndex, 2);
        EXPECT_EQ(a.m_obj->tableAddress, lua_topointer(L, 2));
        {
            lua_tinker::table b = a;
            lua_tinker::table c(L);
            EXPECT_EQ(b.m_obj, a.m_obj);
            EXPECT_EQ(a.m_obj->refCount, 2);
            // The table in slot 3 had c as its only handle, so the assignment removes that slot,
            // and c joins the record of a and b, raising the count from 2 to 3.
            c = b;
            EXPECT_EQ(a.m_obj->refCount, 3);
            EXPECT_EQ(lua_gettop(L), 2) << "the replaced handle gave its table back";
            // Assigning a handle to itself must neither lose a count nor remove the slot.
            c = c;
            EXPECT_EQ(a.m_obj->refCount, 3);
        }
        // Both b and c are gone with the inner block, but a still holds the record, so the table
        // stays on the stack until the outer block ends.
        EXPECT_EQ(a.m_obj->refCount, 1);
        EXPECT_EQ(lua_gettop(L), 2);
    }
    EXPECT_EQ(lua_gettop(L), 1);
    EXPECT_STREQ(lua_tostring(L, 1), "below");
}

TEST_F(LuaTinkerTest, HandleFollowsItsTableWhenSlotsBelowGo)
{
    run("function cfg(n) return { N = n, SUB = { DEPTH = n * 10 } } end");
    lua_pushstring(L, "below");
    // Made with new so that it can be destroyed before the handles above it; as a local it would
    // be the last to go. The string is in slot 1, first in 2, second in 3 and sub in 4.
    lua_tinker::table* first = new lua_tinker::table(lua_tinker::call<lua_tinker::table>(L, "cfg", 1));
    lua_tinker::table second = lua_tinker::call<lua_tinker::table>(L, "cfg", 2);
    lua_tinker::table sub = second.get<lua_tinker::table>("SUB");
    EXPECT_EQ(lua_gettop(L), 4);

    // The three tables now sit in slots 1 to 3 while the handles were made for 2 to 4, so a handle
    // that trusted its old index would read or remove a neighbour's slot.
    lua_remove(L, 1);
    delete first; // the lower table goes first: the others move down
    EXPECT_EQ(lua_gettop(L), 2);
    EXPECT_EQ(second.get<int>("N"), 2);
    EXPECT_EQ(sub.get<int>("DEPTH"), 20);
    // With the string and the first table gone, second has moved from slot 3 to 1 and sub from 4
    // to 2, and their records must say so.
    EXPECT_EQ(second.m_obj->stackIndex, 1);
    EXPECT_EQ(sub.m_obj->stackIndex, 2);
}

TEST_F(LuaTinkerTest, HandleWhoseTableWasRemovedReadsNil)
{
    run("function cfg() return { A = 1, B = 'b' } end");
    lua_pushstring(L, "keep");
    {
        lua_tinker::table t = lua_tinker::call<lua_tinker::table>(L, "cfg");
        // The handle isn't told of this, so it has to notice by itself that its table has left the
        // stack.
        lua_pop(L, 1); // someone else takes the table away
        EXPECT_FALSE(t.is_valid());
        EXPECT_EQ(t.m_obj->tableAddress, nullptr);
        EXPECT_EQ(t.get<int>("A"), 0);
        EXPECT_EQ(t.get<const char*>("B"), nullptr);
        // Pushing a handle that lost its table still pushes exactly one value, nil, so a caller
        // counting its arguments isn't thrown off.
        lua_tinker::push<lua_tinker::table>(L, t);
        EXPECT_TRUE(lua_isnil(L, -1));
        lua_pop(L, 1);
    }
    // The handle has been destroyed by now. Had it removed a slot regardless, the string below
    // would be gone.
    ASSERT_EQ(lua_gettop(L), 1) << "a lost table removes nothing else";
    EXPECT_STREQ(lua_tostring(L, 1), "keep");
}

TEST_F(LuaTinkerTest, ResultThatIsNoTableLeavesNothingBehind)
{
    run("function none() return nil end function num() return 5 end function fn() return print end");
    // Covers a nil, a number and a function. In each case the result itself must be dropped from
    // the stack, since the invalid handle has no slot to give back later.
    for (const char* name : {"none", "num", "fn"}) {
        SCOPED_TRACE(name);
        {
            lua_tinker::table t = lua_tinker::call<lua_tinker::table>(L, name);
            EXPECT_FALSE(t.is_valid());
            EXPECT_EQ(t.get<int>("A"), 0);
        }
        EXPECT_EQ(lua_gettop(L), 0);
    }
}

TEST_F(LuaTinkerTest, TableConstructorsWrapTheRightTable)
{
    // By global name: made when missing, reused when present.
    {
        lua_tinker::table made(L, "settings");
        EXPECT_EQ(lua_gettop(L), 1);
    }
    // The handle has gone, but the global still refers to the table it made, so the script can add
    // a field to it. The second global is set to a number on purpose.
    run("settings.VOLUME = 3 plain = 4");
    {
        lua_tinker::table found(L, "settings");
        EXPECT_EQ(found.get<int>("VOLUME"), 3);
        // The global held 4, which is no table, so the constructor puts a new table in its place.
        lua_tinker::table replaced(L, "plain");
        EXPECT_TRUE(replaced.is_valid());
        // Looks at the global itself, to show that the new table was stored under the name and not
        // just wrapped by the handle.
        lua_getglobal(L, "plain");
        EXPECT_TRUE(lua_istable(L, -1));
        lua_pop(L, 1);
    }
    EXPECT_EQ(lua_gettop(L), 0);

    // By slot: negative slots become absolute.
    lua_getglobal(L, "settings");
    lua_pushnil(L);
    {
        // With the table in slot 1 and a nil in slot 2, index -2 means slot 1 only for now; after
        // the next push it would mean another slot, so the handle must keep the absolute index.
        lua_tinker::table bySlot(L, -2);
        EXPECT_EQ(bySlot.m_obj->stackIndex, 1);
        EXPECT_EQ(bySlot.get<int>("VOLUME"), 3);
        lua_tinker::push<lua_tinker::table>(L, bySlot);
        // The raw comparison shows that pushing a handle gives the same table and not a copy of
        // it.
        EXPECT_TRUE(lua_rawequal(L, 1, -1));
        // Takes away the pushed table and the nil. The table in slot 1 is left for the handle,
        // which removes it at the end of the block.
        lua_pop(L, 2);
    }
    EXPECT_EQ(lua_gettop(L), 0);

    // The globals table is no slot: the handle holds a copy.
    {
        lua_tinker::table globals(L, LUA_GLOBALSINDEX);
        EXPECT_EQ(lua_gettop(L), 1);
        // The inner handle is a temporary that gives its slot back at the end of the statement.
        EXPECT_EQ(globals.get<lua_tinker::table>("settings").get<int>("VOLUME"), 3);
    }
    EXPECT_EQ(lua_gettop(L), 0);
}

// The sound banks and actor tuning read thousands of values per level.
TEST_F(LuaTinkerTest, ManyReadsAndCallsKeepTheStackBalanced)
{
    run("function cfg(n) return { A = n, NAME = 'name' .. n, SUB = { B = n * 2 } } end\n"
        "function add(a, b) return a + b end");
    lua_pushstring(L, "base");
    for (int i = 0; i < 5000; ++i) {
        lua_tinker::table t = lua_tinker::call<lua_tinker::table>(L, "cfg", i);
        ASSERT_EQ(t.get<int>("A"), i);
        // Building a std::string makes this compare the characters; two char pointers would be
        // compared by address.
        ASSERT_EQ(std::string(t.get<const char*>("NAME")), "name" + std::to_string(i));
        lua_tinker::table sub = t.get<lua_tinker::table>("SUB");
        ASSERT_EQ(sub.get<int>("B"), 2 * i);
        ASSERT_EQ(lua_tinker::call<int>(L, "add", i, 1), i + 1);
        // The string, t and sub take one slot each, and the text and the call result have left
        // none. The two handles end with each turn, so the top can't creep up over the 5000
        // rounds.
        ASSERT_EQ(lua_gettop(L), 3);
    }
    EXPECT_EQ(lua_gettop(L), 1);

    // Far more live handles than Lua's twenty guaranteed slots.
    {
        // The vector moves or copies its handles to new memory as it grows, so the counts in the
        // shared records must survive that without a table being removed early.
        std::vector<lua_tinker::table> held;
        for (int i = 0; i < 3000; ++i)
            held.push_back(lua_tinker::call<lua_tinker::table>(L, "cfg", i));
        // One slot for each of the 3000 handles and one for the string beneath them.
        EXPECT_EQ(lua_gettop(L), 3001);
        for (int i = 0; i < 3000; i += 7)
            ASSERT_EQ(held[i].get<int>("A"), i);
    }
    EXPECT_EQ(lua_gettop(L), 1);
    EXPECT_STREQ(lua_tostring(L, 1), "base");

    // Pushes that run no Lua function never grow the stack by themselves.
    {
        std::vector<lua_tinker::table> fresh;
        for (int i = 0; i < 3000; ++i) {
            // Creating a table and pushing a number must each make sure of room on the stack, as
            // no call into Lua does it for them here.
            fresh.emplace_back(L);
            lua_tinker::push<int>(L, i);
            // Stores the number in the table just below it and pops it, so each turn adds one
            // slot, that of the table.
            lua_setfield(L, -2, "I");
        }
        for (int i = 0; i < 3000; ++i)
            ASSERT_EQ(fresh[i].get<int>("I"), i);
    }
    EXPECT_EQ(lua_gettop(L), 1);
}

// ---- running chunks and files -------------------------------------------

TEST_F(LuaTinkerTest, DoBufferRunsOnlyTheGivenBytes)
{
    const char text[] = "x = 1 y = 2";
    // The first five bytes are "x = 1"; the rest of the array would set y, so y staying nil shows
    // that the length is obeyed.
    lua_tinker::dobuffer(L, text, 5);
    lua_getglobal(L, "x");
    lua_getglobal(L, "y");
    EXPECT_EQ(lua_tonumber(L, -2), 1);
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_pop(L, 2);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaTinkerTest, DoFileRunsAFileFromDisk)
{
    test::TempDir dir;
    const std::string path = dir.write("script.lua", "from_file = 'yes'");
    lua_tinker::dofile(L, path.c_str());
    lua_getglobal(L, "from_file");
    EXPECT_STREQ(lua_tinker::pop<const char*>(L), "yes");
    EXPECT_EQ(lua_gettop(L), 0);
}

// ---- errors are fatal -----------------------------------------------------

TEST_F(LuaTinkerTest, CallingAnUndefinedGlobalStops)
{
    EXPECT_DEATH(
        {
            stdoutToStderr();
            lua_tinker::call<int>(L, "no_such_function", 1);
        },
        AllOf(HasSubstr("lua_tinker::call() attempt to call global `no_such_function' (not a function)\n"),
              HasSubstr(kFatal)));
    // A global that exists but isn't a function must be reported just like a missing one.
    run("not_a_function = 3");
    EXPECT_DEATH(
        {
            stdoutToStderr();
            lua_tinker::call<int>(L, "not_a_function");
        },
        HasSubstr("attempt to call global `not_a_function' (not a function)"));
}

TEST_F(LuaTinkerTest, ScriptErrorsStopWithTheirMessage)
{
    // Each row is an action that must end the program and a part of the report that it must print
    // first.
    struct Case {
        const char* name;
        void (*action)(lua_State*);
        const char* message;
    };
    // Code run through dostring appears in messages under the chunk name lua_tinker::dobuffer().
    // The runtime error starts with a newline so that the reported line is 2, which shows that
    // lines are counted in the script. An error value that isn't text is described by its type.
    // The two stack reports are no script errors, yet they stop the program as well.
    const Case cases[] = {
        {"load error", [](lua_State* s) { lua_tinker::dostring(s, "x = = 1"); },
         "[string \"lua_tinker::dobuffer()\"]:1: unexpected symbol near '='"},
        {"runtime error", [](lua_State* s) { lua_tinker::dostring(s, "\nerror('boom')"); },
         "[string \"lua_tinker::dobuffer()\"]:2: boom"},
        {"error in a called function",
         [](lua_State* s) {
             lua_tinker::dostring(s, "function bad(n) return n.field end");
             lua_tinker::call<int>(s, "bad", 1);
         },
         "attempt to index local 'n' (a number value)"},
        {"error value that is no text", [](lua_State* s) { lua_tinker::dostring(s, "error({})"); },
         "(error value of type table)"},
        {"missing file", [](lua_State* s) { lua_tinker::dofile(s, "/nonexistent/script.lua"); },
         "cannot open /nonexistent/script.lua"},
        {"stack report", [](lua_State* s) { lua_pushnil(s); lua_pushnil(s); lua_tinker::enum_stack(s); }, "Type:2"},
        {"call stack report", [](lua_State* s) { lua_tinker::call_stack(s); }, "\t<call stack>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(
            {
                stdoutToStderr();
                c.action(L);
            },
            AllOf(HasSubstr(c.message), HasSubstr(kFatal)));
    }
}

// Does nothing when called. The test below needs only its address, to recognise the hook after a
// call.
void countingHook(lua_State*, lua_Debug*) {}

TEST_F(LuaTinkerTest, ACalledFunctionThatNeverReturnsStopsNamingIt)
{
    // The same endless function is reached once as a global and once through a table, because both
    // kinds of call must be bounded. The report names it the way the caller wrote it.
    run("function spin() while true do end end\nt = { spin = spin }");
    const struct
    {
        const char* name;
        void (*action)(lua_State*);
        const char* message;
    } cases[] = {
        {"global", [](lua_State* s) { lua_tinker::call<int>(s, "spin"); },
         "`spin' ran past the limit of 100000000 instructions"},
        {"path", [](lua_State* s) { lua_tinker_ext::call<int>(s, "t.spin"); },
         "`t.spin' ran past the limit of 100000000 instructions"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(
            {
                stdoutToStderr();
                c.action(L);
            },
            AllOf(HasSubstr(c.message), HasSubstr(kFatal)));
    }

    // A call that ends leaves the state's own hook as it found it.
    run("function quick() return 7 end");
    // Sets a hook with a mask that differs from a count hook, so that a call which put back only
    // the function, or neither of the two, would be noticed.
    lua_sethook(L, countingHook, LUA_MASKLINE, 0);
    EXPECT_EQ(lua_tinker::call<int>(L, "quick"), 7);
    EXPECT_EQ(lua_gethook(L), countingHook);
    EXPECT_EQ(lua_gethookmask(L), LUA_MASKLINE);
}

TEST_F(LuaTinkerTest, ErrorsGoToAlertWhenItIsAFunction)
{
    // This _ALERT writes to standard error itself, so the death test needs no redirection to see
    // it; the closing assertion text arrives there too. Level 0 keeps the position out of the
    // message, leaving just "late".
    run("function _ALERT(message) io.stderr:write('ALERT[' .. message .. ']') end");
    EXPECT_DEATH(lua_tinker::dostring(L, "error('late', 0)"), AllOf(HasSubstr("ALERT[late]"), HasSubstr(kFatal)));
    // A failing _ALERT does not get the program past the stop.
    run("function _ALERT(message) error('alert broke') end");
    EXPECT_DEATH(lua_tinker::dostring(L, "error('late', 0)"), HasSubstr(kFatal));
}

TEST_F(LuaTinkerTest, LongMessagesAreCutToTheBuffer)
{
    // Prints only the length of what it receives: of the 20000 bytes raised as the error, 4095
    // arrive.
    run("function _ALERT(message) io.stderr:write('LENGTH=' .. #message .. ';') end");
    EXPECT_DEATH(lua_tinker::dostring(L, "error(string.rep('m', 20000), 0)"),
                 AllOf(HasSubstr("LENGTH=4095;"), HasSubstr(kFatal)));
}

// ---- class binding ------------------------------------------------------

struct IntVariable : lua_tinker::var_base
{
    // Binds to the caller's int and doesn't copy it, so that int must outlive this object and
    // every script that may reach it.
    explicit IntVariable(int& v) : value(v) {}
    void get(lua_State* s) override { lua_pushnumber(s, value); }
    // Lua calls __newindex with the table, the key and the new value, so the value to store is the
    // third argument.
    void set(lua_State* s) override { value = lua_tinker::read<int>(s, 3); }
    int& value;
};

// Builds a chain of three metatables in which Leaf has Derived as its parent and Derived has Base,
// with one C++ variable bound at each end, so a lookup may succeed at once or only after climbing.
class ClassBindingTest : public LuaTinkerTest
{
protected:
    void SetUp() override
    {
        // Has to run first, because it creates the state that everything below works on.
        LuaTinkerTest::SetUp();
        run("Base = { greet = function() return 'hi' end }\n"
            "Derived = { __parent = Base, own = 'mine' }\n"
            "Leaf = { __parent = Derived }");
        // All three get both handlers, so any of them can serve as an object's metatable.
        // push_meta leaves the named table on the stack, setfield takes the function off above it,
        // and the pop clears the table again.
        for (const char* name : {"Base", "Derived", "Leaf"}) {
            lua_tinker::push_meta(L, name);
            lua_pushcfunction(L, lua_tinker::meta_get);
            lua_setfield(L, -2, "__index");
            lua_pushcfunction(L, lua_tinker::meta_set);
            lua_setfield(L, -2, "__newindex");
            lua_pop(L, 1);
        }
        lua_tinker::push_meta(L, "Base");
        // Binds to the table on top of the stack, which is why push_meta comes first. armor goes
        // to Base, two steps above the object's own metatable, while hp goes to Leaf itself.
        lua_tinker::bind_var(L, "armor", &armorVariable);
        lua_pop(L, 1);
        lua_tinker::push_meta(L, "Leaf");
        lua_tinker::bind_var(L, "hp", &hpVariable);
        lua_pop(L, 1);
        run("object = setmetatable({}, Leaf)");
    }

    // The variables refer to these ints, and Lua is given pointers to the variables. TearDown
    // closes the state before the members are destroyed, so no script can run on them afterwards.
    int hp = 30;
    int armor = 5;
    IntVariable hpVariable{hp};
    IntVariable armorVariable{armor};
};

TEST_F(ClassBindingTest, LookupsFollowTheParentChainAndBoundVariables)
{
    // Each read finds its key at a different place: greet in Base, own in Derived, hp as a
    // variable of Leaf, and armor as a variable of Base.
    run("r1 = object.greet() r2 = object.own r3 = object.hp r4 = object.armor");
    lua_tinker::table globals(L, LUA_GLOBALSINDEX);
    EXPECT_STREQ(globals.get<const char*>("r1"), "hi");
    EXPECT_STREQ(globals.get<const char*>("r2"), "mine");
    EXPECT_EQ(globals.get<int>("r3"), 30);
    EXPECT_EQ(globals.get<int>("r4"), 5);

    // hp is bound, so the assignment goes through IntVariable::set and changes the C++ int. speed
    // isn't, so it lands in Leaf and would be seen by every object that has Leaf as its metatable.
    run("object.hp = 12 object.speed = 4");
    EXPECT_EQ(hp, 12);
    lua_tinker::table leaf(L, "Leaf");
    EXPECT_EQ(leaf.get<int>("speed"), 4) << "plain keys are stored in the metatable";
    // The two slots belong to the handles globals and leaf.
    EXPECT_EQ(lua_gettop(L), 2);
}

TEST_F(ClassBindingTest, UnknownKeyStops)
{
    // A key found nowhere along the parent chain doesn't read as nil, as it would in plain Lua,
    // but stops the program.
    EXPECT_DEATH(
        {
            stdoutToStderr();
            lua_tinker::dostring(L, "local x = object.missing");
        },
        AllOf(HasSubstr("can't find 'missing' class variable. (forgot registering class variable ?)"),
              HasSubstr(kFatal)));
}

// Each kind of text a script hands the game is taken at its most, and
// refused a byte past it.
TEST(TextBound, EachKindIsTakenAtItsMostAndRefusedPastIt)
{
    // The rows come in pairs, the longest text allowed and one byte more, such as 255 and 256 for
    // a name. An empty refusal means that the text is accepted.
    const struct
    {
        lua_tinker::text_kind kind;
        std::size_t length;
        const char* refusal;
    } cases[] = {
        {lua_tinker::text_kind::name, 255, ""},
        {lua_tinker::text_kind::name, 256, "of 256 bytes, more than the 255 a name may hold"},
        {lua_tinker::text_kind::path, 1023, ""},
        {lua_tinker::text_kind::path, 1024, "of 1024 bytes, more than the 1023 a path may hold"},
        {lua_tinker::text_kind::text, 4095, ""},
        {lua_tinker::text_kind::text, 4096, "of 4096 bytes, more than the 4095 a text may hold"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lua_tinker::past_bound(std::string(c.length, 'x').c_str(), c.kind), c.refusal) << c.length;
    // A null text has no length to measure and must give no refusal.
    EXPECT_EQ(lua_tinker::past_bound(nullptr, lua_tinker::text_kind::name), "");
}

} // namespace
