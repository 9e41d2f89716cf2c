#pragma once

#include "scene/ISceneNodeAnimatorFactory.h"

namespace vuz {
namespace scene {
class ISceneManager;
} // namespace scene
} // namespace vuz

// The game's animator types, numbered after the engine's.
enum EBCSCENE_NODE_ANIMATOR_TYPE : vuz::s32 {
    EBCSNAT_UV = 11,
};

// Makes the game's texture-coordinate animator ("UV") creatable through the
// scene manager.
class BCSceneNodeAnimatorFactory : public vuz::scene::ISceneNodeAnimatorFactory
{
public:
    explicit BCSceneNodeAnimatorFactory(vuz::scene::ISceneManager* manager);

    vuz::scene::ISceneNodeAnimator* createSceneNodeAnimator(vuz::scene::ESCENE_NODE_ANIMATOR_TYPE type,
                                                            vuz::scene::ISceneNode* target) override;
    // Creation by name is not offered: calling it is a programming error.
    vuz::scene::ISceneNodeAnimator* createSceneNodeAnimator(const char* typeName,
                                                            vuz::scene::ISceneNode* target) override;

    vuz::u32 getCreatableSceneNodeAnimatorTypeCount() const override;
    vuz::scene::ESCENE_NODE_ANIMATOR_TYPE getCreateableSceneNodeAnimatorType(vuz::u32 idx) const override;
    // The engine's types (below 11) must not be asked for.
    const char* getCreateableSceneNodeAnimatorTypeName(vuz::u32 idx) const override;
    const char* getCreateableSceneNodeAnimatorTypeName(vuz::scene::ESCENE_NODE_ANIMATOR_TYPE type) const override;

protected:
    // Not grabbed: the manager owns the factory.
    vuz::scene::ISceneManager* Manager;
};

// Registers the game's animator factory after the engine's default one; the
// manager owns it afterwards.
void InitSceneNodeAnimatorFactory(vuz::scene::ISceneManager* mgr);
