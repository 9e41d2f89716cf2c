/*
 * Holds the forming drop with its sprite at angle 0 and lets it go at the animation's fall frame.
 */
#include "ai/elect/spider/CVenomStateInit.h"

#include "ai/elect/SpriteTurn.h"
#include "ai/elect/spider/CVenom.h"
#include "ai/elect/spider/CVenomStateFall.h"
#include "common/draw2d/ASprite.h"

bool CVenomStateInit::Init()
{
    m_checkFuncs = {ChangeFun_NextState};
    return true;
}

void CVenomStateInit::Enter(CStateMachine* machine)
{
    TurnSpriteAboutItself(*CVenom::CastPointer(machine), 0.0f);
}

CState* CVenomStateInit::ChangeFun_NextState(CStateMachine* machine)
{
    CVenom* venom = CVenom::CastPointer(machine);
    // A freed drop rests in this state too, and must not let go.
    if (venom->m_bRemoved || venom->m_curAnim != CVenom::ANIM_FORM || !venom->m_pSprite)
        return nullptr;
    // The match is exact: frame 3 or 5 keeps the drop hanging.
    if (venom->m_pSprite->GetFrameFromAFrame(venom->m_curAnim, venom->m_curAFrame) != CVenom::FALL_FRAME)
        return nullptr;
    return CVenomStateFall::GetSingletonPtr();
}
