/*
 * Holds what the egg cock's states share: the egg pool, the walk clocks, the stack of attack
 * animations, the target, the floor flag and the transfer trigger. Activate finds the trigger and
 * enters the first state; from then on Update moves the eggs, runs the current state and holds the
 * cock between its ends. The states call back into this class to aim, throw and roll their times.
 * CheckCollision raises the floor flag for the next state step, and Update clears it once that
 * step is done.
 */
#include "ai/lab/cock/CEggCock.h"

#include "ai/framework/CAttachActor.h"
#include "ai/framework/FloorContact.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/TQMessageTag.h"
#include "ai/framework/mechanisms/MechanismBody.h"
#include "ai/framework/triggers/CTriggerTransfer.h"
#include "ai/lab/cock/CEggCockInitState.h"
#include "ai/lab/egg/CEggWeaponMissileState.h"
#include "ai/lab/egg/CEggWeaponShotState.h"
#include "common/runtime/LuaScript.h"
#include "utility/Math.h"

CEggCock::CEggCock()
    : m_eggs(true), m_transferTrigger(nullptr), m_clock(0), m_layTime(0), m_attackTime(0), m_bAttackArmed(false),
      m_attackMode(0), m_bEggFired(false), m_savedAnim(0), m_bOnGround(false), m_leftEnd(0.0f), m_rightEnd(0.0f)
{
    m_classId = CLASS_ID;
    // Takes the egg template, which Init(record) needs later: without a template that call fails.
    CEggCock::Init();
}

CEggCock::~CEggCock()
{
    CEggCock::Release();
}

CEggCock* CEggCock::CastPointer(CStateMachine* machine)
{
    // The tag is the one Init() stores in m_type; change both together.
    return CActor::CastPointer<CEggCock>(machine, TQ_MESSAGE_TAG_FLY_CHICKEN, __FILE__, __LINE__,
                                         __PRETTY_FUNCTION__);
}

bool CEggCock::Init()
{
    m_visible = true;
    m_autoAimMask = 0;
    m_type = TQ_MESSAGE_TAG_FLY_CHICKEN;
    // Every hero weapon may aim at its eggs.
    m_eggs.TakeTemplate(this, -1);
    RefreshLua();
    return true;
}

bool CEggCock::Release()
{
    m_eggs.Release();
    m_attackAnims.clear();
    return true;
}

// Also refills the hit points, so a refresh during a fight undoes the damage taken. Without a Lua
// state both values stay as they are. The fraction is cut off: 150.7 gives 150.
void CEggCock::RefreshLua()
{
    if (!L)
        return;
    m_maxHP = static_cast<int>(GetMaxHPFromLua<float>("EGG_COCK"));
    m_hp = m_maxHP;
}

bool CEggCock::Init(const short* record)
{
    if (!CActor::Init(record))
        return false;
    CAttachActor* egg = EggTemplate();
    if (!egg || !egg->Init(record))
        return false;
    // Read last: when the cock or its egg template fails, both ends keep their earlier values, 0
    // after construction.
    m_leftEnd = static_cast<float>(m_params[RECORD_LEFT_END]);
    m_rightEnd = static_cast<float>(m_params[RECORD_RIGHT_END]);
    return true;
}

void CEggCock::Draw()
{
    m_eggs.DrawAll();
    CActor::Draw();
}

void CEggCock::Update()
{
    m_eggs.UpdateAll();
    CActor::Update();
    // Done after the state has moved the cock, so it holds for walking and gliding alike. With a
    // left end of 100, a cock at 95 is put back to 100.
    if (m_pos.X < m_leftEnd)
        SetPosition(m_leftEnd, m_pos.Y, 0.0f);
    else if (m_pos.X > m_rightEnd)
        SetPosition(m_rightEnd, m_pos.Y, 0.0f);
    // Cleared after the state has read it, so the next step sees a floor only if a new contact
    // reports one.
    m_bOnGround = false;
}

