#pragma once

#include "core/IReferenceCounted.h"
#include "core/SEvent.h"

namespace vuz {
namespace scene {

class ICameraSceneNode;
class ISceneNode;
class ISceneNodeAnimatorFactory;
class ISceneNodeFactory;

// Owns the scene-node tree and the node and animator factories.
class ISceneManager : public virtual IReferenceCounted
{
public:
    virtual ~ISceneManager() {}

    // The node every parentless node is added to.
    virtual ISceneNode* getRootSceneNode() = 0;

    // Null when no camera is active.
    virtual ICameraSceneNode* getActiveCamera() = 0;

    // Removes every scene node.
    virtual void clear() = 0;

    // Offers an input event to the scene; true when it was absorbed.
    virtual bool postEventFromUser(const SEvent& event) = 0;

    // The factories in registration order, the manager's own first. A null
    // factory is ignored; the list holds a reference to each.
    virtual ISceneNodeFactory* getDefaultSceneNodeFactory() = 0;
    virtual void registerSceneNodeFactory(ISceneNodeFactory* factory) = 0;
    virtual u32 getRegisteredSceneNodeFactoryCount() const = 0;
    // Null past the end.
    virtual ISceneNodeFactory* getSceneNodeFactory(u32 index) = 0;

    virtual ISceneNodeAnimatorFactory* getDefaultSceneNodeAnimatorFactory() = 0;
    virtual void registerSceneNodeAnimatorFactory(ISceneNodeAnimatorFactory* factory) = 0;
    virtual u32 getRegisteredSceneNodeAnimatorFactoryCount() const = 0;
    virtual ISceneNodeAnimatorFactory* getSceneNodeAnimatorFactory(u32 index) = 0;
};

} // namespace scene
} // namespace vuz
