#pragma once

#include "core/IReferenceCounted.h"
#include "core/SEvent.h"

namespace vuz {
namespace scene {

class ICameraSceneNode;
class ISceneNodeFactory;

class ISceneManager : public virtual IReferenceCounted
{
public:
    virtual ~ISceneManager() {}

    // Removes every scene node.
    virtual void clear() = 0;

    // The registered node factories in registration order; null past the end.
    virtual ISceneNodeFactory* getSceneNodeFactory(u32 index) = 0;

    // Null when no camera is active.
    virtual ICameraSceneNode* getActiveCamera() = 0;

    // Offers an input event to the scene; true when it was absorbed.
    virtual bool postEventFromUser(const SEvent& event) = 0;
};

} // namespace scene
} // namespace vuz