void CEggCock::CheckCollision(b2Shape* other, const b2ContactPoint* point)
{
    if (!other || !point)
        return;
    if (!(other->GetFilterData().categoryBits & GROUND_CATEGORIES)) {
        // The state still sees the contact.
        IsGroundContact(*this, other, point);
        return;
    }
    // Y grows downward (the take-off speed of -800 goes up), so a negative normal y points up and
    // means a floor, not a wall.
    if (PushOutOfGround(*this, other, point))
        m_bOnGround = point->normal.y < 0.0f;
}

void CEggCock::Activate()
{
    CActor::Activate();
    m_transferTrigger = nullptr;
    // The first banded transfer trigger is taken and switched off, so that it stays shut until
    // ActiveTransferTrigger opens it at the cock's death. The pointer is borrowed; nothing here
    // deletes it.
    for (vuz::u32 i = 0; i < m_bandTriggers.size(); ++i) {
        CTrigger* trigger = m_bandTriggers[i];
        if (trigger && trigger->m_tag == TQ_MESSAGE_TAG_TRANSFER) {
            trigger->SetActive(false);
            m_transferTrigger = trigger;
            break;
        }
    }
    ChangeState(CEggCockInitState::GetSingletonPtr());
}

void CEggCock::InActivate()
{
    m_eggs.InActivateAll();
    CActor::InActivate();
}

bool CEggCock::CheckActivate(float, float)
{
    return false;
}

bool CEggCock::CheckInActivate(float cx, float cy)
{
    // The answer is fixed, but the call still matters: it is where eggs that are out of view are
    // returned.
    m_eggs.Upkeep(cx, cy, AttachCloneList::UPKEEP_INACTIVATE_OUT_OF_VIEW);
    return false;
}

void CEggCock::CreatePhysics(b2World* world)
{
    const vuz::core::rect<int> box = GetActorColBox();
    const int l = box.UpperLeftCorner.X, t = box.UpperLeftCorner.Y;
    const int r = box.LowerRightCorner.X, b = box.LowerRightCorner.Y;
    // The hurt box is narrower than the sprite's collision box: a quarter of the width goes on
    // either side and a sixth of the height at the top, while the bottom stays. A box from (0,0)
    // to (80,60) gives w = 20 and h = 10, so the hurt box runs from (20,10) to (60,60).
    const int w = (r - l) / 4;
    const int h = (b - t) / 6;
    // The corners must go round the box in order, since Box2D expects a convex polygon with a
    // steady winding.
    const b2Vec2 corners[] = {
        b2Vec2(static_cast<float>(l + w), static_cast<float>(t + h)),
        b2Vec2(static_cast<float>(r - w), static_cast<float>(t + h)),
        b2Vec2(static_cast<float>(r - w), static_cast<float>(b)),
        b2Vec2(static_cast<float>(l + w), static_cast<float>(b)),
    };
    MechanismBody::Create(*this, world, corners, 4, HURT_BOX_CATEGORY, HURT_BOX_DAMAGE);
    m_shapeProperties.m_direction = HURT_BOX_DIRECTIONS;
}

void CEggCock::ShootEgg(EGG_WEAPON_TYPE type)
{
    // The casts give both branches one type, as the two state classes are unrelated pointers to
    // the conditional operator. A type other than EGG_SHOT launches a missile.
    CState* state = type == EGG_SHOT ? static_cast<CState*>(CEggWeaponShotState::GetSingletonPtr())
                                     : static_cast<CState*>(CEggWeaponMissileState::GetSingletonPtr());
    m_eggs.Launch(vuz::core::vector2df(m_pos.X, m_pos.Y), state);
}

int CEggCock::PopAttackAnim()
{
    // Read before the erase, which drops the entry. On an empty stack size() - 1 would wrap round,
    // hence the caller's duty to check.
    const int anim = m_attackAnims.getLast();
    m_attackAnims.erase(m_attackAnims.size() - 1);
    return anim;
}

