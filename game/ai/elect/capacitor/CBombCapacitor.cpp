/*
 * Drives a bomb through two animations, charged and exploding, which also serve as its state.
 * Update() looks for an attacker while it is charged, switches to the explosion and, when that has
 * played, calls TryToAttack() once and marks the bomb removed. The blast goes out as ordinary
 * attacks on active actors, so a charged bomb in range meets its own HasAttacker() test later and
 * the chain runs on. The aim mask tells bombs that can still be caught from those already going
 * off.
 */
#include "ai/elect/capacitor/CBombCapacitor.h"

#include "ai/elect/SpriteTurn.h"
#include "ai/framework/AnimationLoops.h"
#include "ai/framework/CActorInitState.h"
#include "ai/framework/CDogHPBonusEffect.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/IActorLevel.h"

#include <cmath>

const char* const CBombCapacitor::EXPLOSION_SOUND = "SFX/EXPLOSION";

namespace {

// SEESAW_ANGLE's unset value.
const float UNSET_RADIANS = -1.0f;

bool CaughtByBlast(CActor& actor)
{
    const auto tag = actor.GetType();
    // Walls and fans pass by tag even with a mask of 0, while a hero fails whatever his mask.
    return (tag != TQ_MESSAGE_TAG_WORM && actor.m_autoAimMask != 0) || tag == TQ_MESSAGE_TAG_WALL ||
           tag == TQ_MESSAGE_TAG_ELECT_FAN;
}

// The level's effect of that kind; null without a level or when the level
// did not load it.
CEffect* LevelEffect(int kind)
{
    IActorLevel* level = IActorLevel::Current();
    CEffectManager* effects = level ? level->GetEffectManager() : nullptr;
    return effects ? effects->GetEffect(kind) : nullptr;
}

} // namespace

CBombCapacitor::CBombCapacitor() : m_fDamageRange(DEFAULT_RANGE), m_fAngle(0.0f), m_pTarget(nullptr)
{
    m_type = TQ_MESSAGE_TAG_BOMB_CAPACITOR;
    m_classId = CLASS_ID;
    CBombCapacitor::Init();
}

bool CBombCapacitor::Init()
{
    m_playing = true;
    m_autoAimMask = -1;
    RefreshLua();
    return true;
}

bool CBombCapacitor::Init(const short* record)
{
    const bool loaded = CActor::Init(record);
    const float range = static_cast<float>(m_params[RECORD_DAMAGE_RANGE]);
    // A range of 0 is kept and catches nobody, as the blast's distance test is strict.
    m_fDamageRange = range < 0.0f ? DEFAULT_RANGE : range;
    const float angle = static_cast<float>(m_params[RECORD_SEESAW_ANGLE]);
    m_fAngle = std::fabs(angle - UNSET_RADIANS) < 0.001f ? 0.0f : angle;
    return loaded;
}

bool CBombCapacitor::LoadRes()
{
    return CActor::LoadRes() && GetNumAnimations() > ANIM_CHARGED;
}

void CBombCapacitor::Reset()
{
    CActor::Reset();
    // The explosion cleared the mask; without this a reset bomb could be neither aimed at nor
    // caught by a blast.
    m_autoAimMask = -1;
}

void CBombCapacitor::Activate()
{
    CActor::Activate();
    SetAnimation(ANIM_CHARGED, LOOP_FOREVER, true);
    ChangeState(CActorInitState::GetSingletonPtr());
    TurnSpriteAboutItself(*this, m_fAngle);
}

void CBombCapacitor::Update()
{
    if (HasAttacker() && m_curAnim == ANIM_CHARGED) {
        SetAnimation(ANIM_EXPLODE, ONCE, true);
        m_pTarget = GetAttackerInfo(0).attacker;
        // With no mask CaughtByBlast() passes it over, so neighbours do not hit it again while it
        // explodes.
        m_autoAimMask = 0;
        playSound(EXPLOSION_SOUND, true, false, false, 0);
    }
    if (HasEnded() && m_curAnim == ANIM_EXPLODE && !m_bRemoved) {
        TryToAttack();
        if (CEffect* die = LevelEffect(CEffect::TQ_EFFECT_DIE))
            die->Play(m_pos.X, m_pos.Y, 0.0f, 0);
        // Keeps this block from running a second time while the ended explosion is still the
        // current animation.
        m_bRemoved = true;
        // A level that did not load the sparkle goes without it.
        if (CEffect* sparkle = LevelEffect(CEffect::TQ_EFFECT_DOG_HP_BONUS))
            static_cast<CDogHPBonusEffect*>(sparkle)->Play(m_pos.X, m_pos.Y, 0.0f, m_pTarget);
    }
    CActor::Update();
}

void CBombCapacitor::TryToAttack()
{
    IActorLevel* level = IActorLevel::Current();
    if (!level)
        return;
    const float range2 = m_fDamageRange * m_fDamageRange;
    vuz::core::array<CActor*>& actors = level->GetActiveActorList();
    for (vuz::u32 i = 0; i < actors.size(); ++i) {
        CActor* actor = actors[i];
        if (!actor || actor == this || !CaughtByBlast(*actor))
            continue;
        const float dx = actor->m_pos.X - m_pos.X;
        const float dy = actor->m_pos.Y - m_pos.Y;
        // Squares spare a root: at range 400 an actor off by (240, 320) gives 160000, which is not
        // below 160000, so it is spared.
        if (dx * dx + dy * dy < range2)
            actor->AddAttacker(this, actor->GetMaxHP(), BLAST_KIND);
    }
}
