#pragma once

#include "b2Compat.h"

class CActor;
class CAttachActorEx;

// The callbacks that give a pooled CAttachActorEx its behaviour.
typedef bool (*AttachActorExFunc)(CAttachActorEx*);
typedef bool (*AttachActorExCollisionFunc)(CAttachActorEx*, b2Shape*, const b2ContactPoint*);

// How CAttachActorExManager hands out its objects: filled by the user for
// one request. Speeds in px per ms.
struct AA_PROPERTY
{
    // One of the sprites the pool was asked to load; null keeps the sprite
    // the object has.
    const char* spriteName = nullptr;
    int value = 0;
    CActor* owner = nullptr;
    int type = 0;
    // CAttachActorEx::CollisionMode, AttackMode and DeadCheckMode.
    int collisionMode = 0;
    int attackMode = 0;
    int deadCheckMode = 0;
    bool hurtHero = false;
    bool hurtable = false;
    float vx = 0.0f;
    float vy = 0.0f;
    float ax = 0.0f;
    float ay = 0.0f;
    // Collision mode 3's.
    AttachActorExCollisionFunc collisionFunc = nullptr;
    // Null start, end and user functions leave the object's previous ones.
    AttachActorExFunc startFunc = nullptr;
    // Also death-check mode 4's.
    AttachActorExFunc endFunc = nullptr;
    AttachActorExFunc userFunc = nullptr;
    // Null: the plain straight step.
    AttachActorExFunc movementFunc = nullptr;
};
