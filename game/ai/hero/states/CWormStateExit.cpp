/*
 * Plays the hero's departure as two animations in a row, a start and a rocket flight, and hides
 * him when the second has ended. The current animation is the only progress marker, so Update
 * tells the phases apart by it. Enter reads the level-end notice to choose whether he turns and
 * shouts, and Exit turns hurting and collision back on.
 */
#include "ai/hero/states/CWormStateExit.h"

#include "ai/framework/TQMessagePack.h"
#include "ai/hero/CWorm.h"
#include "ai/hero/states/CWormStaticFunc.h"
#include "common/sound/CSoundManager.h"

namespace {

const int ANIM_EXIT_START = 100;
const int ANIM_EXIT_FLIGHT = 101;
// The level-end trigger's own ending: the hero turns and shouts.
const int END_WITH_SHOUT = 1;

void PlayEffect(const char* name)
{
    CSoundManager::GetSingleton()->PlaySound(name, 0, false);
}

} // namespace

void CWormStateExit::Enter(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    const TQ_MESSAGE_PACK* end = hero->GetFirstMsg(TQ_MESSAGE_TAG_LEVEL_END_NOTICE, SUB_LEVEL_END);
    // Nothing may hurt or stop the hero on its way out.
    hero->m_bHurtable = false;
    hero->m_bCollide = false;
    hero->SetV(0.0f, 0.0f);
    hero->SetA(0.0f, 0.0f);
    hero->SetAnimation(ANIM_EXIT_START, 1, true);
    // A missing notice or another param1 value keeps the facing and stays silent.
    if (end && end->param1 == END_WITH_SHOUT) {
        hero->SetFace2(true);
        PlayEffect("SFX/YEEHAW1");
    }
}

void CWormStateExit::Update(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    if (hero->HasEnded()) {
        if (hero->m_curAnim == ANIM_EXIT_START) {
            PlayEffect("SFX/ROCKET");
            hero->SetAnimation(ANIM_EXIT_FLIGHT, 1, true);
        } else if (hero->m_curAnim == ANIM_EXIT_FLIGHT) {
            hero->m_visible = false;
        }
    }
    CActorState::Update(machine);
}

void CWormStateExit::Exit(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    hero->m_bHurtable = true;
    hero->m_bCollide = true;
}
