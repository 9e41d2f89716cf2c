#pragma once

#include "b2Compat.h"

class CAttachActorEx;

// Ready-made callbacks for CAttachActorEx objects.
class CAttachActorSampleFunc
{
public:
    // The position advances by t * (v + t * a) with t the frame interval in
    // ms; the speed itself stays.
    static bool DefaultNormalMovementFunc(CAttachActorEx* a);
    static bool DefaultBounceMovementFunc(CAttachActorEx* a);
    // Ground pushes the object out; a hero it may hurt gets the hit message.
    static bool DefaultNormalCollisionFunc(CAttachActorEx* a, b2Shape* other, const b2ContactPoint* contact);
    // One bounce off ground: pushed out, speed reflected upwards at the
    // restitution, no further collisions.
    static bool DefaultBounceCollisionFunc(CAttachActorEx* a, b2Shape* other, const b2ContactPoint* contact);
    // Dead, or its world collision box no longer strictly overlaps the camera.
    static bool DefaultOutCameraCheckDeadFunc(CAttachActorEx* a);
    static bool DefaultOneTouchCheckDeadFunc(CAttachActorEx* a);
    static bool DefaultSuicideCheckDeadFunc(CAttachActorEx* a);
};
