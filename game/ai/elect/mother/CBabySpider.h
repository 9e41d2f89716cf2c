#pragma once

#include "ai/framework/CActor.h"
#include "core/position2d.h"
#include "core/vuzArray.h"

class CAttachActor;
class CMotherSpider;

// The mother spider's young: sent from her to a route point, it walks to and
// fro between two points of her route, turns to a hero in its view and
// spits venom drops taken from the attached-actor pool. It is hurt only
// while it attacks; once dead it is removed and its mother recycles it.
class CBabySpider : public CActor
{
public:
    static constexpr int CLASS_ID = 127;
    enum Anim
    {
        ANIM_MOVE = 5,
        ANIM_SPIT = 6,
        ANIM_HURT = 7,
        ANIM_DIE = 8,
    };
    enum Phase
    {
        PHASE_APPROACH = 0,
        PHASE_WALK = 1,
        PHASE_ATTACK = 2,
    };
    // The spitting animation's frame at which the drop leaves.
    static constexpr int SPIT_FRAME = 26;
    static constexpr float APPROACH_SPEED = 100.0f;
    // Step lengths, ms.
    static constexpr float PAUSE_TIME = 1000.0f;
    static constexpr float ATTACK_TIME = 1000.0f;
    // Squared reach of its view and its spit, px^2.
    static constexpr float ATTACK_RANGE_SQ = 4000000.0f;
    // Squared cosines: 60 degrees about the mother-to-baby line, 30 about its
    // route's first leg.
    static constexpr float RANGE_COS_SQ = 0.25f;
    static constexpr float SPIT_COS_SQ = 0.75f;
    // Where a drop leaves (px ahead) and how fast it flies (px/s).
    static constexpr float DROP_OFFSET = 200.0f;
    static constexpr float DROP_SPEED = 300.0f;
    static constexpr const char* SPIT_SOUND = "SFX/BUBBLES3";
    static constexpr const char* DROP_SPRITE = "data/2d/lv_elect/elect_spider_mucus.bsprite";

    CBabySpider();
    ~CBabySpider() override;

    // Its active drops, then itself turned by m_fAngle.
    void Draw() override;
    // The record and sprite, then its drops from the pool; false when a
    // drop's sprite fails.
    bool Init(const short* record) override;
    void Update() override;
    bool HasCollision() override { return false; }
    void Activate() override;
    // Only its mother sends it.
    bool CheckActivate(float, float) override { return false; }
    // Takes its spent drops out of play; never itself.
    bool CheckInActivate(float cx, float cy) override;
    void RefreshLua() override;
    bool Init() override;
    // Its drops out of play and back to the pool.
    bool Release() override;

    // The nearest hero within 2000 px and 60 degrees of the line from the
    // mother through it.
    bool IsInAttackRange();
    // Spits at the nearest hero within 2000 px and 30 degrees of its first
    // leg, when the spit shows its drop frame; true when it spat.
    bool TryToAttack();
    // A free drop flies at the hero's box centre.
    void Attack(CActor* hero);
    void AdjustSpiderOrientation();
    void UpdateStateTime();

    float m_fStateTime;
    float m_fStateDuration;
    // Radians.
    float m_fAngle;
    // Taken from the pool, which owns them.
    vuz::core::array<CAttachActor*> m_venoms;
    int m_attachActorId;
    CMotherSpider* m_pMother;
    int m_phase;
    vuz::core::position2d<int> m_target;

private:
    // Velocity at that speed toward m_target and the sprite turned along it.
    void HeadForTarget(float speed);
    CActor* NearestHero() const;
    int ShownFrame() const;
};
