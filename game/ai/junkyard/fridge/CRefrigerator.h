#pragma once

#include "ai/framework/CActor.h"
#include "ai/framework/ShapeProperties.h"

// Falling acceleration of a refrigerator brought down, px/s^2.
extern const int REFRIGERATOR_G;

// A refrigerator hanging above the hero's path, built for CLASS_ID 45. Hero
// hits (while the cow is in view) and jumps against the band beneath it wear
// its 200 HP down; then it falls, switches off the triggers bound to it,
// launches the cow it strikes, bounces once with a crash and drops out of
// the level. It hurts nobody.
class CRefrigerator : public CActor
{
public:
    static constexpr int CLASS_ID = 45;
    static constexpr int MAX_HP = 200;
    // The crush sensor's shape property: what the hero sees of it.
    static constexpr int SENSOR_PROPERTY = 4;
    static constexpr int SENSOR_CATEGORY = 16;
    // Height of the crush band, px.
    static constexpr int SENSOR_HEIGHT = 100;

    CRefrigerator();
    ~CRefrigerator() override;

    static CRefrigerator* CastPointer(CStateMachine* machine);

    using CActor::Init;
    bool Init() override;
    bool Release() override { return true; }
    // Stays active, and in its state, for the rest of the level.
    void InActivate() override {}
    bool HasCollision() override { return true; }
    // The current state decides; nothing else happens to a contact.
    void CheckCollision(b2Shape* other, const b2ContactPoint* point) override;
    void InitActorColBox() override;
    // The body with the main circle, then the crush band beneath.
    // Without a world nothing is made. The body goes with CActor's
    // DestroyPhysics, the band with it.
    void CreatePhysics(b2World* world) override;

    void SetSupercow(CActor* cow) { m_pSupercow = cow; }
    // The contact is of the crush band, not of the main shape.
    bool IsSensorContact(b2Shape* other, const b2ContactPoint* point) const;
    // The linked cow's boxes overlap the camera's view; false without a cow.
    bool IsSupercowOnScreen();

    ShapeProperties m_sensorProperties;
    bool m_bLanded;
    CActor* m_pSupercow;
};
