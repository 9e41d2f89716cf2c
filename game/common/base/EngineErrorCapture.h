#pragma once

// While it exists, the engine's log goes through it: it keeps the first
// error (or, without one, warning) the engine reports about the file being
// loaded, which the engine itself only logs (and the program's log drops). A logger that was attached
// before still gets every line. Main thread only; never nested with another
// logger change.

#include "core/ILogger.h"

#include <string>

class EngineErrorCapture : public vuz::ILogger
{
public:
    // file: the name the load is given, dropped from the engine's hints.
    explicit EngineErrorCapture(const char* file);
    ~EngineErrorCapture() override;

    // The first error in one line ("PNG FATAL ERROR: Read Error"), else the
    // first warning, or otherwise when the engine reported neither.
    std::string FirstError(const std::string& otherwise) const;

    vuz::ELOG_LEVEL getLogLevel() const override { return vuz::ELL_INFORMATION; }
    void setLogLevel(vuz::ELOG_LEVEL) override {}
    void log(const vuz::c8* text, vuz::ELOG_LEVEL level) override;
    void log(const vuz::c8* text, const vuz::c8* hint, vuz::ELOG_LEVEL level) override;
    void log(const wchar_t* text, const wchar_t* hint, vuz::ELOG_LEVEL level) override;
    void log(const wchar_t* text, vuz::ELOG_LEVEL level) override;

    EngineErrorCapture(const EngineErrorCapture&) = delete;
    EngineErrorCapture& operator=(const EngineErrorCapture&) = delete;

private:
    void Keep(const vuz::c8* text, const vuz::c8* hint, vuz::ELOG_LEVEL level);

    std::string m_file;
    std::string m_firstError;
    std::string m_firstWarning;
    vuz::ILogger* m_previous;
};
