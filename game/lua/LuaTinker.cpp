#include "lua/LuaTinker.h"

#include "lua/LuaSandbox.h"
#include "lua/RunWatchdog.h"

#include "common/base/GameAssert.h"
#include "common/base/OneLine.h"
#include "core/vuzMath.h"

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace lua_tinker {

namespace {

const char* const kTextsKey = "lua_tinker.texts";
const char* const kVarKey = "lua_tinker.var";
const char* const kSinkKey = "lua_tinker.sink";
const char* const kFailedKey = "lua_tinker.failed";
const char* const kUnnamedChunk = "lua_tinker::dobuffer()";

// Lua 5.1 promises only about twenty free slots; every push asks first.
void reserve(lua_State* L, int slots)
{
    if (!lua_checkstack(L, slots))
        print_error(L, "lua_tinker: no room for %d more values on the Lua stack", slots);
}

// Numbers become integers the way the game's 32-bit ARM target converts them.
int toInt(lua_State* L, int index) { return vuz::core::truncateSaturated<std::int32_t>(lua_tonumber(L, index)); }

// `long` is 32 bits on the ARM target; game values never need more.
double clampLong(long value)
{
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<double>(value);
}

double clampUnsignedLong(unsigned long value)
{
    if (value > std::numeric_limits<std::uint32_t>::max())
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<double>(value);
}

void pushNumber(lua_State* L, double value)
{
    reserve(L, 1);
    lua_pushnumber(L, value);
}

// The eight bytes of a 64-bit userdata; zero for anything else.
std::uint64_t userdataBytes(lua_State* L, int index)
{
    std::uint64_t bytes = 0;
    if (lua_type(L, index) == LUA_TUSERDATA && lua_objlen(L, index) >= sizeof bytes)
        std::memcpy(&bytes, lua_touserdata(L, index), sizeof bytes);
    return bytes;
}

void push64(lua_State* L, const void* bytes, const char* metatable)
{
    reserve(L, 2);
    std::memcpy(lua_newuserdata(L, 8), bytes, 8);
    lua_getglobal(L, metatable);
    if (lua_istable(L, -1))
        lua_setmetatable(L, -2);
    else
        lua_pop(L, 1);
}

int compare64(lua_State* L)
{
    const std::uint64_t a = userdataBytes(L, 1);
    const std::uint64_t b = userdataBytes(L, 2);
    return std::memcmp(&a, &b, sizeof a);
}

int s64ToString(lua_State* L)
{
    char text[32];
    std::snprintf(text, sizeof text, "%" PRId64, static_cast<std::int64_t>(userdataBytes(L, 1)));
    lua_pushstring(L, text);
    return 1;
}

int u64ToString(lua_State* L)
{
    char text[32];
    std::snprintf(text, sizeof text, "%" PRIu64, userdataBytes(L, 1));
    lua_pushstring(L, text);
    return 1;
}

// Intended: the bytes compare as a string, not as a number.
int equal64(lua_State* L)
{
    lua_pushboolean(L, compare64(L) == 0);
    return 1;
}

int less64(lua_State* L)
{
    lua_pushboolean(L, compare64(L) < 0);
    return 1;
}

int lessEqual64(lua_State* L)
{
    lua_pushboolean(L, compare64(L) <= 0);
    return 1;
}

void registerMetatable64(lua_State* L, const char* name, lua_CFunction toString)
{
    reserve(L, 3);
    lua_newtable(L);
    lua_pushstring(L, "__name");
    lua_pushstring(L, name);
    lua_rawset(L, -3);
    lua_pushstring(L, "__tostring");
    lua_pushcfunction(L, toString);
    lua_rawset(L, -3);
    lua_pushstring(L, "__eq");
    lua_pushcfunction(L, equal64);
    lua_rawset(L, -3);
    lua_pushstring(L, "__lt");
    lua_pushcfunction(L, less64);
    lua_rawset(L, -3);
    lua_pushstring(L, "__le");
    lua_pushcfunction(L, lessEqual64);
    lua_rawset(L, -3);
    lua_setglobal(L, name);
}

// A popped text must outlive its slot: the registry keeps the string alive
// for the rest of the state's life. Strings are interned, so each distinct
// text is kept once.
void keepText(lua_State* L)
{
    reserve(L, 3);
    lua_getfield(L, LUA_REGISTRYINDEX, kTextsKey);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, -1);
        lua_setfield(L, LUA_REGISTRYINDEX, kTextsKey);
    }
    lua_pushvalue(L, -2);
    lua_pushboolean(L, 1);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

const char* popText(lua_State* L)
{
    const char* text = lua_tolstring(L, -1, nullptr);
    if (text)
        keepText(L);
    lua_pop(L, 1);
    return text;
}

// The variable a metatable entry is bound to, or null for a plain entry.
var_base* boundVariable(lua_State* L, int index)
{
    if (lua_type(L, index) != LUA_TUSERDATA || !lua_getmetatable(L, index))
        return nullptr;
    lua_getfield(L, LUA_REGISTRYINDEX, kVarKey);
    const bool isVariable = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    return isVariable ? *static_cast<var_base**>(lua_touserdata(L, index)) : nullptr;
}

const error_sink* sinkOf(lua_State* L)
{
    reserve(L, 1);
    lua_getfield(L, LUA_REGISTRYINDEX, kSinkKey);
    const error_sink* sink = static_cast<const error_sink*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return sink;
}

// The most of a script's error that a report keeps, as print_error's.
const std::size_t ERROR_TEXT_MOST = 4095;

// The error value at the slot as text, in one line: a script's error may
// hold line ends and a terminal's escapes, and be of any length.
std::string errorText(lua_State* L, int index)
{
    std::size_t length = 0;
    if (const char* message = lua_tolstring(L, index, &length))
        return OneLine(std::string(message, std::min(length, ERROR_TEXT_MOST)));
    return std::string("(error value of type ") + luaL_typename(L, index) + ")";
}

// A message that Lua placed in the named script ("script:N: what") reads
// "line N: what"; any other is kept as it is.
std::string located(const char* script, const std::string& message)
{
    if (!script)
        return message;
    const std::size_t length = std::strlen(script);
    if (message.compare(0, length, script) != 0 || message.size() <= length || message[length] != ':')
        return message;
    std::size_t end = length + 1;
    while (end < message.size() && std::isdigit(static_cast<unsigned char>(message[end])))
        ++end;
    if (end == length + 1 || end >= message.size() || message[end] != ':')
        return message;
    std::size_t rest = end + 1;
    if (rest < message.size() && message[rest] == ' ')
        ++rest;
    return "line " + message.substr(length + 1, end - length - 1) + ": " + message.substr(rest);
}

// Reports the error value on top of the stack and stops; the report starts
// with the script's name when the chunk came from a named script.
[[noreturn]] void reportError(lua_State* L, const char* scriptName)
{
    const std::string what = located(scriptName, errorText(L, -1));
    if (scriptName)
        print_error(L, "%s: %s", scriptName, what.c_str());
    print_error(L, "%s", what.c_str());
}

// The handler of a named script's chunk; the name is its upvalue. Under a
// sink the error value is left to the caller.
int onErrorInScript(lua_State* L)
{
    if (sinkOf(L))
        return 1;
    reportError(L, lua_tostring(L, lua_upvalueindex(1)));
}

// Pushes the handler for a chunk; returns its slot.
int pushHandler(lua_State* L, const char* scriptName)
{
    reserve(L, 3);
    if (scriptName) {
        lua_pushstring(L, scriptName);
        lua_pushcclosure(L, onErrorInScript, 1);
    } else {
        lua_pushcfunction(L, on_error);
    }
    return lua_gettop(L);
}

// The hook runs after every so many instructions: often enough that a stop
// request is seen at once, seldom enough that it costs nothing to speak of.
const int HOOK_STEP = 1000;
static_assert(INSTRUCTION_LIMIT % HOOK_STEP == 0, "the limit is reached on a hook");

const char* const STOPPED = "stopped: the program is ending";
const char* const PAST_TIME = "seconds of processor time";

const int MEMORY_LIMIT_MIB = static_cast<int>(MEMORY_LIMIT_BYTES >> 20);
static_assert(MEMORY_LIMIT_BYTES % (1u << 20) == 0, "the limit is named in MiB");

// Which limit ended the run in progress.
enum class Over
{
    None,
    Stop,
    Instructions,
    Time,
    Budget,
    Memory,
};

// The limited run in progress: what it is called, for its report, the
// instructions it has run and which limit it has passed. Its processor time
// is the watchdog's (RunWatchdog.h): the run's deadline is its own limit or
// the end of the budget in force, whichever comes first. The states are
// used from the main thread only.
struct LimitedRun
{
    bool active = false;
    const char* label = nullptr;
    long instructions = 0;
    Over over = Over::None;
    // The thread's processor time at which the budget in force is spent.
    double budgetEnd = std::numeric_limits<double>::infinity();
    bool budgetFirst = false;
};
LimitedRun s_limitedRun;
bool (*s_isStopRequested)() = nullptr;
double s_timeLimit = TIME_LIMIT_SECONDS;
double s_watchdogGrace = WATCHDOG_GRACE_SECONDS;

// The budget in force, and the processor time the runs have taken of it.
struct BudgetInForce
{
    bool active = false;
    time_budget budget{};
    double spent = 0.0;
};
BudgetInForce s_budget;

bool stopRequested() { return s_isStopRequested && s_isStopRequested(); }

// Whether the run in progress is past a limit or asked to stop.
bool runIsOver()
{
    if (!s_limitedRun.active)
        return false;
    if (s_limitedRun.over != Over::None)
        return true;
    if (stopRequested())
        s_limitedRun.over = Over::Stop;
    else if (time_is_up())
        s_limitedRun.over = s_limitedRun.budgetFirst ? Over::Budget : Over::Time;
    return s_limitedRun.over != Over::None;
}

// Raises the error "WHERE[`label' ]ran past the BOUND of AMOUNT UNIT[ for
// WHAT]", WHERE the script's line at that level of the call stack. Only C
// values live here: the error unwinds by a long jump.
[[noreturn]] void raisePast(lua_State* L, int level, const char* bound, double amount, const char* unit,
                            const char* what = nullptr)
{
    luaL_where(L, level);
    int pieces = 1;
    if (s_limitedRun.label) {
        lua_pushfstring(L, "`%s' ", s_limitedRun.label);
        ++pieces;
    }
    lua_pushfstring(L, "ran past the %s of %f %s", bound, amount, unit);
    ++pieces;
    if (what) {
        lua_pushfstring(L, " for %s", what);
        ++pieces;
    }
    lua_concat(L, pieces);
    lua_error(L);
    std::abort(); // lua_error does not return
}

// The same as a text, for a run that never starts or a last line.
std::string pastText(const char* label, const char* bound, double amount, const char* unit,
                     const char* what = nullptr)
{
    char number[32];
    std::snprintf(number, sizeof number, LUA_NUMBER_FMT, amount);
    return (label ? std::string("`") + label + "' " : std::string()) + "ran past the " + bound + " of " + number +
           " " + unit + (what ? std::string(" for ") + what : std::string());
}

// The error of the limit the run has passed; `level` as for luaL_where.
[[noreturn]] void raiseOver(lua_State* L, int level)
{
    switch (s_limitedRun.over) {
    case Over::Instructions:
        raisePast(L, level, "limit", INSTRUCTION_LIMIT, "instructions");
    case Over::Time:
        raisePast(L, level, "limit", s_timeLimit, PAST_TIME);
    case Over::Budget:
        raisePast(L, level, "budget", s_budget.budget.seconds, PAST_TIME, s_budget.budget.name);
    case Over::Memory:
        raisePast(L, level, "limit", MEMORY_LIMIT_MIB, "MiB of memory");
    case Over::Stop:
    case Over::None:
        break;
    }
    lua_pushstring(L, STOPPED);
    lua_error(L);
    std::abort(); // lua_error does not return
}

void stopRunaway(lua_State* L, lua_Debug*)
{
    s_limitedRun.instructions += HOOK_STEP;
    if (s_limitedRun.instructions >= INSTRUCTION_LIMIT && s_limitedRun.over == Over::None)
        s_limitedRun.over = Over::Instructions;
    // A hook runs in the function it stopped: level 0 is the script's line.
    if (runIsOver())
        raiseOver(L, 0);
}

// Set by the watchdog when the run's time is up, for the next instruction.
void stopAtOnce(lua_State* L, lua_Debug*)
{
    if (runIsOver())
        raiseOver(L, 0);
    lua_sethook(L, stopRunaway, LUA_MASKCOUNT, HOOK_STEP);
}

// The bytes a state has taken; its allocator's own data.
struct MemoryBudget
{
    std::size_t used = 0;
};

// While a limited run is in progress no state grows past the limit; the
// refusal is Lua's own memory error, which unwinds the run. Outside runs the
// binding's own small pushes are never refused: Lua 5.1 could only panic.
void* allocate(void* budgetData, void* block, std::size_t oldSize, std::size_t newSize)
{
    MemoryBudget* budget = static_cast<MemoryBudget*>(budgetData);
    if (!block)
        oldSize = 0;
    if (newSize == 0) {
        std::free(block);
        budget->used -= oldSize;
        return nullptr;
    }
    if (newSize > oldSize && s_limitedRun.active && budget->used - oldSize + newSize > MEMORY_LIMIT_BYTES) {
        if (s_limitedRun.over == Over::None)
            s_limitedRun.over = Over::Memory;
        return nullptr;
    }
    void* moved = std::realloc(block, newSize);
    if (moved)
        budget->used = budget->used - oldSize + newSize;
    return moved;
}

// As Lua's own stand-alone states report an error outside any protected call.
int panic(lua_State* L)
{
    const char* message = lua_tostring(L, -1);
    std::fprintf(stderr, "PANIC: unprotected error in call to Lua API (%s)\n", message ? message : "?");
    return 0;
}

// pcall and xpcall as the base library has them, except that the error of a
// run past a limit goes on through them: a script cannot catch it and run on.
int pcallKeepingLimits(lua_State* L)
{
    luaL_checkany(L, 1);
    const int status = lua_pcall(L, lua_gettop(L) - 1, LUA_MULTRET, 0);
    if (status != 0 && s_limitedRun.over != Over::None)
        raiseOver(L, 1);
    lua_pushboolean(L, status == 0);
    lua_insert(L, 1);
    return lua_gettop(L);
}

int xpcallKeepingLimits(lua_State* L)
{
    luaL_checkany(L, 2);
    lua_settop(L, 2);
    // The handler under the function.
    lua_insert(L, 1);
    const int status = lua_pcall(L, 0, LUA_MULTRET, 1);
    if (status != 0 && s_limitedRun.over != Over::None)
        raiseOver(L, 1);
    lua_pushboolean(L, status == 0);
    lua_replace(L, 1);
    return lua_gettop(L);
}

// coroutine.resume, the library's own as upvalue 1, likewise. (Its argument
// errors name the function "?".)
int resumeKeepingLimits(lua_State* L)
{
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    if (s_limitedRun.over != Over::None)
        raiseOver(L, 1);
    return lua_gettop(L);
}

// A function coroutine.wrap made, upvalue 1. The library's adds the place of
// the call to the coroutine's error, which names its own place already: past
// a limit the run's error is raised once, at the place of the call.
int callWrappedKeepingLimits(lua_State* L)
{
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    if (lua_pcall(L, lua_gettop(L) - 1, LUA_MULTRET, 0) != 0) {
        if (s_limitedRun.over != Over::None)
            raiseOver(L, 1);
        lua_error(L);
    }
    return lua_gettop(L);
}

// coroutine.wrap, the library's own as upvalue 1.
int wrapKeepingLimits(lua_State* L)
{
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    lua_pushcclosure(L, callWrappedKeepingLimits, 1);
    return 1;
}

void keepLimitsThroughCatches(lua_State* L)
{
    lua_pushcfunction(L, pcallKeepingLimits);
    lua_setglobal(L, "pcall");
    lua_pushcfunction(L, xpcallKeepingLimits);
    lua_setglobal(L, "xpcall");
    lua_getglobal(L, LUA_COLIBNAME);
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "resume");
        lua_pushcclosure(L, resumeKeepingLimits, 1);
        lua_setfield(L, -2, "resume");
        lua_getfield(L, -1, "wrap");
        lua_pushcclosure(L, wrapKeepingLimits, 1);
        lua_setfield(L, -2, "wrap");
    }
    lua_pop(L, 1);
}

