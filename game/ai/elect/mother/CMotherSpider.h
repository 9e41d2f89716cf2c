#pragma once

#include "ai/framework/CActor.h"
#include "core/position2d.h"
#include "core/vuzArray.h"

class CBabySpider;
class CElectFan;

// A still boss of the electric world that looks out of six eyes, which take
// its hits, and sends up to three young (slots 0, 2 and 4) along a route of
// points taken from its banded position triggers. When the sixth eye dies it
// plays its death and starts its fan. Nothing builds or links it: whoever
// does loads its sprite (the eyes show the same sheet), fills its eyes,
// baby slots and fan, and activates it. Unset links are passed over.
class CMotherSpider : public CActor
{
public:
    static constexpr int EYE_COUNT = 6;
    static constexpr int BABY_COUNT = 6;
    enum Anim
    {
        ANIM_SEND = 1,
        ANIM_EYE_LOST = 2,
        ANIM_DIE = 3,
        ANIM_IDLE = 4,
        ANIM_EYE_LOW = 9,
        ANIM_EYE_HIGH = 10,
        ANIM_EYE_DEAD_FIRST = 14,
        ANIM_EYE_DEAD_LAST = 16,
    };
    static constexpr unsigned BABY_INTERVAL = 1000;
    static constexpr int BABY_TOTAL = 50;
    // The level camera's modes: following an actor, and the main players.
    static constexpr int CAMERA_FOLLOW_ACTOR = 3;
    static constexpr int CAMERA_FOLLOW_PLAYERS = 2;

    CMotherSpider();
    ~CMotherSpider() override;

    // Itself, then its active eyes.
    void Draw() override;
    // Reads no record and loads no sprite.
    bool Init(const short* record) override;
    void Update() override;
    bool HasCollision() override { return false; }
    void Activate() override;
    void InActivate() override;
    // Only ever activated from outside.
    bool CheckActivate(float, float) override { return false; }
    bool CheckInActivate(float, float) override { return m_bRemoved; }
    void RefreshLua() override;
    bool Init() override;
    // It owns none of its links.
    bool Release() override { return true; }

    // The route point after the baby's target: points pair up as (1, 2),
    // (3, 4), ... and (n - 1, 0); a target off the route is kept.
    vuz::core::position2d<int> GetNextPosition(CBabySpider* baby, bool unused);
    // The first inactive baby of slots 0, 2 and 4, given a free route point
    // drawn at random as its target; null when none is free or no point is.
    CBabySpider* GetAvailableBabySpider();
    void EnableElectFan();
    void UpdateStateTime();
    // The eye in the sector of this frame's attacker loses the damage.
    void UpdateEyeHurt();
    // Eye i from 0 to 5 for a hit from that angle in degrees.
    static int EyeForAngle(int degrees);

    CActor* m_eyes[EYE_COUNT];
    CBabySpider* m_babies[BABY_COUNT];
    vuz::core::array<vuz::core::position2d<int>> m_freePositions;
    vuz::core::array<vuz::core::position2d<int>> m_routePositions;
    CElectFan* m_pElectFan;
    // ms.
    unsigned m_stateTime;
    unsigned m_babyInterval;
    int m_babiesLeft;

private:
    // Module i of the current frame, from the mother's truncated position.
    vuz::core::position2d<int> EyePosition(int i);
    unsigned FrameInterval() const;
};
