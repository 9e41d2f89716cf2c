/*
 * Runs Lua patterns with a backtracking matcher that counts its steps, and puts find, match,
 * gmatch, gsub and rep into a state's string table. The pattern functions read their arguments,
 * prepare a MatchState with start and call match at successive source positions, with the capture
 * level back at zero for each attempt. match handles plain items in its own loop and goes through
 * matchDeeper where the rest of the pattern must be tried, so a failed try returns null and its
 * caller can choose another length. Captures recorded in MatchState on the way become results
 * through pushCaptures or go into gsub's replacement. step is where a run past its limit is ended
 * by a Lua error.
 */
#include "lua/LuaStringPatterns.h"

#include "lua/LuaTinker.h"

#include <cctype>
#include <cstddef>
#include <cstring>

namespace lua_tinker {

namespace {

const char ESCAPE = '%';
// A pattern without these is searched for as plain text.
const char* const SPECIALS = "^$*+?.([%-";

const int MAX_CAPTURES = LUA_MAXCAPTURES;
// Both markers are negative, so they cannot be mistaken for the length of a closed capture, which
// is zero or more.
const std::ptrdiff_t CAPTURE_UNFINISHED = -1;
const std::ptrdiff_t CAPTURE_POSITION = -2;

// Steps between two looks at the clock: a look costs about a microsecond, a
// step a few nanoseconds.
const unsigned long STEPS_PER_LOOK = 4096;
// Nested pattern items; Lua's matcher recurses once per item and would
// overrun the C stack on a pattern of some ten thousand.
const int MAX_DEPTH = 1000;

// One capture: where it starts in the source, and its length or one of the two markers above.
struct Capture
{
    const char* init;
    std::ptrdiff_t length;
};

// The state of one library call, shared by its match attempts. Only captures below level hold
// meaning; start leaves the array unset, so an index must be checked against level before it is
// read.
struct MatchState
{
    lua_State* L;
    const char* sourceStart;
    // Points at the zero that ends a Lua string, so reading *sourceEnd is allowed, but that zero
    // is not part of the source.
    const char* sourceEnd;
    int level;
    int depth;
    // Runs on over all attempts of a call and is not reset with level; many short failed attempts
    // therefore still reach the clock.
    unsigned long steps;
    Capture captures[MAX_CAPTURES];
};

void start(MatchState& ms, lua_State* L, const char* source, std::size_t length)
{
    ms.L = L;
    ms.sourceStart = source;
    ms.sourceEnd = source + length;
    ms.level = 0;
    ms.depth = 0;
    ms.steps = 0;
}

// Each step of a match counts; past the run's time the call ends.
void step(MatchState& ms)
{
    // The count goes up first, so the first look comes at step 4096 and a call with fewer steps
    // does not ask the clock at all.
    if (++ms.steps % STEPS_PER_LOOK == 0 && run_is_over())
        raise_run_over(ms.L);
}

// The character functions of <cctype> take values of 0 to 255; a plain char may be negative for
// bytes above 127.
unsigned char byteAt(const char* p) { return static_cast<unsigned char>(*p); }

// Tests c against the letter after a '%'. The lower-case letter picks the class and an upper-case
// one inverts it: %d accepts '7', %D accepts anything but a digit.
bool matchesClass(int c, int letter)
{
    bool result;
    switch (std::tolower(letter)) {
    case 'a': result = std::isalpha(c); break;
    case 'c': result = std::iscntrl(c); break;
    case 'd': result = std::isdigit(c); break;
    case 'l': result = std::islower(c); break;
    case 'p': result = std::ispunct(c); break;
    case 's': result = std::isspace(c); break;
    case 'u': result = std::isupper(c); break;
    case 'w': result = std::isalnum(c); break;
    case 'x': result = std::isxdigit(c); break;
    case 'z': result = c == 0; break;
    // Not a class letter: the escaped character stands for itself, as in "%.". Returning here
    // skips the inversion, so an upper-case letter that names no class also matches only itself.
    default: return letter == c;
    }
    return std::isupper(letter) ? !result : result;
}

// p at '[', last at its ']'.
bool matchesSet(int c, const char* p, const char* last)
{
    // The answer for a member of the set; '^' turns it round, and running out of members gives the
    // opposite.
    bool found = true;
    if (p[1] == '^') {
        found = false;
        ++p;
    }
    while (++p < last) {
        if (*p == ESCAPE) {
            ++p;
            if (matchesClass(c, byteAt(p)))
                return found;
        } else if (p[1] == '-' && p + 2 < last) {
            // A range needs a character before last on its right side: in "[a-z]" the '-' joins a
            // and z, while in "[a-]" p + 2 is the ']' and the '-' is an ordinary member.
            p += 2;
            if (byteAt(p - 2) <= c && c <= byteAt(p))
                return found;
        } else if (byteAt(p) == c) {
            return found;
        }
    }
    return !found;
}

// Where the single-character class at p ends.
const char* classEnd(MatchState& ms, const char* p)
{
    switch (*p++) {
    case ESCAPE:
        if (*p == '\0')
            luaL_error(ms.L, "malformed pattern (ends with '%%')");
        return p + 1;
    case '[':
        if (*p == '^')
            ++p;
        // The first character after '[' (or "[^") is a member, even a ']'.
        do {
            if (*p == '\0')
                luaL_error(ms.L, "malformed pattern (missing ']')");
            // Steps over an escaped character as a pair, so the ']' in "[%]]" does not end the
            // set.
            if (*(p++) == ESCAPE && *p != '\0')
                ++p;
        } while (*p != ']');
        return p + 1;
    default:
        return p;
    }
}

// Tests one source byte against the single item from p to end. The caller must have checked that
// there is a byte left to test.
bool matchesOne(int c, const char* p, const char* end)
{
    switch (*p) {
    case '.': return true;
    case ESCAPE: return matchesClass(c, byteAt(p + 1));
    case '[': return matchesSet(c, p, end - 1);
    default: return byteAt(p) == c;
    }
}

const char* match(MatchState& ms, const char* s, const char* p);

// One more level of the matcher's recursion.
const char* matchDeeper(MatchState& ms, const char* s, const char* p)
{
    // The depth is given back on success and failure alike, so it measures nesting and not the
    // number of tries. An error leaves it raised, but the MatchState is abandoned with the call.
    if (++ms.depth > MAX_DEPTH)
        luaL_error(ms.L, "pattern too complex");
    const char* result = match(ms, s, p);
    --ms.depth;
    return result;
}

// Matches "%bxy" with p at the x and returns the place after the closing character. For "%b()" on
// "(a(b)c)d" the depth goes 1, 2, 1, 0 and the result points at the d.
const char* matchBalance(MatchState& ms, const char* s, const char* p)
{
    if (p[0] == '\0' || p[1] == '\0')
        luaL_error(ms.L, "unbalanced pattern");
    // At the end of the source *s is zero, which cannot equal *p because a zero there was refused
    // above.
    if (*s != *p)
        return nullptr;
    const char open = p[0];
    const char close = p[1];
    int depth = 1;
    while (++s < ms.sourceEnd) {
        step(ms);
        // close is tested before open, so with two equal delimiters, as in "%b||", the second one
        // ends the match.
        if (*s == close) {
            if (--depth == 0)
                return s + 1;
        } else if (*s == open) {
            ++depth;
        }
    }
    return nullptr;
}

// As many as match, then fewer until the rest matches.
const char* maxExpand(MatchState& ms, const char* s, const char* p, const char* end)
{
    std::ptrdiff_t count = 0;
    while (s + count < ms.sourceEnd && matchesOne(byteAt(s + count), p, end)) {
        step(ms);
        ++count;
    }
    // Zero repetitions are tried too. For "a*ab" on "aaab" the count starts at 3, where "ab"
    // fails, and succeeds at 2.
    for (; count >= 0; --count) {
        if (const char* result = matchDeeper(ms, s + count, end + 1))
            return result;
    }
    return nullptr;
}

// As few as let the rest match.
const char* minExpand(MatchState& ms, const char* s, const char* p, const char* end)
{
    for (;;) {
        // The rest is tried before another character is taken. This loop has no step of its own;
        // each try is counted at the start of match.
        if (const char* result = matchDeeper(ms, s, end + 1))
            return result;
        if (s < ms.sourceEnd && matchesOne(byteAt(s), p, end))
            ++s;
        else
            return nullptr;
    }
}

// Opens a capture and matches the rest of the pattern inside this call. If the rest fails the
// level drops again, so another alternative sees the captures as they were.
const char* startCapture(MatchState& ms, const char* s, const char* p, std::ptrdiff_t what)
{
    if (ms.level >= MAX_CAPTURES)
        luaL_error(ms.L, "too many captures");
    ms.captures[ms.level].init = s;
    ms.captures[ms.level].length = what;
    ++ms.level;
    const char* result = matchDeeper(ms, s, p);
    if (!result)
        --ms.level;
    return result;
}

// The innermost capture still open is the one a ')' closes: in "((a)b)" the first ')' closes index
// 1 and the second, finding that one finished, closes index 0.
int captureToClose(MatchState& ms)
{
    for (int level = ms.level - 1; level >= 0; --level) {
        if (ms.captures[level].length == CAPTURE_UNFINISHED)
            return level;
    }
    return luaL_error(ms.L, "invalid pattern capture");
}

const char* endCapture(MatchState& ms, const char* s, const char* p)
{
    const int level = captureToClose(ms);
    ms.captures[level].length = s - ms.captures[level].init;
    const char* result = matchDeeper(ms, s, p);
    // Reopens the capture when the rest fails, so that a longer or shorter match inside it can
    // close it again elsewhere.
    if (!result)
        ms.captures[level].length = CAPTURE_UNFINISHED;
    return result;
}

// Turns the digit of "%1" to "%9" into an index from 0. "%0" gives -1 and is refused, as is a
// capture not yet opened or still open.
int checkCapture(MatchState& ms, int digit)
{
    const int index = digit - '1';
    if (index < 0 || index >= ms.level || ms.captures[index].length == CAPTURE_UNFINISHED)
        return luaL_error(ms.L, "invalid capture index");
    return index;
}

const char* matchCapture(MatchState& ms, const char* s, int digit)
{
    const Capture& capture = ms.captures[checkCapture(ms, digit)];
    const std::size_t length = static_cast<std::size_t>(capture.length);
    // The length test comes first and keeps memcmp inside the source. A position capture's -2
    // becomes a huge unsigned length here, so a reference back to one simply fails to match.
    if (static_cast<std::size_t>(ms.sourceEnd - s) >= length && std::memcmp(capture.init, s, length) == 0)
        return s + length;
    return nullptr;
}

// The pattern ends at its first zero byte, as in Lua 5.1.
const char* match(MatchState& ms, const char* s, const char* p)
{
    for (;;) {
        step(ms);
        switch (*p) {
        case '(':
            if (p[1] == ')')
                return startCapture(ms, s, p + 2, CAPTURE_POSITION);
            return startCapture(ms, s, p + 1, CAPTURE_UNFINISHED);
        case ')':
            return endCapture(ms, s, p + 1);
        case '\0':
            return s;
        case ESCAPE:
            if (p[1] == 'b') {
                s = matchBalance(ms, s, p + 2);
                if (!s)
                    return nullptr;
                // Past the four characters of "%bxy".
                p += 4;
                continue;
            }
            if (p[1] == 'f') {
                p += 2;
                if (*p != '[')
                    luaL_error(ms.L, "missing '[' after '%%f' in pattern");
                const char* end = classEnd(ms, p);
                // The start of the source counts as preceded by a zero byte, so "%f[%w]" can match
                // before the first letter of a word that opens the string.
                const int previous = s == ms.sourceStart ? 0 : byteAt(s - 1);
                // At the end *s is the string's terminating zero.
                if (matchesSet(previous, p, end - 1) || !matchesSet(byteAt(s), p, end - 1))
                    return nullptr;
                p = end;
                continue;
            }
            // Letters after '%' other than b and f leave the switch and are treated as
            // single-character classes below.
            if (std::isdigit(byteAt(p + 1))) {
                s = matchCapture(ms, s, byteAt(p + 1));
                if (!s)
                    return nullptr;
                p += 2;
                continue;
            }
            break;
        case '$':
            // '$' is an anchor only as the last character of the pattern; elsewhere it falls
            // through and matches itself.
            if (p[1] == '\0')
                return s == ms.sourceEnd ? s : nullptr;
            break;
        default:
            break;
        }
        // end is the character after the item, where a repetition sign may stand. For "[0-9]+x" it
        // points at the '+'.
        const char* end = classEnd(ms, p);
        // The bound is checked first, so the terminating zero is not taken for a source character,
        // not even by '.'.
        const bool matched = s < ms.sourceEnd && matchesOne(byteAt(s), p, end);
        switch (*end) {
        case '?':
            // One occurrence is tried first; if the rest then fails, the loop goes on with none, s
            // unchanged.
            if (matched) {
                if (const char* result = matchDeeper(ms, s + 1, end + 1))
                    return result;
            }
            p = end + 1;
            continue;
        case '*':
            return maxExpand(ms, s, p, end);
        case '+':
            // The first occurrence is required here, and maxExpand adds zero or more after it.
            return matched ? maxExpand(ms, s + 1, p, end) : nullptr;
        case '-':
            return minExpand(ms, s, p, end);
        default:
            if (!matched)
                return nullptr;
            // A plain item moves on inside the loop without recursion, so a long literal pattern
            // does not use up MAX_DEPTH.
            ++s;
            p = end;
            continue;
        }
    }
}

void pushCapture(MatchState& ms, int i, const char* s, const char* e)
{
    if (i >= ms.level) {
        // With no captures, index 0 means the whole match; this lets "%1" in a replacement and a
        // table lookup in gsub work without parentheses.
        if (i != 0)
            luaL_error(ms.L, "invalid capture index");
        lua_pushlstring(ms.L, s, static_cast<std::size_t>(e - s));
        return;
    }
    const Capture& capture = ms.captures[i];
    // Reached when the pattern ended with a '(' never closed, as in "(a".
    if (capture.length == CAPTURE_UNFINISHED)
        luaL_error(ms.L, "unfinished capture");
    if (capture.length == CAPTURE_POSITION)
        lua_pushinteger(ms.L, capture.init - ms.sourceStart + 1);
    else
        lua_pushlstring(ms.L, capture.init, static_cast<std::size_t>(capture.length));
}

// The captures, or the whole match (s to e) when there are none; with s
// null, nothing when there are none.
int pushCaptures(MatchState& ms, const char* s, const char* e)
{
    const int count = ms.level == 0 && s ? 1 : ms.level;
    luaL_checkstack(ms.L, count, "too many captures");
    for (int i = 0; i < count; ++i)
        pushCapture(ms, i, s, e);
    return count;
}

// A position counted from the end when negative, 0 before the start.
std::ptrdiff_t relative(lua_Integer position, std::size_t length)
{
    // For a length of 5, -1 becomes 5 and -5 becomes 1; -9 becomes -3, which the next line turns
    // into 0.
    if (position < 0)
        position += static_cast<lua_Integer>(length) + 1;
    return position >= 0 ? static_cast<std::ptrdiff_t>(position) : 0;
}

// Shared body of find and match. Both return nil alone on failure; on success find puts the first
// and last position before the captures.
int findOrMatch(lua_State* L, bool find)
{
    std::size_t sourceLength = 0;
    std::size_t patternLength = 0;
    const char* source = luaL_checklstring(L, 1, &sourceLength);
    const char* pattern = luaL_checklstring(L, 2, &patternLength);
    // From Lua's count from 1 to an offset from 0. A start before the string is moved to its
    // beginning, and one beyond its end to the end, where an empty match is still possible.
    std::ptrdiff_t init = relative(luaL_optinteger(L, 3, 1), sourceLength) - 1;
    if (init < 0)
        init = 0;
    else if (static_cast<std::size_t>(init) > sourceLength)
        init = static_cast<std::ptrdiff_t>(sourceLength);

    if (find && (lua_toboolean(L, 4) || std::strpbrk(pattern, SPECIALS) == nullptr)) {
        // memmem searches in linear time.
        const void* found = patternLength == 0 ? source + init
                                               : memmem(source + init, sourceLength - static_cast<std::size_t>(init),
                                                        pattern, patternLength);
        if (found) {
            const std::ptrdiff_t at = static_cast<const char*>(found) - source;
            lua_pushinteger(L, at + 1);
            lua_pushinteger(L, at + static_cast<std::ptrdiff_t>(patternLength));
            return 2;
        }
        lua_pushnil(L);
        return 1;
    }

    MatchState ms;
    start(ms, L, source, sourceLength);
    // '^' is taken off here because match itself has no anchor. It ties the match to init, not to
    // the start of the string: find("abc", "^b", 2) succeeds.
    const bool anchored = *pattern == '^';
    if (anchored)
        ++pattern;
    const char* from = source + init;
    do {
        ms.level = 0;
        if (const char* end = match(ms, from, pattern)) {
            if (!find)
                return pushCaptures(ms, from, end);
            lua_pushinteger(L, from - source + 1);
            // The offset after the match equals the last position counted from 1: "l+" in "hello"
            // runs from offset 2 to 4 and returns 3 and 4.
            lua_pushinteger(L, end - source);
            return pushCaptures(ms, nullptr, nullptr) + 2;
        }
    } while (from++ < ms.sourceEnd && !anchored);
    lua_pushnil(L);
    return 1;
}

int find(lua_State* L) { return findOrMatch(L, true); }

int matchFunction(lua_State* L) { return findOrMatch(L, false); }

// The iterator of gmatch; its upvalues are the string, the pattern and where
// the next search starts.
int nextMatch(lua_State* L)
{
    std::size_t length = 0;
    const char* source = lua_tolstring(L, lua_upvalueindex(1), &length);
    const char* pattern = lua_tostring(L, lua_upvalueindex(2));
    MatchState ms;
    start(ms, L, source, length);
    // The stored offset may be one past the end after an empty match at the end; the loop then
    // does not run, and returning no value ends a generic for.
    for (const char* from = source + static_cast<std::size_t>(lua_tointeger(L, lua_upvalueindex(3)));
         from <= ms.sourceEnd; ++from) {
        ms.level = 0;
        if (const char* end = match(ms, from, pattern)) {
            lua_Integer next = end - source;
            // An empty match moves on by one.
            if (end == from)
                ++next;
            lua_pushinteger(L, next);
            lua_replace(L, lua_upvalueindex(3));
            return pushCaptures(ms, from, end);
        }
    }
    return 0;
}

// A '^' is not taken off here or in nextMatch, so in gmatch it matches a '^' character.
int gmatch(lua_State* L)
{
    luaL_checkstring(L, 1);
    luaL_checkstring(L, 2);
    // Drops any further arguments, so that with the 0 pushed next the closure takes exactly the
    // three upvalues nextMatch expects.
    lua_settop(L, 2);
    lua_pushinteger(L, 0);
    lua_pushcclosure(L, nextMatch, 3);
    return 1;
}

// A replacement string: %0 the whole match, %1..%9 the captures, % and any
// other character that character.
void addReplacementText(MatchState& ms, luaL_Buffer* buffer, const char* s, const char* e)
{
    std::size_t length = 0;
    // A number in slot 3 is turned into a string in place by this call, so later matches find a
    // string there; addReplacement accepts both types.
    const char* text = lua_tolstring(ms.L, 3, &length);
    for (std::size_t i = 0; i < length; ++i) {
        step(ms);
        if (text[i] != ESCAPE) {
            luaL_addchar(buffer, text[i]);
            continue;
        }
        // A '%' at the end takes the string's terminating zero.
        ++i;
        if (!std::isdigit(byteAt(text + i))) {
            luaL_addchar(buffer, text[i]);
        } else if (text[i] == '0') {
            luaL_addlstring(buffer, s, static_cast<std::size_t>(e - s));
        } else {
            pushCapture(ms, text[i] - '1', s, e);
            luaL_addvalue(buffer);
        }
    }
}

// Appends what replaces the match from s to e: expanded text, a function's result or a table's
// entry under the first capture.
void addReplacement(MatchState& ms, luaL_Buffer* buffer, const char* s, const char* e)
{
    lua_State* L = ms.L;
    switch (lua_type(L, 3)) {
    case LUA_TNUMBER:
    case LUA_TSTRING:
        addReplacementText(ms, buffer, s, e);
        return;
    case LUA_TFUNCTION: {
        lua_pushvalue(L, 3);
        const int count = pushCaptures(ms, s, e);
        lua_call(L, count, 1);
        break;
    }
    case LUA_TTABLE:
        pushCapture(ms, 0, s, e);
        lua_gettable(L, 3);
        break;
    }
    if (!lua_toboolean(L, -1)) {
        // nil or false keeps the match as it was.
        lua_pop(L, 1);
        lua_pushlstring(L, s, static_cast<std::size_t>(e - s));
    } else if (!lua_isstring(L, -1)) {
        luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
    }
    // Takes the value from the top of the stack into the buffer. The buffer may keep pieces on the
    // stack itself, so nothing else may be left above them.
    luaL_addvalue(buffer);
}

int gsub(lua_State* L)
{
    std::size_t sourceLength = 0;
    const char* source = luaL_checklstring(L, 1, &sourceLength);
    const char* pattern = luaL_checkstring(L, 2);
    const int replacementType = lua_type(L, 3);
    // The default is never a restriction: a source of n characters has at most n + 1 matches, one
    // before each character and one at the end.
    const int most = luaL_optint(L, 4, static_cast<int>(sourceLength + 1));
    luaL_argcheck(L,
                  replacementType == LUA_TNUMBER || replacementType == LUA_TSTRING ||
                      replacementType == LUA_TFUNCTION || replacementType == LUA_TTABLE,
                  3, "string/function/table expected");
    const bool anchored = *pattern == '^';
    if (anchored)
        ++pattern;
    luaL_Buffer buffer;
    luaL_buffinit(L, &buffer);
    MatchState ms;
    start(ms, L, source, sourceLength);
    int count = 0;
    while (count < most) {
        ms.level = 0;
        const char* end = match(ms, source, pattern);
        if (end) {
            ++count;
            addReplacement(ms, &buffer, source, end);
        }
        // After an empty match, or none, one character is copied unchanged to move on. gsub("abc",
        // "", "-") thus gives "-a-b-c-" and 4, the last match being at the end, where the loop
        // stops.
        if (end && end > source)
            source = end;
        else if (source < ms.sourceEnd)
            luaL_addchar(&buffer, *source++);
        else
            break;
        if (anchored)
            break;
    }
    // Copies what remains after the limit of replacements was reached or an anchored pattern had
    // its single try.
    luaL_addlstring(&buffer, source, static_cast<std::size_t>(ms.sourceEnd - source));
    luaL_pushresult(&buffer);
    lua_pushinteger(L, count);
    return 2;
}

// Not a pattern function, but an empty string repeated 2^31-1 times runs for
// seconds inside one call without taking any memory.
int rep(lua_State* L)
{
    std::size_t length = 0;
    const char* text = luaL_checklstring(L, 1, &length);
    int count = luaL_checkint(L, 2);
    luaL_Buffer buffer;
    luaL_buffinit(L, &buffer);
    MatchState ms;
    start(ms, L, text, length);
    // An empty text skips the loop whatever the count, and a zero or negative count gives an empty
    // string.
    while (length > 0 && count-- > 0) {
        step(ms);
        luaL_addlstring(&buffer, text, length);
    }
    luaL_pushresult(&buffer);
    return 1;
}

} // namespace

// Leaves the stack as it found it, and does nothing when the state has no string table.
void bound_string_patterns(lua_State* L)
{
    static const luaL_Reg functions[] = {
        {"find", find}, {"match", matchFunction}, {"gmatch", gmatch}, {"gsub", gsub}, {"rep", rep}, {nullptr, nullptr},
    };
    lua_getglobal(L, LUA_STRLIBNAME);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    for (const luaL_Reg* function = functions; function->name; ++function) {
        lua_pushcfunction(L, function->func);
        lua_setfield(L, -2, function->name);
    }
    // The old name, where the library still has it.
    lua_getfield(L, -1, "gfind");
    // Only a name that is already there is replaced; a library without gfind does not gain it.
    const bool hasOldName = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (hasOldName) {
        lua_pushcfunction(L, gmatch);
        lua_setfield(L, -2, "gfind");
    }
    lua_pop(L, 1);
}

} // namespace lua_tinker