// What a run whose time is up says: past its own limit or the budget's.
std::string timeUpText(const char* label, bool budgetFirst)
{
    if (budgetFirst)
        return pastText(label, "budget", s_budget.budget.seconds, PAST_TIME, s_budget.budget.name);
    return pastText(label, "limit", s_timeLimit, PAST_TIME);
}

// The line a run leaves when its time is up where no error can end it: the
// sink's, or else "[FILE: ]WHAT" as a report without a sink would read.
std::string lineOfTimeUp(lua_State* L, const std::string& what, const char* file)
{
    const error_sink* sink = sinkOf(L);
    if (sink && sink->last_line)
        return sink->last_line(file, what.c_str()) + "\n";
    return (file ? std::string(file) + ": " : std::string()) + what + "\n";
}

// A run that does not start fails as a failed call leaves it: the function
// and its arguments replaced by the error, which a state without a sink
// reports.
int refuseRun(lua_State* L, int argumentCount, const std::string& what)
{
    lua_pop(L, argumentCount + 1);
    lua_pushlstring(L, what.data(), what.size());
    if (!sinkOf(L))
        reportError(L, nullptr);
    return LUA_ERRRUN;
}

// t[k] as a script reads it, metamethods and all: 1 the table, 2 the key.
int readEntry(lua_State* L)
{
    lua_gettable(L, 1);
    return 1;
}

