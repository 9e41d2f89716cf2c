// Every function a script can reach, called with the extreme arguments a
// level pack may hand it (0, -1, +-2^31, +-2^53, NaN, the infinities, empty,
// huge and malformed strings, tables, nil), alone, in pairs and after a string
// or a table: each call returns, fails with a script error, or is ended by
// its limits; none reaches a fault of the library. The calls run in child
// processes, so that a crash fails the test naming the call.

#include "lua/LuaTinker.h"
#include "ChildProcess.h"
#include "ReachableFunctions.h"
#include "ScriptReports.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <limits>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

// Short, and the watchdog's grace after it, so that a call that runs for
// long inside the library (table.insert at 2^31, a loop of 2^31 moves)
// costs little: the watchdog ends its child, and the next child goes on.
const double CALL_LIMIT = 0.02;
// A child runs some 600 calls of one function. Far past what they take, in
// its processor time, and in real time for a child that stops running.
const rlim_t CHILD_PROCESSOR_SECONDS = 30;
const std::chrono::seconds CHILD_REAL_TIME{120};

const std::string& hugeString()
{
    static const std::string huge(1 << 20, 'x');
    return huge;
}

struct Argument
{
    const char* shown;
    void (*push)(lua_State*);
};

const Argument ARGUMENTS[] = {
    {"0", [](lua_State* L) { lua_pushnumber(L, 0); }},
    {"-1", [](lua_State* L) { lua_pushnumber(L, -1); }},
    {"2^31", [](lua_State* L) { lua_pushnumber(L, 2147483648.0); }},
    {"-2^31", [](lua_State* L) { lua_pushnumber(L, -2147483648.0); }},
    {"2^53", [](lua_State* L) { lua_pushnumber(L, 9007199254740992.0); }},
    {"-2^53", [](lua_State* L) { lua_pushnumber(L, -9007199254740992.0); }},
    {"0/0", [](lua_State* L) { lua_pushnumber(L, std::numeric_limits<double>::quiet_NaN()); }},
    {"1/0", [](lua_State* L) { lua_pushnumber(L, std::numeric_limits<double>::infinity()); }},
    {"-1/0", [](lua_State* L) { lua_pushnumber(L, -std::numeric_limits<double>::infinity()); }},
    {"''", [](lua_State* L) { lua_pushliteral(L, ""); }},
    {"('x'):rep(2^20)", [](lua_State* L) { lua_pushlstring(L, hugeString().data(), hugeString().size()); }},
    {"'%99.99f%(['", [](lua_State* L) { lua_pushliteral(L, "%99.99f%(["); }},
    {"{}", [](lua_State* L) { lua_newtable(L); }},
    {"nil", [](lua_State* L) { lua_pushnil(L); }},
};
const int ARGUMENT_COUNT = static_cast<int>(sizeof ARGUMENTS / sizeof ARGUMENTS[0]);

// What the numbers and strings above follow in the calls of three arguments.
const Argument FIRSTS[] = {
    {"'abc'", [](lua_State* L) { lua_pushliteral(L, "abc"); }},
    {"{1, 2, 3}",
     [](lua_State* L) {
         lua_newtable(L);
         for (int i = 1; i <= 3; ++i) {
             lua_pushnumber(L, i);
             lua_rawseti(L, -2, i);
         }
     }},
};

// Each call's arguments: none, one, every pair, and every pair after each first.
std::vector<std::vector<const Argument*>> calls()
{
    std::vector<std::vector<const Argument*>> all = {{}};
    for (const Argument& a : ARGUMENTS)
        all.push_back({&a});
    for (const Argument* first : {static_cast<const Argument*>(nullptr), &FIRSTS[0], &FIRSTS[1]})
        for (const Argument& a : ARGUMENTS)
            for (const Argument& b : ARGUMENTS)
                all.push_back(first ? std::vector<const Argument*>{first, &a, &b} : std::vector<const Argument*>{&a, &b});
    return all;
}

std::string shown(const std::string& function, const std::vector<const Argument*>& arguments)
{
    std::string call = function + "(";
    for (std::size_t i = 0; i < arguments.size(); ++i)
        call += (i ? ", " : "") + std::string(arguments[i]->shown);
    return call + ")";
}

