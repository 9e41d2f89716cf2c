#pragma once

#include "core/ILogger.h"

namespace vuz {

class IEventReceiver;

// Hands log lines to an event receiver as log-text events; what the receiver
// does not absorb goes to the engine log.
class CLogger : public ILogger
{
public:
    explicit CLogger(IEventReceiver* receiver);

    ELOG_LEVEL getLogLevel() const override { return LogLevel; }
    void setLogLevel(ELOG_LEVEL level) override { LogLevel = level; }

    // Lines below the log level are dropped.
    void log(const c8* text, ELOG_LEVEL level = ELL_INFORMATION) override;
    // "text: hint".
    void log(const c8* text, const c8* hint, ELOG_LEVEL level = ELL_INFORMATION) override;
    // Wide text is narrowed to the low byte of each character.
    void log(const wchar_t* text, const wchar_t* hint, ELOG_LEVEL level = ELL_INFORMATION) override;
    void log(const wchar_t* text, ELOG_LEVEL level = ELL_INFORMATION) override;

    void setReceiver(IEventReceiver* receiver) { Receiver = receiver; }

private:
    ELOG_LEVEL LogLevel;
    // Not owned.
    IEventReceiver* Receiver;
};

} // namespace vuz
