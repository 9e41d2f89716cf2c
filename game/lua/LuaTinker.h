#pragma once

// The game's binding layer over Lua 5.1: running chunks, calling global
// functions, converting values both ways and holding tables returned by
// scripts. A script error is reported and then stops the program, unless the
// state has an error sink (below).

#include <lua.hpp>

#include <cstddef>
#include <string>

namespace lua_tinker {

// Where a state's script errors go instead of stopping the program. `file`
// is the script the error lies in when the binding can tell (a named chunk,
// or the script that defined the function called), else null; `what` is the
// error, its position in that script given as "line N: ".
struct error_sink
{
    void (*report)(const char* file, const char* what);
    // A run whose time is up where no error can end it (stuck inside one
    // call of a C function, or in a __gc) ends the process at once: it
    // writes on standard error the line this makes of what `report` would
    // have been given, and ends with `last_status`. The line is made before
    // the run, so it names no line of the script. Without it the process
    // writes "[FILE: ]WHAT" and aborts.
    std::string (*last_line)(const char* file, const char* what) = nullptr;
    int last_status = 0;
};

// From now on the state's script errors go to the sink; null stops the
// program on them again. Once an error has gone to the sink the state has
// failed: every later chunk is not run and every later call returns as if its
// function had returned nil, so that nothing read afterwards comes from a
// script that stopped half-way or from a function that failed.
void set_error_sink(lua_State* L, const error_sink* sink);
bool has_failed(lua_State* L);

// Reports a formatted message (cut to 4095 bytes) through the global _ALERT
// when it is a function, on standard output otherwise, then fails the check
// "lua tinker error.". Never returns.
[[noreturn]] void print_error(lua_State* L, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

// The handler under every protected call: reports the error value and stops;
// under a sink it leaves the value to the caller, which gives it to the sink.
int on_error(lua_State* L);

// Registers the global metatables "__s64" and "__u64" of the 64-bit values.
void init(lua_State* L);

// Every chunk and call of the binding runs under this many virtual machine
// instructions at most: a script that never ends is stopped as an error
// instead of hanging the program. The game's own scripts take at most about
// 4,300 instructions (sound_config.lua's chunk): the margin is wide, and a
// runaway loop is stopped within about a third of a second.
constexpr int INSTRUCTION_LIMIT = 100000000;

// And under this much processor time of its thread, counted from the run's
// start: a loop whose every instruction is slow (building long strings)
// stays far below the instruction limit for minutes, and one call of the
// string library (a pattern that backtracks) never returns to the
// instructions at all. A watchdog on the thread's processor-time clock ends
// it (RunWatchdog.h): with the run's error at the next instruction, or else
// the process, a short grace later.
constexpr int TIME_LIMIT_SECONDS = 2;

// And the whole state's memory stays under this many bytes while a run is in
// progress: a script that grows strings or tables without end is stopped long
// before it takes the machine's memory. The game's scripts keep under 1 MiB.
constexpr std::size_t MEMORY_LIMIT_BYTES = std::size_t(64) << 20;

// And beside each run's own limit, the runs share a budget of processor
// time while one is in force: a script whose every call stays just under
// its limit would otherwise hold the game for minutes. The game has one for
// its whole start-up (the scripts' chunks, the level table, what the start
// reads), one for each level's loading, and one for each frame otherwise;
// its own scripts take a few thousandths of a second of each.
struct time_budget
{
    const char* name; // "the start-up"
    double seconds;
};
constexpr time_budget START_UP_BUDGET = {"the start-up", 4.0};
constexpr time_budget LEVEL_LOADING_BUDGET = {"a level's loading", 4.0};
constexpr time_budget FRAME_BUDGET = {"a frame", 2.0};

// From now on the limited runs share a new budget (its name must stay);
// end_budget leaves none in force. Not during a run.
void begin_budget(const time_budget& budget);
void end_budget();

// The kinds of text a script hands the game, each with the most bytes it may
// hold: the game copies none longer, whatever the scripts' memory holds.
enum class text_kind
{
    name, // a level's or a sound bank's: 255 bytes
    path, // a file's, below the game's folder: 1023 bytes
    text, // a list of names: 4095 bytes
};

// Empty when the text (null: none) keeps within its kind's most; else what
// is wrong with it: "of N bytes, more than the MOST a KIND may hold".
std::string past_bound(const char* text, text_kind kind);

// A protected call under the limits; the arguments are lua_pcall's. Past a
// limit the run fails with "ran past the limit of N instructions", "... of N
// seconds of processor time" or "... of N MiB of memory", past the budget
// with "ran past the budget of N seconds of processor time for NAME" (at
// once when the budget is spent before the run), each after `label` (a
// function's name) when one is given. A script's pcall, xpcall,
// coroutine.resume or coroutine.wrap does not catch that error. Where the
// thread's watchdog cannot be made the run fails without starting, "cannot
// be run without a watchdog: WHY". `file`, the script the function lies in
// when known, is named in the line of a run that the watchdog has to end
// with the process.
int limited_pcall(lua_State* L, int argumentCount, int resultCount, int handler, const char* label,
                  const char* file = nullptr);

// Tests shorten the processor time of the runs that follow; the reports name
// the time given. And the watchdog's grace (RunWatchdog.h) after it.
void set_time_limit(double seconds);
void set_watchdog_grace(double seconds);

// Asked before every limited run and between its instructions: once it
// answers true, runs fail at once with "stopped: the program is ending", so
// that a request from outside (a signal) ends even a script that never ends.
// Null, the default, asks nothing. Shared by every state.
void set_stop_request(bool (*isStopRequested)());

// Pushes t[key] of the table at `index` (LUA_GLOBALSINDEX: a global) as a
// script reads it. A metamethod it runs (__index) runs under the limits, and
// its failure is reported as a call's is and reads as nil; in a state that
// has failed none runs, and the read is nil.
void get_field(lua_State* L, int index, const char* key);

// A state for the game's scripts: the libraries a script may use open
// (LuaSandbox.h), its memory counted for the limit, and the functions that
// could catch the limits replaced. close_state closes it.
lua_State* new_state();
void close_state(lua_State* L);

// Runs a chunk; true when it ran to its end. Given a script's name, the chunk
// is named after it ("@name"), so that every report of an error in the chunk,
// or later in a function it defined, names the script and the line.
bool dobuffer(lua_State* L, const char* buffer, unsigned size, const char* scriptName = nullptr);
bool dostring(lua_State* L, const char* text);
bool dofile(lua_State* L, const char* path);

// Diagnostics; each report stops the program like any other.
void enum_stack(lua_State* L);
void call_stack(lua_State* L);

// Class binding. A class's metatable is a global table named after the class;
// a key bound to a C++ variable holds a full userdata wrapping a var_base*.
struct var_base
{
    virtual ~var_base() {}
    virtual void get(lua_State* L) = 0; // pushes the variable's value
    virtual void set(lua_State* L) = 0; // stores the value at slot 3
};

// Makes a key of the metatable on top of the stack refer to a variable. The
// variable must outlive the state.
void bind_var(lua_State* L, const char* key, var_base* variable);

int meta_get(lua_State* L);
int meta_set(lua_State* L);
void invoke_parent(lua_State* L);
void push_meta(lua_State* L, const char* name);

// An object that knows how to put itself on the Lua stack.
struct lua_value
{
    virtual ~lua_value() {}
    virtual void to_lua(lua_State* L) = 0;
};

class table;

// The record shared by all handles of one table.
struct table_obj
{
    table_obj(lua_State* L, int index);
    ~table_obj();

    void inc_ref();
    void dec_ref(); // frees the record with the last reference

    // Is the table still on the stack? Follows it when slots below it were
    // removed; forgets it (tableAddress null) when it is gone.
    bool find();

    lua_State* state;
    int stackIndex;
    int refCount;
    const void* tableAddress;
};

// A handle on a table that sits on the Lua stack. Copies share the record;
// the table's slot is removed when the last handle goes. A handle that holds
// no table reads every key as nil.
class table
{
public:
    explicit table(lua_State* L);              // a new empty table
    table(lua_State* L, int index);            // the table at that slot
    table(lua_State* L, const char* name);     // the global table of that name
    table(const table& other);
    table& operator=(const table& other);
    ~table();

    template <typename T>
    T get(const char* key);

    bool is_valid() const;
    table_obj* m_obj;

private:
    void push_field(const char* key);
};

// A value as a script gave it back, for a caller that checks it itself: its
// Lua type (LUA_TNIL, LUA_TNUMBER, ...) and, for a number, the number.
struct returned_value
{
    int type = LUA_TNONE;
    double number = 0.0;
};

// Conversions. Numbers keep the game's 32-bit meaning: `long` and
// `unsigned long` are clamped to 32 bits as on the ARM target, and a
// number out of an integer's range saturates instead of being undefined.
template <typename T>
T read(lua_State* L, int index);

template <typename T>
void push(lua_State* L, T value);

template <typename T>
T pop(lua_State* L);

template <> char* read<char*>(lua_State* L, int index);
template <> const char* read<const char*>(lua_State* L, int index);
template <> bool read<bool>(lua_State* L, int index);
template <> char read<char>(lua_State* L, int index);
template <> unsigned char read<unsigned char>(lua_State* L, int index);
template <> short read<short>(lua_State* L, int index);
template <> unsigned short read<unsigned short>(lua_State* L, int index);
template <> int read<int>(lua_State* L, int index);
template <> unsigned int read<unsigned int>(lua_State* L, int index);
template <> long read<long>(lua_State* L, int index);
template <> unsigned long read<unsigned long>(lua_State* L, int index);
template <> float read<float>(lua_State* L, int index);
template <> double read<double>(lua_State* L, int index);
template <> long long read<long long>(lua_State* L, int index);
template <> unsigned long long read<unsigned long long>(lua_State* L, int index);
template <> table read<table>(lua_State* L, int index);
template <> returned_value read<returned_value>(lua_State* L, int index);

template <> void push<char*>(lua_State* L, char* value);
template <> void push<const char*>(lua_State* L, const char* value);
template <> void push<bool>(lua_State* L, bool value);
template <> void push<char>(lua_State* L, char value);
template <> void push<unsigned char>(lua_State* L, unsigned char value);
template <> void push<short>(lua_State* L, short value);
template <> void push<unsigned short>(lua_State* L, unsigned short value);
template <> void push<int>(lua_State* L, int value);
template <> void push<unsigned int>(lua_State* L, unsigned int value);
template <> void push<long>(lua_State* L, long value);
template <> void push<unsigned long>(lua_State* L, unsigned long value);
template <> void push<float>(lua_State* L, float value);
template <> void push<double>(lua_State* L, double value);
template <> void push<long long>(lua_State* L, long long value);
template <> void push<unsigned long long>(lua_State* L, unsigned long long value);
template <> void push<table>(lua_State* L, table value);
template <> void push<lua_value*>(lua_State* L, lua_value* value);

template <typename T>
T pop(lua_State* L)
{
    T value = read<T>(L, -1);
    lua_pop(L, 1);
    return value;
}

// A popped text stays valid as long as the state: it is kept in the registry.
template <> char* pop<char*>(lua_State* L);
template <> const char* pop<const char*>(lua_State* L);
// The table stays on the stack, held by the handle.
template <> table pop<table>(lua_State* L);
template <> void pop<void>(lua_State* L);

namespace detail {
// Pushes the handler and the function; reports a name that is not a function.
// Returns 0 with a nil pushed instead when there is nothing to call (the
// state has failed, or the error went to its sink).
int begin_call(lua_State* L, const char* name, int argumentCount);
// Runs the protected call, leaving exactly one result on top.
void end_call(lua_State* L, int argumentCount, int handler, const char* name);
// Whether the state's errors go to a sink.
bool has_sink(lua_State* L);
// A failure the binding found before a call (no such function or table) goes
// to the state's sink, and the state fails. Only for a state with a sink.
void fail(lua_State* L, const char* file, const char* what);
// After a protected call that failed: its error, on top, goes to the state's
// sink when it has one (the handler has stopped the program otherwise).
void fail_with_top(lua_State* L, const std::string& file);
// The script that defined the function at the slot ("@name" chunks), or empty.
std::string script_of(lua_State* L, int index);
} // namespace detail

// Calls the global function `name` with the arguments and one result.
template <typename R, typename... A>
R call(lua_State* L, const char* name, A... arguments)
{
    const int handler = detail::begin_call(L, name, static_cast<int>(sizeof...(A)));
    if (handler == 0)
        return pop<R>(L);
    (push<A>(L, arguments), ...);
    detail::end_call(L, static_cast<int>(sizeof...(A)), handler, name);
    return pop<R>(L);
}

template <typename T>
T table::get(const char* key)
{
    push_field(key);
    return pop<T>(m_obj->state);
}

} // namespace lua_tinker