// Runs the loaded chunk above the handler; `file` names the script in
// reports. True when the chunk ran to its end.
bool runLoaded(lua_State* L, int handler, int loadResult, const char* file, const char* label)
{
    bool ran = false;
    if (loadResult != 0) {
        if (!sinkOf(L))
            reportError(L, file);
        detail::fail_with_top(L, file ? file : "");
    } else if (limited_pcall(L, 0, 0, handler, label, file) == 0) {
        ran = true;
    } else {
        // Without a sink the handler has stopped every error but those that
        // bypass it (out of memory), whose message is dropped.
        detail::fail_with_top(L, file ? file : "");
    }
    lua_settop(L, handler - 1);
    return ran;
}

} // namespace

void set_error_sink(lua_State* L, const error_sink* sink)
{
    reserve(L, 1);
    if (sink)
        lua_pushlightuserdata(L, const_cast<error_sink*>(sink));
    else
        lua_pushnil(L);
    lua_setfield(L, LUA_REGISTRYINDEX, kSinkKey);
}

bool has_failed(lua_State* L)
{
    reserve(L, 1);
    lua_getfield(L, LUA_REGISTRYINDEX, kFailedKey);
    const bool failed = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    return failed;
}

int limited_pcall(lua_State* L, int argumentCount, int resultCount, int handler, const char* label, const char* file)
{
    if (stopRequested()) {
        // As a failed call leaves it: the function and its arguments replaced
        // by the error.
        lua_pop(L, argumentCount + 1);
        lua_pushstring(L, STOPPED);
        return LUA_ERRRUN;
    }
    const bool outermost = !s_limitedRun.active;
    const double started = thread_seconds();
    double budgetEnd = s_limitedRun.budgetEnd;
    if (outermost) {
        budgetEnd = std::numeric_limits<double>::infinity();
        if (s_budget.active) {
            const double left = s_budget.budget.seconds - s_budget.spent;
            if (left <= 0.0)
                return refuseRun(L, argumentCount, timeUpText(label, true));
            budgetEnd = started + left;
        }
    }
    // From the start: a short script may spend all its time in one call.
    const double ownEnd = started + s_timeLimit;
    const bool budgetFirst = budgetEnd < ownEnd;

    const std::string lastLine = lineOfTimeUp(L, timeUpText(label, budgetFirst), file);
    const lua_Hook previousHook = lua_gethook(L);
    const int previousMask = lua_gethookmask(L);
    const int previousCount = lua_gethookcount(L);
    const LimitedRun previousRun = s_limitedRun;
    s_limitedRun.active = true;
    s_limitedRun.label = label;
    s_limitedRun.instructions = 0;
    s_limitedRun.over = Over::None;
    s_limitedRun.budgetEnd = budgetEnd;
    s_limitedRun.budgetFirst = budgetFirst;
    watched_run run;
    run.state = L;
    run.hook = stopAtOnce;
    run.deadline = budgetFirst ? budgetEnd : ownEnd;
    run.grace = s_watchdogGrace;
    run.lastLine = lastLine.c_str();
    run.lastLineLength = lastLine.size();
    const error_sink* sink = sinkOf(L);
    run.status = sink && sink->last_line ? sink->last_status : -1;
    const watched_run outer = watch(run);
    if (const char* missing = missing_watchdog()) {
        // Unwatched, a call of the string library could hold the game for ever.
        watch(outer);
        s_limitedRun = previousRun;
        return refuseRun(L, argumentCount,
                         (label ? std::string("`") + label + "' " : std::string()) +
                             "cannot be run without a watchdog: " + missing);
    }
    lua_sethook(L, stopRunaway, LUA_MASKCOUNT, HOOK_STEP);
    const int result = lua_pcall(L, argumentCount, resultCount, handler);
    watch(outer);
    lua_sethook(L, previousHook, previousMask, previousCount);
    const bool pastMemory = result != 0 && s_limitedRun.over == Over::Memory;
    s_limitedRun = previousRun;
    if (outermost && s_budget.active)
        s_budget.spent += thread_seconds() - started;
    if (pastMemory) {
        // Lua's memory error bypasses the handler and says only "not enough
        // memory"; the run is over, so its memory may grow again.
        lua_pop(L, 1);
        if (label)
            lua_pushfstring(L, "`%s' ran past the limit of %d MiB of memory", label, MEMORY_LIMIT_MIB);
        else
            lua_pushfstring(L, "ran past the limit of %d MiB of memory", MEMORY_LIMIT_MIB);
        if (!sink)
            reportError(L, nullptr);
    }
    return result;
}

