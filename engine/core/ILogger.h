/*
 * Declares the logging interface: a settable level and log overloads for 8-bit and wide text, with
 * or without a hint. The type of the second argument, level or string, picks the overload; an
 * omitted level means ELL_INFORMATION.
 */
#pragma once

#include "core/IReferenceCounted.h"

namespace vuz {

enum ELOG_LEVEL {
    ELL_INFORMATION = 0,
    ELL_WARNING = 1,
    ELL_ERROR = 2,
    ELL_NONE = 3,
};

class ILogger : public virtual IReferenceCounted
{
public:
    virtual ~ILogger() {}
    virtual ELOG_LEVEL getLogLevel() const = 0;
    virtual void setLogLevel(ELOG_LEVEL level) = 0;
    virtual void log(const c8* text, ELOG_LEVEL level = ELL_INFORMATION) = 0;
    virtual void log(const c8* text, const c8* hint, ELOG_LEVEL level = ELL_INFORMATION) = 0;
    virtual void log(const wchar_t* text, const wchar_t* hint, ELOG_LEVEL level = ELL_INFORMATION) = 0;
    virtual void log(const wchar_t* text, ELOG_LEVEL level = ELL_INFORMATION) = 0;
};

} // namespace vuz