// In the child: the calls from `from` on, each one's index written to
// `progress` before it is made.
[[noreturn]] void callEach(const std::string& function, std::size_t from, int progress)
{
    const int none = open("/dev/null", O_WRONLY);
    dup2(none, STDERR_FILENO);
    const rlimit processor = {CHILD_PROCESSOR_SECONDS, CHILD_PROCESSOR_SECONDS + 1};
    setrlimit(RLIMIT_CPU, &processor);
    lua_State* L = lua_tinker::new_state();
    lua_tinker::set_error_sink(L, &test::SCRIPT_REPORTS);
    lua_tinker::set_time_limit(CALL_LIMIT);
    lua_tinker::set_watchdog_grace(CALL_LIMIT);
    test::pushByName(L, function);
    const int called = luaL_ref(L, LUA_REGISTRYINDEX);
    const std::vector<std::vector<const Argument*>> all = calls();
    for (std::size_t i = from; i < all.size(); ++i) {
        const std::uint32_t index = static_cast<std::uint32_t>(i);
        if (write(progress, &index, sizeof index) != sizeof index)
            _exit(2);
        lua_rawgeti(L, LUA_REGISTRYINDEX, called);
        for (const Argument* argument : all[i])
            argument->push(L);
        lua_tinker::limited_pcall(L, static_cast<int>(all[i].size()), 0, 0, function.c_str());
        lua_settop(L, 0);
    }
    _exit(0);
}

struct Outcome
{
    std::vector<std::string> faults;
    int endedByTheirTime = 0;
};

// Every call of the function, a child at a time: one that the watchdog ends
// (the time limit inside a library call) is followed by a child from the
// next call on.
Outcome callWithExtremes(const std::string& function)
{
    Outcome outcome;
    const std::size_t count = calls().size();
    std::size_t from = 0;
    while (from < count) {
        int ends[2];
        if (pipe(ends) != 0) {
            outcome.faults.push_back("no pipe");
            break;
        }
        const pid_t child = fork();
        if (child < 0) {
            close(ends[0]);
            close(ends[1]);
            outcome.faults.push_back("no child process");
            break;
        }
        if (child == 0) {
            close(ends[0]);
            callEach(function, from, ends[1]);
        }
        close(ends[1]);
        const test::ChildClock::time_point deadline = test::ChildClock::now() + CHILD_REAL_TIME;
        std::string progress;
        const bool read = test::readToEnd(ends[0], deadline, progress);
        close(ends[0]);
        int status = 0;
        const bool ended = read && test::endedWithin(child, std::chrono::milliseconds(test::msUntil(deadline)), status);
        if (!ended)
            test::endedWithin(child, std::chrono::milliseconds(0), status);
        std::size_t last = from;
        if (progress.size() >= sizeof(std::uint32_t)) {
            std::uint32_t index = 0;
            std::memcpy(&index, progress.data() + progress.size() - sizeof index, sizeof index);
            last = index;
        }
        const std::string call = shown(function, calls()[last]);
        if (!ended) {
            outcome.faults.push_back(call + " did not end within " + std::to_string(CHILD_REAL_TIME.count()) + " s");
            break;
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
            break;
        if (WIFEXITED(status) && WEXITSTATUS(status) == test::LAST_LINE_STATUS)
            ++outcome.endedByTheirTime;
        else if (WIFSIGNALED(status))
            outcome.faults.push_back(call + " ended the process with signal " + std::to_string(WTERMSIG(status)) +
                                     " (" + strsignal(WTERMSIG(status)) + ")");
        else
            outcome.faults.push_back(call + " ended the process with status " + std::to_string(WEXITSTATUS(status)));
        from = last + 1;
    }
    return outcome;
}

} // namespace

TEST(ExtremeArguments, NoFunctionAScriptReachesFaultsWithThem)
{
    std::vector<std::string> functions;
    {
        lua_State* L = lua_tinker::new_state();
        for (const auto& found : test::reachableFunctions(L))
            functions.push_back(found.second);
        lua_tinker::close_state(L);
    }
    ASSERT_GT(functions.size(), 50u);
    int endedByTheirTime = 0;
    for (const std::string& function : functions) {
        const Outcome outcome = callWithExtremes(function);
        for (const std::string& fault : outcome.faults)
            ADD_FAILURE() << fault;
        endedByTheirTime += outcome.endedByTheirTime;
    }
    RecordProperty("calls", std::to_string(functions.size() * calls().size()));
    RecordProperty("ended_by_their_time", std::to_string(endedByTheirTime));
}
