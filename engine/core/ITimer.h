#pragma once

#include "core/IReferenceCounted.h"

namespace vuz {

// Real time in milliseconds and a virtual time that can be stopped, sped up
// and slowed down; the virtual time moves only when the timer ticks.
class ITimer : public virtual IReferenceCounted
{
public:
    virtual ~ITimer() {}
    virtual u32 getRealTime() const = 0;
    virtual u32 getTime() const = 0;
    virtual void setTime(u32 time) = 0;
    virtual void stop() = 0;
    virtual void start() = 0;
    virtual void setSpeed(f32 speed = 1.0f) = 0;
    virtual f32 getSpeed() const = 0;
    virtual bool isStopped() const = 0;
    virtual void tick() = 0;
};

} // namespace vuz
