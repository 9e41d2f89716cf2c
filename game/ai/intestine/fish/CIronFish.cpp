/*
 * Gives the iron fish its hit points, its touch attack and its end. Activate puts it in the
 * floating state, which calls HurtTouchedHeroes in each update; a recorded hit leads to the dead
 * state, which calls Destroy. The heroes come from the current level, so without one nobody is
 * hurt and the fish still leaves play, only without the effect.
 */
#include "ai/intestine/fish/CIronFish.h"

#include "ai/framework/CEffect.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/TQMessageTag.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/intestine/fish/CIronFishFloating.h"
#include "common/runtime/LuaScript.h"
#include "common/sound/CSoundManager.h"

namespace {

const char* const IRONFISH_MAX_HP_KEY = "IRONFISH";
const char* const DEATH_SOUND = "SFX/FART4";
const int IRONFISH_TOUCH_ATTACK = ACTOR_ATTACK_GENERAL;

} // namespace

CIronFish::CIronFish()
{
    // The fish carries the balloon's tag, and CastPointer asks for the same one, so the two must
    // change together.
    m_type = TQ_MESSAGE_TAG_BALLOON;
    m_classId = CLASS_ID;
    // Qualified because virtual dispatch in a constructor does not reach a derived class: this is
    // the fish's own Init in any case.
    CIronFish::Init();
}

CIronFish::~CIronFish()
{
    CIronFish::Release();
}

CIronFish* CIronFish::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CIronFish>(machine, TQ_MESSAGE_TAG_BALLOON, __FILE__, __LINE__, __PRETTY_FUNCTION__);
}

bool CIronFish::Init()
{
    // Without the scripts the hit points stay as they are until they run.
    if (L) {
        m_maxHP = GetMaxHPFromLua<int>(IRONFISH_MAX_HP_KEY);
        // Running Init again refills the hit points.
        SetHP(m_maxHP);
    }
    m_playing = true;
    return true;
}

bool CIronFish::Release()
{
    return true;
}

void CIronFish::Activate()
{
    CActor::Activate();
    // The state is set on activation, not in the constructor, so each activation starts the fish
    // floating afresh.
    ChangeState(CIronFishFloating::GetSingletonPtr());
}

bool CIronFish::IsCollisionWithHero(CActor* hero)
{
    if (!hero || !hero->m_visible)
        return false;
    return GetActorColBoxInWorld().isRectCollided(hero->GetActorColBoxInWorld());
}

void CIronFish::HurtTouchedHeroes()
{
    const IActorLevel* level = IActorLevel::Current();
    if (!level)
        return;
    for (int i = 0; i < level->GetMainPlayerCount(); ++i) {
        CActor* hero = level->GetMainPlayer(i);
        // This also drops a null hero, so hero needs no test of its own below.
        if (!IsCollisionWithHero(hero))
            continue;
        IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero);
        // A hero that is no IMainPlayer still gets the attack recorded, with 0 damage.
        hero->AddAttacker(this, player ? player->GetDamageFrom(IRONFISH_TOUCH_ATTACK) : 0, IRONFISH_TOUCH_ATTACK);
    }
}

void CIronFish::Destroy()
{
    IActorLevel* level = IActorLevel::Current();
    CEffectManager* effects = level ? level->GetEffectManager() : nullptr;
    // The effect is optional: a missing level, manager or effect is skipped and the removal below
    // goes ahead.
    if (CEffect* die = effects ? effects->GetEffect(CEffect::TQ_EFFECT_DIE) : nullptr)
        die->Play(m_pos.X, m_pos.Y, 0.0f, 0);
    if (CSoundManager* sounds = CSoundManager::GetSingleton())
        sounds->PlaySound(DEATH_SOUND, 0, true);
    // Removed before the hit points reach 0, so that the kill scores nothing.
    m_bRemoved = true;
    SetHP(0);
}
