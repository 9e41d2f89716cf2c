#pragma once

// A logger that keeps every line it is given, with its level; a text with a
// hint is kept as "text hint".

#include "core/ILogger.h"

#include <string>
#include <vector>

namespace test {

class RecordingLogger : public vuz::ILogger
{
public:
    struct Line
    {
        std::string text;
        vuz::ELOG_LEVEL level;
    };

    vuz::ELOG_LEVEL getLogLevel() const override { return vuz::ELL_INFORMATION; }
    void setLogLevel(vuz::ELOG_LEVEL) override {}
    void log(const vuz::c8* text, vuz::ELOG_LEVEL level) override { lines.push_back({text, level}); }
    void log(const vuz::c8* text, const vuz::c8* hint, vuz::ELOG_LEVEL level) override
    {
        lines.push_back({std::string(text) + " " + hint, level});
    }
    void log(const wchar_t*, const wchar_t*, vuz::ELOG_LEVEL level) override { lines.push_back({"<wide>", level}); }
    void log(const wchar_t*, vuz::ELOG_LEVEL level) override { lines.push_back({"<wide>", level}); }

    std::vector<Line> lines;
};

} // namespace test