std::string past_bound(const char* text, text_kind kind)
{
    struct Bound
    {
        const char* kind;
        std::size_t most;
    };
    static const Bound BOUNDS[] = {{"a name", 255}, {"a path", 1023}, {"a text", 4095}};
    const Bound& bound = BOUNDS[static_cast<int>(kind)];
    const std::size_t length = text ? std::strlen(text) : 0;
    if (length <= bound.most)
        return std::string();
    return "of " + std::to_string(length) + " bytes, more than the " + std::to_string(bound.most) + " " + bound.kind +
           " may hold";
}

void begin_budget(const time_budget& budget)
{
    s_budget.active = true;
    s_budget.budget = budget;
    s_budget.spent = 0.0;
}

void end_budget()
{
    s_budget = BudgetInForce();
}

lua_State* new_state()
{
    lua_State* L = lua_newstate(allocate, new MemoryBudget());
    if (!L)
        return nullptr;
    lua_atpanic(L, panic);
    open_sandbox(L);
    keepLimitsThroughCatches(L);
    return L;
}

void get_field(lua_State* L, int index, const char* key)
{
    reserve(L, 5);
    if (index < 0 && index > LUA_REGISTRYINDEX)
        index = lua_gettop(L) + index + 1;
    if (!lua_getmetatable(L, index)) {
        // Nothing of a script's can run: the table's own entry.
        lua_pushstring(L, key);
        lua_rawget(L, index);
        return;
    }
    // The script named in a report: the one __index lies in, when it is a function.
    lua_pushstring(L, "__index");
    lua_rawget(L, -2);
    const bool named = detail::has_sink(L) && lua_isfunction(L, -1);
    const std::string file = named ? detail::script_of(L, -1) : std::string();
    lua_pop(L, 2);
    if (has_failed(L)) {
        lua_pushnil(L);
        return;
    }
    lua_pushcfunction(L, on_error);
    const int handler = lua_gettop(L);
    lua_pushcfunction(L, readEntry);
    lua_pushvalue(L, index);
    lua_pushstring(L, key);
    if (limited_pcall(L, 2, 1, handler, nullptr, file.empty() ? nullptr : file.c_str()) != 0) {
        detail::fail_with_top(L, file);
        lua_pop(L, 1);
        lua_pushnil(L);
    }
    lua_remove(L, handler);
}

