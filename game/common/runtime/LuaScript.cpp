/*
 * Owns the one Lua state, feeds it script files and checks what comes back from it. InitLua
 * creates the state and runs the configuration scripts through ExecuteLua, which refuses a bad
 * file before any of it runs. Refusals and script errors alike end in SetResourceError, prefixed
 * with a script's name; where the error names no script, the one set by the innermost ScriptCalls
 * is used. HeldToRange and HeldToLength turn unsuitable results into such errors too, and return a
 * harmless 0 or "" so that callers can carry on.
 */
#include "common/runtime/LuaScript.h"

#include "common/base/GameAssert.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "device/VuzDevice.h"
#include "io/FileSizeLimit.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "lua/LuaTinker.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

lua_State* L = nullptr;
char g_scriptBuffer[MAX_SCRIPT_BUFFER];

namespace {

// The largest script: rounded up to four bytes it stays below the buffer.
const vuz::s32 MAX_SCRIPT_SIZE = MAX_SCRIPT_BUFFER - 4;

// Null while no ScriptCalls is alive; ScriptOf then falls back to a general phrase.
const char* s_expectedScript = nullptr;

const char* ScriptOf(const char* file)
{
    return file ? file : (s_expectedScript ? s_expectedScript : "the game's scripts");
}

void ReportScriptError(const char* file, const char* what)
{
    SetResourceError(std::string(ScriptOf(file)) + ": " + what);
}

// The line the program would end with on that resource error.
std::string LastScriptLine(const char* file, const char* what)
{
    return std::string("game: ") + ScriptOf(file) + ": " + what;
}

// Handed to the Lua binding by address, so it has to last as long as any state that uses it.
const lua_tinker::error_sink RESOURCE_ERRORS = {ReportScriptError, LastScriptLine, RESOURCE_ERROR_STATUS};

bool Refuse(const char* fileName, const std::string& what)
{
    // The placeholder keeps a null name from reaching ScriptOf, which would blame the expected
    // script instead.
    ReportScriptError(fileName ? fileName : "(unnamed)", what.c_str());
    return false;
}

} // namespace

// Only the pointer is kept, so the text must outlive this object. The former value is saved before
// it is replaced, which lets these objects nest as long as they are destroyed in reverse order.
ScriptCalls::ScriptCalls(const char* script) : m_previous(s_expectedScript)
{
    s_expectedScript = script;
}

ScriptCalls::~ScriptCalls()
{
    s_expectedScript = m_previous;
}

bool InitLua()
{
    // The libraries a script may use, within the limits of memory and time.
    L = lua_tinker::new_state();
    lua_tinker::set_error_sink(L, &RESOURCE_ERRORS);
    return RefreshLua();
}

bool RefreshLua()
{
    static const char* const scripts[] = {GAME_CONFIG_SCRIPT, LEVEL_CONFIG_SCRIPT, SOUND_CONFIG_SCRIPT};
    for (const char* script : scripts) {
        if (!ExecuteLua(L, script))
            return false;
    }
    return true;
}

bool ExecuteLua(lua_State* state, const char* fileName)
{
    vuz::VuzDevice* device = Root::GetSingleton()->m_device;
    vuz::io::IFileSystem* fileSystem = device ? device->getFileSystem() : nullptr;
    if (!fileSystem) {
        GAME_ASSERT(false);
        return false;
    }
    lua_tinker::set_error_sink(state, &RESOURCE_ERRORS);

    std::string fault;
    vuz::io::IReadFile* file =
        vuz::io::openWithinLimit(fileSystem, fileName, {MAX_SCRIPT_SIZE, "a script may hold"}, &fault);
    if (!file)
        return Refuse(fileName, fault);

    const vuz::s32 sz = file->getSize();

    std::memset(g_scriptBuffer, 0, sizeof g_scriptBuffer);
    // A negative size is read as 0 bytes, since the cast to unsigned would turn it into a huge
    // count. The buffer was zeroed first, so the text is followed by zeros even at the largest
    // size.
    const vuz::s32 count = file->read(g_scriptBuffer, static_cast<vuz::u32>(std::max<vuz::s32>(sz, 0)));
    // The file is released before the checks below, so that none of their early returns can leak
    // it.
    file->drop();
    if (sz <= 0)
        return Refuse(fileName, "empty");
    if (count != sz)
        return Refuse(fileName, "could not be read whole");
    // Lua 5.1's check of precompiled chunks lets damaged or crafted ones
    // break the interpreter itself; the game's scripts are text.
    if (g_scriptBuffer[0] == LUA_SIGNATURE[0])
        return Refuse(fileName, "a precompiled chunk, not a script");

    return lua_tinker::dobuffer(state, g_scriptBuffer, static_cast<unsigned>(count), fileName);
}

