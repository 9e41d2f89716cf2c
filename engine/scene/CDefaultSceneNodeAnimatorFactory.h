#pragma once

#include "scene/ISceneNodeAnimatorFactory.h"

namespace vuz {

namespace gui {
class ICursorControl;
} // namespace gui

namespace scene {

class ISceneManager;

// The engine's animator factory, registered first by the scene manager: knows
// the nine standard animator types by number and name.
class CDefaultSceneNodeAnimatorFactory : public ISceneNodeAnimatorFactory
{
public:
    // Holds the cursor control (for the camera controllers) but not the
    // manager, which owns the factory.
    CDefaultSceneNodeAnimatorFactory(ISceneManager* manager, gui::ICursorControl* cursorControl);
    ~CDefaultSceneNodeAnimatorFactory() override;

    ISceneNodeAnimator* createSceneNodeAnimator(ESCENE_NODE_ANIMATOR_TYPE type, ISceneNode* target) override;
    ISceneNodeAnimator* createSceneNodeAnimator(const c8* typeName, ISceneNode* target) override;

    u32 getCreatableSceneNodeAnimatorTypeCount() const override;
    ESCENE_NODE_ANIMATOR_TYPE getCreateableSceneNodeAnimatorType(u32 index) const override;
    const c8* getCreateableSceneNodeAnimatorTypeName(u32 index) const override;
    const c8* getCreateableSceneNodeAnimatorTypeName(ESCENE_NODE_ANIMATOR_TYPE type) const override;

    // Exact, case-sensitive; ESNAT_UNKNOWN for an unknown name.
    ESCENE_NODE_ANIMATOR_TYPE getTypeFromName(const c8* name) const;

protected:
    // The animator of one type, or null.
    ISceneNodeAnimator* build(ESCENE_NODE_ANIMATOR_TYPE type, ISceneNode* target);

    ISceneManager* Manager;
    gui::ICursorControl* CursorControl;
};

} // namespace scene
} // namespace vuz