void close_state(lua_State* L)
{
    if (!L)
        return;
    void* budget = nullptr;
    const lua_Alloc allocator = lua_getallocf(L, &budget);
    lua_close(L);
    if (allocator == allocate)
        delete static_cast<MemoryBudget*>(budget);
}

void set_stop_request(bool (*isStopRequested)())
{
    s_isStopRequested = isStopRequested;
}

void set_time_limit(double seconds)
{
    s_timeLimit = seconds;
}

void set_watchdog_grace(double seconds)
{
    s_watchdogGrace = seconds;
}

void print_error(lua_State* L, const char* format, ...)
{
    char text[4096];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);

    bool alerted = false;
    if (L && lua_checkstack(L, 2)) {
        lua_getglobal(L, "_ALERT");
        if (lua_isfunction(L, -1)) {
            lua_pushstring(L, text);
            // Protected, so that a failing _ALERT cannot skip the stop below.
            lua_pcall(L, 1, 0, 0);
            alerted = true;
        } else {
            lua_pop(L, 1);
        }
    }
    if (!alerted)
        std::puts(text);
    // The check aborts, and abort does not flush a redirected stdout.
    std::fflush(stdout);
    __assert_fail("lua tinker error.", __FILE__, __LINE__, __extension__ __PRETTY_FUNCTION__);
}

