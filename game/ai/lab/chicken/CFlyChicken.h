#pragma once

#include "ai/framework/CActor.h"
#include "ai/lab/egg/AttachCloneList.h"

class CAttachActor;

// The lab's boss, built for CLASS_ID 98: a hen in goggles that flies after
// the nearest hero and hurts him by touch. Each hit makes it recoil and,
// while its hurt animation runs, fire every 150 ms: a bomb (one at a time)
// while it keeps more than 40 percent of its hit points, egg missiles below
// that, or a gun refill for a target that runs low on rounds. Its own bombs
// hurt it too. At no hit points left it crashes and, two seconds later,
// leaves play, granting its achievement and opening the next level.
//
// Its facing flag is set while it looks left: the sprite is drawn as stored
// then and mirrored while it looks right.
class CFlyChicken : public CActor
{
public:
    static constexpr int CLASS_ID = 98;
    static const char* const BOMB_SPRITE;

    enum CHICKEN_WEAPON_TYPE
    {
        CHICKEN_BOMB = 0,
        CHICKEN_MISSILE = 1,
    };

    enum Anim
    {
        ANIM_FLY = 7,
        ANIM_TURN = 8,
        ANIM_HURT = 9,
    };

    // Pursuit speeds set at each re-aim, px/s (y down), and the largest
    // vertical speed.
    static float CHICKEN_PURSUE_V_X;
    static float CHICKEN_PURSUE_V_DOWN;
    static float CHICKEN_PURSUE_V_UP;
    static float CHICKEN_PURSUE_V_Y_FAST;
    // ms between re-aims, and between shots while hurt.
    static constexpr unsigned REAIM_TIME = 500;
    static constexpr unsigned SHOT_TIME = 150;
    // px/s^2 of pull per px of distance to the hero.
    static constexpr float PURSUE_PULL = 2.0f;
    // Share of the hit points above which it drops bombs.
    static constexpr float BOMB_SHARE = 0.4f;
    // A target with this many gun rounds or fewer gets a refill.
    static constexpr int LOW_ROUNDS = 99;
    // ms from the fatal hit to leaving play, and between crash sounds.
    static constexpr unsigned DEATH_TIME = 2000;
    static constexpr unsigned CRASH_SOUND_TIME = 300;
    // px it jumps up when hit.
    static constexpr float RECOIL = 20.0f;
    // Where the gun refill and the bomb appear, px beside and below it.
    static constexpr float DROP_OFFSET_X = 50.0f;
    static constexpr float DROP_OFFSET_Y = 100.0f;
    static constexpr int ACHIEVEMENT = 8;
    // The hurt box the heroes read: its category, the directions it pushes
    // them in and the multiple of their hurt-box damage.
    static constexpr int HURT_BOX_CATEGORY = 0x40;
    static constexpr int HURT_BOX_DIRECTIONS = 17;
    static constexpr int HURT_BOX_DAMAGE = 10;
    // The pickup kind of the gun refill.
    static constexpr int GUN_REFILL = 3;

    CFlyChicken();
    ~CFlyChicken() override;

    // The chicken of a state machine; another actor's machine stops with "false".
    static CFlyChicken* CastPointer(CStateMachine* machine);

    // Missiles, the bomb, then itself.
    void Draw() override;
    // Also the missile template from the same record and the bomb's own
    // sprite; false when any fails.
    bool Init(const short* record) override;
    // And the level's foreground back to its start.
    void Reset() override;
    // Missiles, the bomb, then its machine.
    void Update() override;
    // The state's handler, then out of the level's hurt boxes.
    void CheckCollision(b2Shape* other, const b2ContactPoint* point) override;
    bool HasCollision() override { return true; }
    // Pursuing, its gun refill prepared and hidden.
    void Activate() override;
    // Every missile goes back to the pool; the bomb stays.
    void InActivate() override;
    // Returns the missiles that are done; out of play only once removed.
    bool CheckInActivate(float cx, float cy) override;
    // The hurt box, from the frame's collision box.
    void CreatePhysics(b2World* world) override;
    void RefreshLua() override;
    using CActor::Init;
    bool Init() override;
    bool Release() override;

    void ShootWeapon(CHICKEN_WEAPON_TYPE type);
    // Every hero it overlaps takes a plain attack.
    void TryToAttack();
    // The gun refill shown at (x, y) for the heroes to take.
    void ActivateGunBonus(float x, float y);
    // Shown and not yet taken.
    bool IsGunBonusActive() const;

    // The running animation has ended and it is that one.
    bool AnimEnded(int anim) const;
    // At or below the share of its hit points that ends the bombs.
    bool IsLow() const;
    // ms of the frame.
    static unsigned FrameMs();

    AttachCloneList m_missiles;
    CAttachActor* m_bomb;
    unsigned m_clock;
    // The level's handle of its gun refill; -1 before it has one.
    int m_gunBonusIndex;
};
