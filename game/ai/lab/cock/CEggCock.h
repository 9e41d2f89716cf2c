#pragma once

#include "ai/framework/CActor.h"
#include "ai/lab/egg/AttachCloneList.h"

class CAttachActor;
class CTrigger;

// The lab's egg cock, built for CLASS_ID 97 and woken by a boss trigger. It
// walks toward the nearest hero, stops now and then to throw eggs and egg
// missiles, lays an egg, takes off and glides along a line of the level
// toward the hero, drops to the floor and walks again, held between its
// record's LEFT_END and RIGHT_END. No hero weapon hits it (its eggs can be
// shot); it loses hit points only to what other actors hand it, such as a
// launcher's ball. At none left it switches on its banded transfer trigger
// over the whole view, which carries the heroes on. Touching it hurts.
//
// Its facing flag is set while it looks left: the sprite is drawn as stored
// then and mirrored while it moves right.
class CEggCock : public CActor
{
public:
    static constexpr int CLASS_ID = 97;
    static constexpr int RECORD_LEFT_END = 10;

    enum EGG_WEAPON_TYPE
    {
        EGG_MISSILE = 0,
        EGG_SHOT = 1,
    };

    enum Anim
    {
        ANIM_GLIDE = 0,
        ANIM_FALL = 1,
        ANIM_LAND = 2,
        ANIM_WALK = 3,
        ANIM_LAY = 4,
        ANIM_TAKE_OFF = 5,
        ANIM_HURT = 6,
        ANIM_SHOT = 10,
        ANIM_SHOT_UP = 11,
        ANIM_MISSILE = 12,
        ANIM_APPEAR = 14,
    };

    // The steps of the attack animations that throw.
    static constexpr int SHOT_AFRAME = 5;
    static constexpr int SHOT_UP_AFRAME = 7;
    static constexpr int MISSILE_AFRAME = 7;

    // ms from entering Lay to the egg.
    static constexpr unsigned COCK_LAY_TIME = 300;
    // px/s.
    static constexpr float COCK_WALK_SPEED = 200.0f;
    // ms between re-aims while gliding.
    static constexpr unsigned UPDATE_INTERVAL_TIME = 300;
    static constexpr float COCK_FLY_SPEED_X = 500.0f;
    // ms of gliding before it drops.
    static constexpr unsigned COCK_FLY_TIME = 3000;
    // Take-off speed, px/s (up).
    static constexpr float COCK_FLY_SPEED_Y = -800.0f;
    // A walk lays after 1000 to 4000 ms.
    static constexpr int MIN_LAY_TIME = 1000;
    static constexpr int MAX_LAY_TIME = 4000;
    static constexpr int ATTACK_MODES = 3;
    // What the hero reads off the hurt box it touches: the directions he is
    // pushed in and the multiple of his hurt-box damage.
    static constexpr int HURT_BOX_CATEGORY = 0x40;
    static constexpr int HURT_BOX_DIRECTIONS = 17;
    static constexpr int HURT_BOX_DAMAGE = 5;
    // The ground kinds it stands on and walks into.
    static constexpr int GROUND_CATEGORIES = 0x1F7E;

    CEggCock();
    ~CEggCock() override;

    // The cock of a state machine; another actor's machine stops with "false".
    static CEggCock* CastPointer(CStateMachine* machine);

    // Its eggs first, behind it.
    void Draw() override;
    // Also prepares the egg template from the same record; false when either fails.
    bool Init(const short* record) override;
    // Eggs, its machine, then held between its ends.
    void Update() override;
    // The state's handler, then out of the floor and the walls.
    void CheckCollision(b2Shape* other, const b2ContactPoint* point) override;
    bool HasCollision() override { return true; }
    // Finds and switches off its transfer trigger, then appears.
    void Activate() override;
    // Every egg goes back to the pool.
    void InActivate() override;
    // Only its boss trigger wakes it.
    bool CheckActivate(float cx, float cy) override;
    // Returns the eggs that are done; the level never deactivates it.
    bool CheckInActivate(float cx, float cy) override;
    // The hurt box, from the frame's collision box.
    void CreatePhysics(b2World* world) override;
    void RefreshLua() override;
    using CActor::Init;
    bool Init() override;
    bool Release() override;

    // One egg of that kind from where it stands.
    void ShootEgg(EGG_WEAPON_TYPE type);
    // The next attack animation; the stack must not be empty.
    int PopAttackAnim();
    // Remembers the running animation before a hurt.
    void BackUpState();
    // Its transfer trigger on over the camera's view, for a hero in any
    // state; nothing without one.
    void ActiveTransferTrigger();

    // The nearest hero (by x) becomes the target when asked, then the cock
    // heads for the target at that speed, its vertical speed 0.
    void AimAtTarget(float speed, bool nearest);
    // The clocks of a walk that ends in laying, with one armed attack.
    void StartWalkPhase();
    // The animations of an attack mode, pushed to be played last first.
    void BuildAttackSequence();
    // The running animation has ended and it is that one.
    bool AnimEnded(int anim) const;

    CAttachActor* EggTemplate() const { return m_eggs.GetTemplate(); }

    AttachCloneList m_eggs;
    CTrigger* m_transferTrigger;
    unsigned m_clock;
    // The walk time to lay at; in Fly the clock of the re-aims.
    unsigned m_layTime;
    unsigned m_attackTime;
    bool m_bAttackArmed;
    int m_attackMode;
    vuz::core::array<int> m_attackAnims;
    bool m_bEggFired;
    int m_savedAnim;
    bool m_bOnGround;
    float m_leftEnd;
    float m_rightEnd;
};
