#pragma once

// A logger that keeps every line it is given, and a scope that attaches one
// as the engine's global logger, so tests read what the engine log receives.

#include "core/ILogger.h"
#include "core/os.h"

#include <string>
#include <vector>

namespace test {

class RecordingLogger : public vuz::ILogger
{
public:
    struct Line
    {
        std::string text;
        std::string hint; // empty for the forms without one
        vuz::ELOG_LEVEL level;
    };

    vuz::ELOG_LEVEL getLogLevel() const override { return vuz::ELL_INFORMATION; }
    void setLogLevel(vuz::ELOG_LEVEL) override {}
    void log(const vuz::c8* text, vuz::ELOG_LEVEL level) override { lines.push_back({orEmpty(text), "", level}); }
    void log(const vuz::c8* text, const vuz::c8* hint, vuz::ELOG_LEVEL level) override
    {
        lines.push_back({orEmpty(text), orEmpty(hint), level});
    }
    void log(const wchar_t* text, const wchar_t* hint, vuz::ELOG_LEVEL level) override
    {
        lines.push_back({narrow(text), narrow(hint), level});
    }
    void log(const wchar_t* text, vuz::ELOG_LEVEL level) override { lines.push_back({narrow(text), "", level}); }

    std::vector<Line> lines;

private:
    static std::string orEmpty(const vuz::c8* text) { return text ? text : ""; }

    // Each character keeps its low byte, as the engine narrows text.
    static std::string narrow(const wchar_t* text)
    {
        std::string out;
        for (; text && *text; ++text)
            out += static_cast<char>(*text);
        return out;
    }
};

// Attaches a recording logger to the engine log for the scope's life.
class AttachedLogger
{
public:
    AttachedLogger() { vuz::os::Printer::Logger = &logger; }
    ~AttachedLogger() { vuz::os::Printer::Logger = nullptr; }
    AttachedLogger(const AttachedLogger&) = delete;
    AttachedLogger& operator=(const AttachedLogger&) = delete;

    const std::vector<RecordingLogger::Line>& lines() const { return logger.lines; }

private:
    RecordingLogger logger;
};

} // namespace test