int on_error(lua_State* L)
{
    if (sinkOf(L))
        return 1;
    reportError(L, nullptr);
}

void init(lua_State* L)
{
    registerMetatable64(L, "__s64", s64ToString);
    registerMetatable64(L, "__u64", u64ToString);
}

bool dobuffer(lua_State* L, const char* buffer, unsigned size, const char* scriptName)
{
    if (has_failed(L))
        return false;
    const int handler = pushHandler(L, scriptName);
    const std::string chunkName = scriptName ? std::string("@") + scriptName : kUnnamedChunk;
    return runLoaded(L, handler, luaL_loadbuffer(L, buffer, size, chunkName.c_str()), scriptName, nullptr);
}

bool dostring(lua_State* L, const char* text)
{
    return dobuffer(L, text, static_cast<unsigned>(std::strlen(text)));
}

bool dofile(lua_State* L, const char* path)
{
    if (has_failed(L))
        return false;
    const int handler = pushHandler(L, nullptr);
    // The loader names the chunk "@path": its reports place errors in the file.
    return runLoaded(L, handler, luaL_loadfile(L, path), detail::has_sink(L) ? path : nullptr, path);
}

void enum_stack(lua_State* L)
{
    print_error(L, "Type:%d", lua_gettop(L));
}

// Every report stops the program, so the heading is all that is shown.
void call_stack(lua_State* L)
{
    print_error(L, "\t<call stack>");
}

void bind_var(lua_State* L, const char* key, var_base* variable)
{
    reserve(L, 4);
    lua_pushstring(L, key);
    *static_cast<var_base**>(lua_newuserdata(L, sizeof(var_base*))) = variable;
    lua_getfield(L, LUA_REGISTRYINDEX, kVarKey);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, -1);
        lua_setfield(L, LUA_REGISTRYINDEX, kVarKey);
    }
    lua_setmetatable(L, -2);
    lua_rawset(L, -3);
}

// Called with a metatable on top and the key at slot 2; replaces nothing and
// pushes the value found along the "__parent" chain, or nil.
void invoke_parent(lua_State* L)
{
    reserve(L, 4);
    lua_pushstring(L, "__parent");
    lua_rawget(L, -2);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_pushnil(L);
        return;
    }
    lua_pushvalue(L, 2);
    lua_rawget(L, -2);
    if (var_base* variable = boundVariable(L, -1)) {
        lua_pop(L, 1);
        variable->get(L);
    } else if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        invoke_parent(L);
    }
    lua_remove(L, -2);
}

// __index of a bound class: 1 the object, 2 the key.
int meta_get(lua_State* L)
{
    reserve(L, 3);
    if (!lua_getmetatable(L, 1))
        lua_newtable(L);
    lua_pushvalue(L, 2);
    lua_rawget(L, -2);
    if (var_base* variable = boundVariable(L, -1)) {
        lua_pop(L, 1);
        variable->get(L);
    } else if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        invoke_parent(L);
        if (lua_isnil(L, -1)) {
            lua_pushfstring(L, "can't find '%s' class variable. (forgot registering class variable ?)",
                            lua_tostring(L, 2));
            lua_error(L);
        }
    }
    lua_remove(L, -2);
    return 1;
}

// __newindex of a bound class: 1 the object, 2 the key, 3 the value.
int meta_set(lua_State* L)
{
    reserve(L, 3);
    if (!lua_getmetatable(L, 1))
        return 0;
    lua_pushvalue(L, 2);
    lua_rawget(L, -2);
    if (var_base* variable = boundVariable(L, -1)) {
        variable->set(L);
    } else {
        lua_pop(L, 1);
        lua_pushvalue(L, 2);
        lua_pushvalue(L, 3);
        lua_rawset(L, -3);
    }
    lua_settop(L, 3);
    return 0;
}

void push_meta(lua_State* L, const char* name)
{
    reserve(L, 1);
    lua_getglobal(L, name);
}

// ---- table --------------------------------------------------------------

table_obj::table_obj(lua_State* L, int index) : state(L), stackIndex(0), refCount(0), tableAddress(nullptr)
{
    const int top = lua_gettop(L);
    if (index < 0 && index > LUA_REGISTRYINDEX)
        index = top + index + 1;
    if (index >= 1 && index <= top && lua_istable(L, index)) {
        stackIndex = index;
        tableAddress = lua_topointer(L, index);
    }
}

