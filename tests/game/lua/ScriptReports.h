#pragma once

// An error sink that keeps every report it gets, for the tests of states
// whose errors go to a sink.

#include "lua/LuaTinker.h"

#include <string>
#include <vector>

namespace test {

struct ScriptReport
{
    std::string file; // "<none>" when the sink got no file
    std::string what;
};

inline std::vector<ScriptReport>& scriptReports()
{
    static std::vector<ScriptReport> reports;
    return reports;
}

inline void keepScriptReport(const char* file, const char* what)
{
    scriptReports().push_back({file ? file : "<none>", what});
}

// What a process the watchdog ends leaves, and its status.
inline std::string lastScriptLine(const char* file, const char* what)
{
    return std::string("ended: ") + (file ? file : "<none>") + ": " + what;
}
constexpr int LAST_LINE_STATUS = 3;

inline const lua_tinker::error_sink SCRIPT_REPORTS = {keepScriptReport, lastScriptLine, LAST_LINE_STATUS};

} // namespace test
