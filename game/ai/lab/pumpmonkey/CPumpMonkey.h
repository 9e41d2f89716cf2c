#pragma once

#include "ai/framework/CActor.h"

// A lab monkey working another actor of the level, the one its record's
// ATTACH_ACTOR_ID names (an eye window's pump). Hit while it works, it
// laughs, the actor it works stops on its current frame for good and the
// monkey flies off upward, out of play once it has left the view. Hits
// never cost it hit points.
class CPumpMonkey : public CActor
{
public:
    static constexpr int CLASS_ID = 83;

    enum Anim
    {
        ANIM_WORK = 0,
        ANIM_HIT = 1,
        ANIM_FLY = 2,
    };

    // px/s up.
    static constexpr float FLY_SPEED = 400.0f;

    CPumpMonkey();

    bool Init(const short* record) override;
    void Update() override;
    bool HasCollision() override { return false; }
    // Finds the actor it works.
    void Activate() override;
    // One flying away never comes back.
    void InActivate() override;
    bool Init() override;
    bool Release() override { return true; }

    int m_attachId;
    // Null while the record's id names no actor of the level.
    CActor* m_pAttachActor;
};
