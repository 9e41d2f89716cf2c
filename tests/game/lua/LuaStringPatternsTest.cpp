// The string functions the game's state runs within its limits give what
// Lua's own give: each expression runs in a state of the plain library and in
// the game's, and the two results (every value with its type, or the error)
// are the same.

#include "lua/LuaStringPatterns.h"
#include "lua/LuaTinker.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

namespace {

// Shows every result with its type; gathers what an iterator gives.
const char* const HELPERS =
    "function show(...)\n"
    "  local out = {}\n"
    "  for i = 1, select('#', ...) do local v = select(i, ...); out[#out + 1] = type(v) .. ':' .. tostring(v) end\n"
    "  return table.concat(out, ',')\n"
    "end\n"
    "function all(iterator)\n"
    "  local out = {}\n"
    "  for a, b, c in iterator do out[#out + 1] = show(a, b, c) end\n"
    "  return table.concat(out, ';')\n"
    "end\n";

// "ok: results" or "error: message" of the expression.
std::string evaluate(lua_State* L, const std::string& expression)
{
    // Wrapping the expression in show() turns all its results into one text, so two states can be
    // compared by a single string. For example, ('hello world'):find('o w') comes back as
    // "number:5,number:7".
    const std::string chunk = "return show(" + expression + ")";
    // A load that fails skips the call, and either failure leaves just the error message on top of
    // the stack, so one branch handles both. The chunk name "=case" makes Lua start its messages
    // with "case:1:" in either state, so the positions match as well.
    if (luaL_loadbuffer(L, chunk.data(), chunk.size(), "=case") != 0 || lua_pcall(L, 0, 1, 0) != 0) {
        const char* message = lua_tostring(L, -1);
        // The message is copied before the pop, because the pointer belongs to Lua and may go with
        // the slot. An error value that is neither a string nor a number gives a null pointer,
        // shown as "?".
        std::string result = std::string("error: ") + (message ? message : "?");
        lua_pop(L, 1);
        return result;
    }
    // The length is taken along so that a result with a zero byte in it is compared whole and not
    // cut at that byte.
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    std::string result = "ok: " + std::string(text ? text : "", length);
    lua_pop(L, 1);
    return result;
}

// Holds the two states side by side, both with the same helper functions defined, so that an
// expression differs between them only by the string functions it reaches.
class LuaStringPatterns : public testing::Test
{
protected:
    void SetUp() override
    {
        m_library = luaL_newstate();
        luaL_openlibs(m_library);
        // No luaL_openlibs follows for this state, so new_state itself has to supply what the
        // helpers use, such as select, tostring and table.concat.
        m_game = lua_tinker::new_state();
        // A failure here ends SetUp, and googletest then skips the test body, so no expression
        // runs without its helpers.
        for (lua_State* L : {m_library, m_game})
            ASSERT_EQ(luaL_dostring(L, HELPERS), 0);
    }

    void TearDown() override
    {
        // Each state is closed by the counterpart of the call that made it: lua_close for
        // luaL_newstate, close_state for new_state.
        lua_close(m_library);
        lua_tinker::close_state(m_game);
    }

    lua_State* m_library = nullptr;
    lua_State* m_game = nullptr;
};

} // namespace

