#pragma once

#include "core/IReferenceCounted.h"
#include "core/SEvent.h"

namespace vuz {

class IEventReceiver;

namespace gui {

class IGUIEnvironment : public virtual IReferenceCounted
{
public:
    virtual ~IGUIEnvironment() {}

    // True when the GUI used the event.
    virtual bool postEventFromUser(const SEvent& event) = 0;

    // The receiver that the GUI forwards its own events to.
    virtual void setUserEventReceiver(IEventReceiver* receiver) = 0;
};

} // namespace gui
} // namespace vuz