void CEggCock::BackUpState()
{
    // Must run before the hurt animation is set, or that one would be saved instead.
    m_savedAnim = m_curAnim;
}

void CEggCock::ActiveTransferTrigger()
{
    // A level that bands no transfer trigger to the cock switches nothing.
    if (!m_transferTrigger)
        return;
    m_transferTrigger->SetActive(true);
    if (CTriggerTransfer* transfer = dynamic_cast<CTriggerTransfer*>(m_transferTrigger))
        transfer->m_bAnyone = true;
    if (IActorLevel* level = IActorLevel::Current()) {
        const vuz::core::rectf view = level->GetCameraRect();
        // The view is copied once, so the area stays where the camera stood at this moment.
        // Without a level the trigger keeps its own rectangle.
        m_transferTrigger->m_rect = vuz::core::rect<int>(
            static_cast<int>(view.UpperLeftCorner.X), static_cast<int>(view.UpperLeftCorner.Y),
            static_cast<int>(view.LowerRightCorner.X), static_cast<int>(view.LowerRightCorner.Y));
    }
}

// Without "nearest" the earlier target is kept, which may be null. At speed 200, a cock at x 300
// with its hero at 500 gets +200 and a cleared facing flag; with the hero at 100 it gets -200 and
// the flag set. Equal x counts as left.
void CEggCock::AimAtTarget(float speed, bool nearest)
{
    if (nearest) {
        IActorLevel* level = IActorLevel::Current();
        m_boundActor = level ? level->GetNearestMainPlayer(this, NEAR_ORIENTATION_X) : nullptr;
    }
    float vx;
    if (m_boundActor)
        vx = m_pos.X < m_boundActor->m_pos.X ? speed : -speed;
    else
        // Nobody to head for: on the way it looks.
        vx = m_bFaceRight ? -speed : speed;
    SetV(vx, 0.0f);
    SetFace2(vx < 0.0f);
}

void CEggCock::StartWalkPhase()
{
    // The lay time comes first because it bounds the draw of the attack time. With a lay time of
    // 2500 and an attack time of 900, the cock attacks once its clock passes 900, walks on and
    // lays once it passes 2500.
    m_layTime = static_cast<unsigned>(Math::Rand(MIN_LAY_TIME, MAX_LAY_TIME, 0));
    m_clock = 0;
    m_bAttackArmed = true;
    m_attackMode = Math::Rand(ATTACK_MODES - 1);
    m_attackTime = static_cast<unsigned>(Math::Rand(static_cast<int>(m_layTime)));
}

// Leaves at least one entry whatever the mode, which the attack state relies on when it pops
// without asking. Mode 1 plays shot, upward shot, missile; mode 2 plays shot, upward shot and
// three missiles; other modes play a single missile.
void CEggCock::BuildAttackSequence()
{
    // In the order pushed; played from the last.
    static const int missile[] = {ANIM_MISSILE};
    static const int shots[] = {ANIM_MISSILE, ANIM_SHOT_UP, ANIM_SHOT};
    static const int barrage[] = {ANIM_MISSILE, ANIM_MISSILE, ANIM_MISSILE, ANIM_SHOT_UP, ANIM_SHOT};
    const int* pushed = missile;
    int count = 1;
    if (m_attackMode == 1) {
        pushed = shots;
        count = 3;
    } else if (m_attackMode == 2) {
        pushed = barrage;
        count = 5;
    }
    m_attackAnims.clear();
    m_attackAnims.set_granularity(1);
    for (int i = 0; i < count; ++i)
        m_attackAnims.push_back(pushed[i]);
}

bool CEggCock::AnimEnded(int anim) const
{
    // HasEnded alone does not say which animation is over, and the flight runs through several in
    // one state.
    return m_curAnim == anim && HasEnded();
}