double HeldToRange(const std::string& source, const lua_tinker::returned_value& result, int least, int most,
                   bool whole)
{
    // A call that failed has been reported already.
    if (!L || lua_tinker::has_failed(L))
        return 0.0;
    const double number = result.number;
    // The type is tested as well as the value, so the string "5" is refused where the number 5
    // passes. NaN fails both comparisons and goes on to the error.
    if (result.type == LUA_TNUMBER && (!whole || number == std::floor(number)) && number >= least && number <= most)
        return number;
    char returned[64];
    if (result.type == LUA_TNUMBER && number != number)
        std::snprintf(returned, sizeof returned, "nan");
    else if (result.type == LUA_TNUMBER)
        std::snprintf(returned, sizeof returned, "%.14g", number);
    else if (result.type == LUA_TNIL || result.type == LUA_TNONE)
        std::snprintf(returned, sizeof returned, "nothing");
    else
        std::snprintf(returned, sizeof returned, "a %s", lua_typename(L, result.type));
    // With the range 1 to 20 and a result of 2.5 this reads "`GetLevelNumber' returned 2.5, not a
    // whole number from 1 to 20".
    const std::string what = source + " " + returned + ", not a " + (whole ? "whole " : "") + "number from " +
                             std::to_string(least) + " to " + std::to_string(most);
    lua_tinker::detail::fail(L, nullptr, what.c_str());
    return 0.0;
}

// Returns the caller's own pointer when the text fits, not a copy, so the result lasts only as
// long as that text does.
const char* HeldToLength(const std::string& source, const char* text, lua_tinker::text_kind kind)
{
    if (!text || !L || lua_tinker::has_failed(L))
        return "";
    const std::string past = lua_tinker::past_bound(text, kind);
    if (past.empty())
        return text;
    lua_tinker::detail::fail(L, nullptr, (source + " " + past).c_str());
    return "";
}

void ReleaseLua()
{
    if (L) {
        lua_tinker::close_state(L);
        // Clearing the pointer makes a second call harmless and lets HeldToRange and HeldToLength
        // see that there is no state.
        L = nullptr;
    }
}

namespace {

// Stores one result through the caller's pointer.
void storeParam(char conversion, int width, int slot, va_list* pointers)
{
    switch (conversion) {
    case 'd':
        *va_arg(*pointers, int*) = lua_tinker::read<int>(L, slot);
        break;
    case 'f':
        *va_arg(*pointers, float*) = lua_tinker::read<float>(L, slot);
        break;
    case 'x':
        *va_arg(*pointers, unsigned int*) = lua_tinker::read<unsigned int>(L, slot);
        break;
    case 's': {
        // Bounded copy: the caller's buffer size comes from the width.
        char* buffer = va_arg(*pointers, char*);
        const char* text = lua_tostring(L, slot);
        // "%15s" gives a capacity of 16: at most 15 bytes are copied and the terminator takes the
        // last one. A result that is neither text nor number gives a null text and so an empty
        // string.
        const size_t capacity = width > 0 ? static_cast<size_t>(width) + 1 : SCRIPT_PARAM_TEXT_SIZE;
        const size_t length = text ? std::min(std::strlen(text), capacity - 1) : 0;
        if (length)
            std::memcpy(buffer, text, length);
        buffer[length] = '\0';
        break;
    }
    default:
        GAME_ASSERT(0);
    }
}

} // namespace

int GetParamsFromScript(const char* function, const char* format, ...)
{
    // Results are addressed from this mark, the first at base + 1, so values already on the stack
    // stay untouched and the settop at the end removes just what the call left.
    const int base = lua_gettop(L);
    GAME_ASSERT(lua_checkstack(L, 1));
    lua_getglobal(L, function);
    lua_call(L, 0, LUA_MULTRET);
    const int n = lua_gettop(L) - base;

    va_list pointers;
    va_start(pointers, format);
    int i = 1;
    // Stops at whichever runs out first. With fewer results than conversions the remaining
    // pointers are not written, so callers should compare the returned count or set defaults
    // beforehand.
    for (const char* p = format; *p && i <= n; ++p) {
        if (*p != '%')
            continue;
        int width = 0;
        // The cap of 1 << 20 keeps a long run of digits from overflowing the int.
        while (p[1] >= '0' && p[1] <= '9')
            width = std::min(width * 10 + (*++p - '0'), 1 << 20);
        if (!*++p)
            break;
        storeParam(*p, width, base + i, &pointers);
        ++i;
    }
    va_end(pointers);

    lua_settop(L, base);
    return n;
}