table_obj::~table_obj() {}

void table_obj::inc_ref()
{
    ++refCount;
}

void table_obj::dec_ref()
{
    if (--refCount > 0)
        return;
    if (find())
        lua_remove(state, stackIndex);
    delete this;
}

bool table_obj::find()
{
    if (!tableAddress)
        return false;
    const int top = lua_gettop(state);
    if (stackIndex <= top && lua_topointer(state, stackIndex) == tableAddress)
        return true;
    // Removals below the table move it down; look there first.
    for (int i = (stackIndex <= top ? stackIndex : top); i >= 1; --i) {
        if (lua_topointer(state, i) == tableAddress) {
            stackIndex = i;
            return true;
        }
    }
    for (int i = stackIndex + 1; i <= top; ++i) {
        if (lua_topointer(state, i) == tableAddress) {
            stackIndex = i;
            return true;
        }
    }
    tableAddress = nullptr;
    return false;
}

table::table(lua_State* L)
{
    reserve(L, 1);
    lua_newtable(L);
    m_obj = new table_obj(L, lua_gettop(L));
    m_obj->inc_ref();
}

table::table(lua_State* L, int index)
{
    // A pseudo-index is no stack slot the handle could own: hold a copy.
    if (index <= LUA_REGISTRYINDEX && lua_istable(L, index)) {
        reserve(L, 1);
        lua_pushvalue(L, index);
        index = lua_gettop(L);
    }
    m_obj = new table_obj(L, index);
    m_obj->inc_ref();
}

table::table(lua_State* L, const char* name)
{
    reserve(L, 3);
    lua_getglobal(L, name);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, -1);
        lua_setglobal(L, name);
    }
    m_obj = new table_obj(L, lua_gettop(L));
    m_obj->inc_ref();
}

table::table(const table& other) : m_obj(other.m_obj)
{
    m_obj->inc_ref();
}

table& table::operator=(const table& other)
{
    if (m_obj != other.m_obj) {
        other.m_obj->inc_ref();
        m_obj->dec_ref();
        m_obj = other.m_obj;
    }
    return *this;
}

table::~table()
{
    m_obj->dec_ref();
}

bool table::is_valid() const
{
    return m_obj->find();
}

void table::push_field(const char* key)
{
    lua_State* L = m_obj->state;
    if (m_obj->find()) {
        get_field(L, m_obj->stackIndex, key);
    } else {
        reserve(L, 1);
        lua_pushnil(L);
    }
}

// ---- read ---------------------------------------------------------------

template <> char* read<char*>(lua_State* L, int index)
{
    return const_cast<char*>(lua_tolstring(L, index, nullptr));
}

template <> const char* read<const char*>(lua_State* L, int index)
{
    return lua_tolstring(L, index, nullptr);
}

template <> bool read<bool>(lua_State* L, int index)
{
    if (lua_isboolean(L, index))
        return lua_toboolean(L, index) != 0;
    return lua_tonumber(L, index) != 0;
}

template <> char read<char>(lua_State* L, int index)
{
    return static_cast<char>(toInt(L, index));
}

template <> unsigned char read<unsigned char>(lua_State* L, int index)
{
    return static_cast<unsigned char>(toInt(L, index) & 0xFF);
}

template <> short read<short>(lua_State* L, int index)
{
    return static_cast<short>(toInt(L, index));
}

template <> unsigned short read<unsigned short>(lua_State* L, int index)
{
    return static_cast<unsigned short>(toInt(L, index));
}

template <> int read<int>(lua_State* L, int index)
{
    return toInt(L, index);
}

template <> unsigned int read<unsigned int>(lua_State* L, int index)
{
    return vuz::core::truncateSaturated<std::uint32_t>(lua_tonumber(L, index));
}

template <> long read<long>(lua_State* L, int index)
{
    return toInt(L, index);
}

template <> unsigned long read<unsigned long>(lua_State* L, int index)
{
    return vuz::core::truncateSaturated<std::uint32_t>(lua_tonumber(L, index));
}

template <> float read<float>(lua_State* L, int index)
{
    return static_cast<float>(lua_tonumber(L, index));
}

template <> double read<double>(lua_State* L, int index)
{
    return lua_tonumber(L, index);
}

template <> long long read<long long>(lua_State* L, int index)
{
    if (lua_isnumber(L, index))
        return vuz::core::truncateSaturated<long long>(lua_tonumber(L, index));
    return static_cast<long long>(userdataBytes(L, index));
}

template <> unsigned long long read<unsigned long long>(lua_State* L, int index)
{
    if (lua_isnumber(L, index))
        return vuz::core::truncateSaturated<unsigned long long>(lua_tonumber(L, index));
    return userdataBytes(L, index);
}

template <> table read<table>(lua_State* L, int index)
{
    return table(L, index);
}

template <> returned_value read<returned_value>(lua_State* L, int index)
{
    returned_value value;
    value.type = lua_type(L, index);
    if (value.type == LUA_TNUMBER)
        value.number = lua_tonumber(L, index);
    return value;
}

