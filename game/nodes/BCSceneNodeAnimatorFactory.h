#pragma once

#include "core/vector2d.h"
#include "scene/ISceneNodeAnimatorFactory.h"

namespace vuz {
class ITimer;
namespace scene {
class ISceneManager;
} // namespace scene
} // namespace vuz

class BCSceneNodeAnimatorUV;

// The game's animator types, numbered after the engine's.
enum EBCSCENE_NODE_ANIMATOR_TYPE : vuz::s32 {
    EBCSNAT_UV = 11,
};

// Makes the game's texture-coordinate animator ("UV") creatable through the
// scene manager. New animators start at the device timer's time.
class BCSceneNodeAnimatorFactory : public vuz::scene::ISceneNodeAnimatorFactory
{
public:
    // The timer is held while the factory lives; without one new animators
    // start at time 0.
    BCSceneNodeAnimatorFactory(vuz::scene::ISceneManager* manager, const vuz::ITimer* timer);
    ~BCSceneNodeAnimatorFactory() override;

    // Type 11 only: a standing UV animator, added to the target when there is one.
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

    // A moving UV animator; the caller owns its reference.
    BCSceneNodeAnimatorUV* createAnimatorUV(vuz::f32 rotationSpeed, const vuz::core::vector2df& center,
                                            const vuz::core::vector2df& translationSpeed,
                                            const vuz::core::vector2df& scaleSpeed);
    // The same, owned by the node; nothing without a node.
    void addAnimatorUV(vuz::scene::ISceneNode* node, vuz::f32 rotationSpeed, const vuz::core::vector2df& center,
                       const vuz::core::vector2df& translationSpeed, const vuz::core::vector2df& scaleSpeed);

protected:
    vuz::u32 Now() const;

    // Not grabbed: the manager owns the factory.
    vuz::scene::ISceneManager* Manager;
    const vuz::ITimer* Timer;
};

// Registers the game's animator factory after the engine's default one; the
// manager owns it afterwards. The timer is the device's, which stamps new
// animators.
void InitSceneNodeAnimatorFactory(vuz::scene::ISceneManager* mgr, const vuz::ITimer* timer);
