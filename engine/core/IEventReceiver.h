#pragma once

#include "core/SEvent.h"

namespace vuz {

class IEventReceiver
{
public:
    virtual ~IEventReceiver() {}

    // True when the event was absorbed and must go no further.
    virtual bool OnEvent(const SEvent& event) = 0;
};

} // namespace vuz