// ---- push ---------------------------------------------------------------

template <> void push<char*>(lua_State* L, char* value)
{
    reserve(L, 1);
    lua_pushstring(L, value);
}

template <> void push<const char*>(lua_State* L, const char* value)
{
    reserve(L, 1);
    lua_pushstring(L, value);
}

template <> void push<bool>(lua_State* L, bool value)
{
    reserve(L, 1);
    lua_pushboolean(L, value);
}

template <> void push<char>(lua_State* L, char value) { pushNumber(L, value); }
template <> void push<unsigned char>(lua_State* L, unsigned char value) { pushNumber(L, value); }
template <> void push<short>(lua_State* L, short value) { pushNumber(L, value); }
template <> void push<unsigned short>(lua_State* L, unsigned short value) { pushNumber(L, value); }
template <> void push<int>(lua_State* L, int value) { pushNumber(L, value); }
template <> void push<unsigned int>(lua_State* L, unsigned int value) { pushNumber(L, value); }
template <> void push<long>(lua_State* L, long value) { pushNumber(L, clampLong(value)); }
template <> void push<unsigned long>(lua_State* L, unsigned long value) { pushNumber(L, clampUnsignedLong(value)); }
template <> void push<float>(lua_State* L, float value) { pushNumber(L, value); }
template <> void push<double>(lua_State* L, double value) { pushNumber(L, value); }

template <> void push<long long>(lua_State* L, long long value)
{
    push64(L, &value, "__s64");
}

template <> void push<unsigned long long>(lua_State* L, unsigned long long value)
{
    push64(L, &value, "__u64");
}

template <> void push<table>(lua_State* L, table value)
{
    reserve(L, 1);
    if (value.m_obj->find())
        lua_pushvalue(L, value.m_obj->stackIndex);
    else
        lua_pushnil(L);
}

template <> void push<lua_value*>(lua_State* L, lua_value* value)
{
    if (value) {
        value->to_lua(L);
        return;
    }
    reserve(L, 1);
    lua_pushnil(L);
}

// ---- pop ----------------------------------------------------------------

template <> char* pop<char*>(lua_State* L)
{
    return const_cast<char*>(popText(L));
}

template <> const char* pop<const char*>(lua_State* L)
{
    return popText(L);
}

template <> table pop<table>(lua_State* L)
{
    const int top = lua_gettop(L);
    if (top >= 1 && lua_istable(L, top))
        return table(L, top);
    // Nothing for a handle to own: the value must not stay on the stack.
    if (top >= 1)
        lua_pop(L, 1);
    return table(L, 0);
}

template <> void pop<void>(lua_State* L)
{
    lua_pop(L, 1);
}

// ---- call ---------------------------------------------------------------

namespace detail {

int begin_call(lua_State* L, const char* name, int argumentCount)
{
    reserve(L, argumentCount + 2);
    if (has_failed(L)) {
        lua_pushnil(L);
        return 0;
    }
    lua_pushcfunction(L, on_error);
    const int handler = lua_gettop(L);
    get_field(L, LUA_GLOBALSINDEX, name);
    if (has_failed(L)) {
        lua_settop(L, handler - 1);
        lua_pushnil(L);
        return 0;
    }
    if (!lua_isfunction(L, -1)) {
        if (!has_sink(L))
            print_error(L, "lua_tinker::call() attempt to call global `%s' (not a function)", name);
        lua_settop(L, handler - 1);
        fail(L, nullptr, (std::string("`") + name + "' is not a function").c_str());
        lua_pushnil(L);
        return 0;
    }
    return handler;
}

void end_call(lua_State* L, int argumentCount, int handler, const char* name)
{
    const std::string file = has_sink(L) ? script_of(L, handler + 1) : std::string();
    // Without a sink only failures that bypass the handler (out of memory)
    // come back here; the result slot then reads as nil.
    if (limited_pcall(L, argumentCount, 1, handler, name, file.empty() ? nullptr : file.c_str()) != 0) {
        fail_with_top(L, file);
        lua_pop(L, 1);
        lua_pushnil(L);
    }
    lua_remove(L, handler);
}

bool has_sink(lua_State* L)
{
    return sinkOf(L) != nullptr;
}

void fail(lua_State* L, const char* file, const char* what)
{
    const error_sink* sink = sinkOf(L);
    if (!sink)
        print_error(L, "%s%s%s", file ? file : "", file ? ": " : "", what);
    reserve(L, 1);
    lua_pushboolean(L, 1);
    lua_setfield(L, LUA_REGISTRYINDEX, kFailedKey);
    sink->report(file, what);
}

void fail_with_top(lua_State* L, const std::string& file)
{
    if (!sinkOf(L))
        return;
    const char* script = file.empty() ? nullptr : file.c_str();
    fail(L, script, located(script, errorText(L, -1)).c_str());
}

std::string script_of(lua_State* L, int index)
{
    reserve(L, 1);
    lua_pushvalue(L, index);
    lua_Debug info;
    if (!lua_getinfo(L, ">S", &info) || info.source[0] != '@')
        return std::string();
    return info.source + 1;
}

} // namespace detail

} // namespace lua_tinker
