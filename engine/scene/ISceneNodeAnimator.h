#pragma once

#include "core/IEventReceiver.h"
#include "io/IAttributeExchangingObject.h"
#include "scene/ESceneNodeAnimatorTypes.h"
#include "scene/ITimelineController.h"

namespace vuz {
namespace scene {

class ISceneNode;

// Changes a scene node over time. A node runs its animators on every animate
// walk and holds one reference to each while it lists them.
class ISceneNodeAnimator : public io::IAttributeExchangingObject, public IEventReceiver
{
public:
    ISceneNodeAnimator() : TimelineCtrl(nullptr) {}

    virtual ~ISceneNodeAnimator()
    {
        if (TimelineCtrl)
            TimelineCtrl->drop();
    }

    // Changes the node for the scene time (milliseconds).
    virtual void animateNode(ISceneNode* node, u32 timeMs) = 0;

    virtual void updateTime(u32 /*timeMs*/) {}

    // A new animator owned by the caller, or null when the class cannot be copied.
    virtual ISceneNodeAnimator* createClone() = 0;

    virtual bool isEventReceiverEnabled() const { return false; }
    bool OnEvent(const SEvent& /*event*/) override { return false; }

    virtual ESCENE_NODE_ANIMATOR_TYPE getType() const { return ESNAT_UNKNOWN; }

    // Called when the animator enters and leaves a node's lists.
    virtual void onBind(ISceneNode* /*node*/) {}
    virtual void onUnbind(ISceneNode* /*node*/) {}

    // Forwarded to the timeline controller; without one there is no clip.
    virtual bool setAnimationClip(s32 index) { return TimelineCtrl && TimelineCtrl->setAnimationClip(index); }
    virtual bool setAnimationClip(const c8* name) { return TimelineCtrl && TimelineCtrl->setAnimationClip(name); }
    virtual s32 getAnimationClipIndex(const c8* name)
    {
        return TimelineCtrl ? TimelineCtrl->getAnimationClipIndex(name) : -1;
    }

    virtual void setTimelineCtrl(ITimelineController* ctrl)
    {
        if (ctrl)
            ctrl->grab();
        if (TimelineCtrl)
            TimelineCtrl->drop();
        TimelineCtrl = ctrl;
    }
    virtual const ITimelineController* getTimelineCtrl() const { return TimelineCtrl; }
    virtual ITimelineController* getTimelineCtrl() { return TimelineCtrl; }

    virtual u32 getLength() const { return 0; }
    virtual void computeAnimationValues(u32 /*timeMs*/) {}
    virtual void applyAnimationValues(u32 /*timeMs*/) {}

protected:
    ITimelineController* TimelineCtrl;
};

} // namespace scene
} // namespace vuz
