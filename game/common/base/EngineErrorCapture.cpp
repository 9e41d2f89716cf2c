/*
 * Listens to the engine's log by taking the place of its global logger for the lifetime of one
 * object. Each log overload first offers the line to Keep, then forwards it unchanged to the
 * previous logger, if there was one. Keep stores at most one error and one warning, and FirstError
 * prefers the error.
 */
#include "common/base/EngineErrorCapture.h"

#include "core/os.h"

#include <cstring>

namespace {

// The engine's texts may end in a line break before their hint.
std::string FirstLine(const char* text)
{
    const char* end = std::strchr(text, '\n');
    return end ? std::string(text, end) : std::string(text);
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    // An empty tail counts as no match, so a capture made without a file name still keeps its
    // hints.
    return !tail.empty() && text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string Narrow(const wchar_t* text)
{
    std::string out;
    // Only the low byte of a character survives: 0x141 becomes 0x41, the letter A.
    for (; text && *text; ++text)
        out += static_cast<char>(*text & 0xFF);
    return out;
}

} // namespace

EngineErrorCapture::EngineErrorCapture(const char* file)
    : m_file(file ? file : ""), m_previous(vuz::os::Printer::Logger)
{
    vuz::os::Printer::Logger = this;
}

// The saved logger must still exist at this point, since the engine goes back to using it.
EngineErrorCapture::~EngineErrorCapture() { vuz::os::Printer::Logger = m_previous; }

std::string EngineErrorCapture::FirstError(const std::string& otherwise) const
{
    if (!m_firstError.empty())
        return m_firstError;
    return m_firstWarning.empty() ? otherwise : m_firstWarning;
}

void EngineErrorCapture::Keep(const vuz::c8* text, const vuz::c8* hint, vuz::ELOG_LEVEL level)
{
    std::string& kept = level == vuz::ELL_ERROR ? m_firstError : m_firstWarning;
    // Any level but an error has picked the warning slot above, so this range check is what keeps
    // information lines out of it. A slot already filled is never overwritten.
    if (level < vuz::ELL_WARNING || level > vuz::ELL_ERROR || !kept.empty() || !text)
        return;
    kept = FirstLine(text);
    const std::string extra = hint ? FirstLine(hint) : std::string();
    // The file is named by whoever reports the fault.
    if (!extra.empty() && !EndsWith(extra, m_file))
        kept += ": " + extra;
}

void EngineErrorCapture::log(const vuz::c8* text, vuz::ELOG_LEVEL level)
{
    Keep(text, nullptr, level);
    if (m_previous)
        m_previous->log(text, level);
}

void EngineErrorCapture::log(const vuz::c8* text, const vuz::c8* hint, vuz::ELOG_LEVEL level)
{
    Keep(text, hint, level);
    if (m_previous)
        m_previous->log(text, hint, level);
}

void EngineErrorCapture::log(const wchar_t* text, const wchar_t* hint, vuz::ELOG_LEVEL level)
{
    const std::string narrowText = Narrow(text);
    const std::string narrowHint = Narrow(hint);
    Keep(narrowText.c_str(), hint ? narrowHint.c_str() : nullptr, level);
    if (m_previous)
        m_previous->log(text, hint, level);
}

void EngineErrorCapture::log(const wchar_t* text, vuz::ELOG_LEVEL level)
{
    const std::string narrowText = Narrow(text);
    Keep(narrowText.c_str(), nullptr, level);
    if (m_previous)
        m_previous->log(text, level);
}