TEST_F(LuaStringPatterns, GiveWhatTheLibraryGivesForEveryKindOfPatternAndArgument)
{
    // A doubled backslash reaches Lua as one, so '\\0' in a row is a zero byte in the Lua string.
    // No row returns a table or a function, because tostring shows those by address and the
    // addresses would differ between the states. The expected results aren't written down: a new
    // row needs only its expression.
    const char* const cases[] = {
        // find: plain text, starts, anchors, captures, classes, sets
        "('hello world'):find('o w')",
        "('hello world'):find('o', 6)",
        "('hello'):find('l', -2)",
        "('hello'):find('', 10)",
        "('hello'):find('', -10)",
        "('hello'):find('h', 0)",
        "('a.b'):find('.', 1, true)",
        "('a+b'):find('+', 1, 1)",
        "('hello'):find('(l)(l)')",
        "('hello'):find('()ll()')",
        "('  x'):find('^%s*')",
        "('abc'):find('^b')",
        "('abc'):find('b$')",
        "('ab$c'):find('b$c')",
        "('THE (quick) fox'):find('%((%a+)%)')",
        "('[x]'):find('[]]')",
        "('a-b'):find('[a-]+')",
        "('a^b'):find('[%^b]+')",
        "('x'):find('[^x]')",
        "('xyz'):find('[^%a]')",
        "('a1_B2'):find('[%d_]+')",
        "('f(a(b)c)d'):find('%b()')",
        "('f(a(b c)d'):find('%b()')",
        "('THE quick'):find('%f[%a]%a+', 4)",
        "('THE quick'):find('%f[%A]')",
        "('hello hello'):find('(h%a+) %1')",
        "('a\\0b'):find('%z')",
        "('a\\0b'):find('a\\0c')",
        "('a\\0b'):find('%a\\0c')",
        "('x=1, y=22'):find('(%a)=(%d+)', 3)",
        "('aaa'):find('a-', 2)",
        "('\\t\\n x'):find('%s+')",
        "('Ab1!'):find('%u%l%d%p')",
        "('Ab1!'):find('%W')",
        "('deadBEEF'):find('%x+')",
        "('ctl\\1'):find('%c')",
        "(12345):find(34)",
        // match
        "('key = value'):match('(%w+)%s*=%s*(%w+)')",
        "('2024-01-02'):match('(%d+)-(%d+)-(%d+)')",
        "('abc'):match('.-')",
        "('abc'):match('a*?')",
        "('hello'):match('()', 3)",
        "('hello'):match('l+', -2)",
        "('  trim me  '):match('^%s*(.-)%s*$')",
        "('aaa'):match('a-b')",
        "('aaab'):match('a-b')",
        "('x'):match('x?x?x')",
        "('%d'):match('%%d')",
        "('CamelCase'):match('%u%l+', 2)",
        "string.match(12345, '3(%d)')",
        "('abc'):match('((a)(b))')",
        "('abc'):match('x')",
        // gmatch and its old name
        "all(('one two  three'):gmatch('%a+'))",
        "all(('k=v, a=b'):gmatch('(%w+)=(%w+)'))",
        "all(('abc'):gmatch(''))",
        "all(('abc'):gmatch('.-'))",
        "all(('^a^a'):gmatch('^a'))",
        "all(('a1b22'):gmatch('()%d+()'))",
        "all(string.gfind('x y', '%a'))",
        // gsub: strings, tables, functions, counts, anchors
        "('hello world'):gsub('o', '0')",
        "('hello'):gsub('', '-')",
        "('hello world'):gsub('(%w+)', '<%1>')",
        "('abc'):gsub('%w', '%0%0')",
        "('abc'):gsub('%w', '%%')",
        "('abc'):gsub('b', '%')",
        "('abc'):gsub('b', '%x')",
        "('hello world'):gsub('%w+', {hello = 'HI'})",
        "('hello world'):gsub('%w+', function(w) return w:upper() end)",
        "('a b'):gsub('%w', function() return false end)",
        "('a b'):gsub('%w', function() return 7 end)",
        "('abc'):gsub('.', 'x', 2)",
        "('abc'):gsub('.', 'x', 0)",
        "('abc'):gsub('^.', 'x')",
        "('abc'):gsub('x*', '-')",
        "('abc'):gsub('b', 5)",
        "('@sound.wav'):gsub('^@', '')",
        "('a,b,,c'):gsub(',', ';', -1)",
        // rep
        "('ab'):rep(3)",
        "('ab'):rep(0)",
        "('ab'):rep(-1)",
        "(''):rep(5)",
        "('x'):rep(2.7)",
        // what the library refuses
        "('x'):find('%')",
        "('x'):find('[a')",
        "('x'):find('[^')",
        "('x'):find('(x')",
        "('x'):find('x)')",
        "('x'):find('%1')",
        "('x'):find('(x)%2')",
        "('x'):find('%b')",
        "('x'):find('%bx')",
        "('x'):find('%f')",
        "('x'):find('%fx')",
        "('x'):find(string.rep('()', 33))",
        "('abc'):gsub('b', '%2')",
        "('abc'):gsub('(b', 'x')",
        "('abc'):gsub('b', {b = {}})",
        "('abc'):gsub('b', true)",
        "string.gsub('abc', 'b')",
        "string.find()",
        "string.find('x')",
        "string.match('x', {})",
        "string.gmatch('x')",
        "string.rep('x')",
        "string.rep({}, 2)",
    };
    for (const char* expression : cases) {
        SCOPED_TRACE(expression);
        // The plain library's answer is the expected one, error texts included, so the game's
        // functions must also agree on argument numbers and wording.
        const std::string expected = evaluate(m_library, expression);
        EXPECT_EQ(evaluate(m_game, expression), expected);
    }
}

// Where Lua's matcher recurses once per item until the C stack overruns, the
// game's refuses the pattern; the game's scripts use a handful of items.
TEST_F(LuaStringPatterns, APatternNestedPastAThousandItemsIsTooComplex)
{
    // Each 'a?' takes one of the 999 letters, so the match runs from 1 to 999 with the pattern
    // still inside the limit.
    EXPECT_EQ(evaluate(m_game, "string.rep('a', 999):find(string.rep('a?', 999))"), "ok: number:1,number:999");
    // Only the game's state is asked here, since the library has no such refusal to compare with.
    EXPECT_EQ(evaluate(m_game, "string.rep('a', 2000):find(string.rep('a?', 2000))"),
              "error: case:1: pattern too complex");
}
