/*
 * Runs an enemy through a loop of ready, crouch, jump and land animations. CheckCollision stops it
 * on the ground and sets m_bLanded; the next Update reads that flag in NextStep and clears it, so
 * a contact counts for one update only. The speed measured at the first landing is stored in
 * m_backJumpV and negated for each jump made while not facing right.
 */
#include "ai/lab/brain/CJumpBrain.h"

#include "ai/framework/CActorInitState.h"
#include "ai/framework/CActorState.h"
#include "ai/framework/CEffect.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/FloorContact.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/TQMessageTag.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/lab/LabTuning.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"

float CJumpBrain::INIT_V_X = 300.0f;
float CJumpBrain::INIT_V_Y = -1000.0f;

namespace {

// Below this length the jump back has not been measured yet.
const float UNMEASURED = 0.001f;

void ReadBrainTuning()
{
    CJumpBrain::INIT_V_X = getConfigValue<float>("JUMP_BRAIN_INIT_V_X", LAB_TUNING_TABLE);
    CJumpBrain::INIT_V_Y = getConfigValue<float>("JUMP_BRAIN_INIT_V_Y", LAB_TUNING_TABLE);
}

} // namespace

CJumpBrain::CJumpBrain() : m_bLanded(false), m_backJumpV(0.0f, 0.0f)
{
    m_classId = CLASS_ID;
    CJumpBrain::Init();
}

bool CJumpBrain::Init()
{
    m_playing = true;
    m_type = TQ_MESSAGE_TAG_ANY_ENEMY;
    RefreshLua();
    return true;
}

void CJumpBrain::RefreshLua()
{
    if (!L)
        return;
    m_maxHP = GetMaxHPFromLua<int>("BIT_BLOOD");
    // Each refresh also restores full hit points, so a refresh during a fight heals it.
    m_hp = m_maxHP;
    static bool loaded = false;
    ReadClassTuning(loaded, ReadBrainTuning);
}

// m_backJumpV is not cleared here: a brain activated again keeps the return speed it has measured.
void CJumpBrain::Activate()
{
    CActor::Activate();
    SetA(0.0f, GRAVITY);
    SetAnimation(ANIM_READY, 1, true);
    ChangeState(CActorInitState::GetSingletonPtr());
}

void CJumpBrain::Update()
{
    // Only the first attacker's damage is taken in a frame.
    if (HasAttacker())
        DecreaseHP(GetAttackerInfo(0).damage);
    if (IsDead()) {
        m_bRemoved = true;
        IActorLevel* level = IActorLevel::Current();
        CEffectManager* effects = level ? level->GetEffectManager() : nullptr;
        if (CEffect* die = effects ? effects->GetEffect(CEffect::TQ_EFFECT_DIE) : nullptr)
            die->Play(m_pos.X, m_pos.Y, 0.0f, 0);
    }
    TryToAttack();
    if (HasEnded())
        NextStep();
    CActor::Update();
    // Cleared last, because NextStep needs the contacts gathered since the previous update.
    m_bLanded = false;
}

void CJumpBrain::NextStep()
{
    switch (m_curAnim) {
    case ANIM_READY:
        SetAnimation(ANIM_CROUCH, 1, true);
        break;
    case ANIM_CROUCH:
        // Off the ground it waits, its animation ended, for a landing.
        if (!m_bLanded)
            break;
        // m_backJumpV is zero until a landing is measured, so the first jump has to be one to the
        // right.
        SetAnimation(ANIM_JUMP, 1, true);
        if (IsFace2Right())
            SetV(INIT_V_X, INIT_V_Y);
        else
            SetV(-m_backJumpV.X, -m_backJumpV.Y);
        break;
    case ANIM_JUMP:
        if (m_bLanded)
            SetAnimation(ANIM_LAND, 1, true);
        break;
    case ANIM_LAND:
        SetAnimation(ANIM_READY, 1, true);
        SetFace2(!IsFace2Right());
        break;
    default:
        break;
    }
}

void CJumpBrain::CheckCollision(b2Shape* other, const b2ContactPoint* point)
{
    CActorState* state = dynamic_cast<CActorState*>(GetCurrentState());
    if (state && state->CheckCollision(this, other, point))
        return;
    if (!other || !point || other->GetFilterData().categoryBits != GROUND_CATEGORY || point->separation == 0.0f)
        return;
    // The normal points from the ground to the brain; y grows downwards.
    const b2Vec2 n = point->normal;
    const float s = point->separation;
    // Joined with the old value, so a wall contact after a floor contact in the same frame does
    // not undo the landing.
    m_bLanded = m_bLanded || n.y < 0.0f;
    if (m_backJumpV.getLength() < UNMEASURED && m_curAnim == ANIM_JUMP) {
        // The landing speed with half a frame of gravity taken back.
        const float dt = static_cast<float>(FrameIntervalTime());
        // With 16 ms frames the correction is 2200 * 16 / -2000 = -17.6, so a fall at 1017.6 px/s
        // is stored as 1000 and the jump back starts at -1000.
        m_backJumpV = vuz::core::vector2df(m_v.X, m_v.Y + m_a.Y * dt / -2000.0f);
    }
    // Must follow the measurement, which still reads m_v.
    SetV(0.0f, 0.0f);
    // On floor-like ground only the height is corrected, so a slope does not shift it sideways.
    // With normal (0, -1) and separation -3, y changes by -3 and the brain rises out of the floor.
    if (n.y < FLOOR_NORMAL_Y)
        SetPosition(m_pos.X, m_pos.Y - n.y * s, 0.0f);
    else
        SetPosition(m_pos.X - n.x * s, m_pos.Y - n.y * s, 0.0f);
}

void CJumpBrain::TryToAttack()
{
    const IActorLevel* level = IActorLevel::Current();
    if (!level)
        return;
    const vuz::core::rect<int> body = GetActorColBoxInWorld();
    for (int i = 0; i < level->GetMainPlayerCount(); ++i) {
        CActor* hero = level->GetMainPlayer(i);
        if (!hero || !body.isRectCollided(hero->GetActorColBoxInWorld()))
            continue;
        IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero);
        hero->AddAttacker(this, player ? player->GetDamageFrom(ACTOR_ATTACK_GENERAL) : 0, ACTOR_ATTACK_GENERAL);
    }
}
