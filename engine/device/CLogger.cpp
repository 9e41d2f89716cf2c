/*
 * Filters log lines by level and offers each one to the event receiver before the engine log
 * prints it. The wide and the two-part overloads build a narrow line first, and all end in
 * log(const c8*, ELOG_LEVEL), the one place that delivers.
 */
#include "device/CLogger.h"

#include "core/IEventReceiver.h"
#include "core/os.h"
#include "core/vuzString.h"

namespace vuz {

CLogger::CLogger(IEventReceiver* receiver) : LogLevel(ELL_INFORMATION), Receiver(receiver) {}

void CLogger::log(const c8* text, ELOG_LEVEL level)
{
    if (level < LogLevel)
        return;
    if (Receiver) {
        SEvent event{};
        event.eventType = EET_LOG_TEXT_EVENT;
        event.logText = text;
        event.logLevel = level;
        if (Receiver->OnEvent(event))
            return;
    }
    os::Printer::print(text);
}

void CLogger::log(const c8* text, const c8* hint, ELOG_LEVEL level)
{
    // Tested here as well as in the final overload, so a dropped line costs no string building.
    if (level < LogLevel)
        return;
    core::stringc line(text);
    line += ": ";
    line += core::stringc(hint);
    log(line.c_str(), level);
}

void CLogger::log(const wchar_t* text, const wchar_t* hint, ELOG_LEVEL level)
{
    if (level < LogLevel)
        return;
    log(core::stringc(text).c_str(), core::stringc(hint).c_str(), level);
}

void CLogger::log(const wchar_t* text, ELOG_LEVEL level)
{
    if (level < LogLevel)
        return;
    log(core::stringc(text).c_str(), level);
}

} // namespace vuz
