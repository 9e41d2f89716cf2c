/*
 * Holds a bound hero until it breaks free or is let go elsewhere. Entering stops her, draws the
 * thread to the hero and raises m_bSilkHolding; the single exit undoes the hold and returns her to
 * the init state.
 */
#include "ai/elect/granny/CGrannyStateBundle.h"

#include "ai/elect/granny/CGranny.h"
#include "ai/elect/granny/CGrannyStateInit.h"
#include "common/runtime/Root.h"

namespace {

// The hint shows this far above the bundle.
const float HINT_RISE = 300.0f;

} // namespace

bool CGrannyStateBundle::Init()
{
    m_checkFuncs = {ChangeState2Escape};
    return true;
}

void CGrannyStateBundle::Enter(CStateMachine* machine)
{
    CGranny* granny = CGranny::CastPointer(machine);
    granny->SetV(0.0f, 0.0f);
    // Presses left from an earlier hold must not count towards this escape.
    granny->m_escapeKeyCount = 0;
    granny->m_bNeedleHit = false;
    granny->ReDrawAllSilk();
    const vuz::core::vector2df bundle = granny->GetBundlePoint();
    granny->DrawHint(static_cast<int>(bundle.X), static_cast<int>(bundle.Y - HINT_RISE));
    granny->m_bSilkHolding = true;
}

void CGrannyStateBundle::Update(CStateMachine* machine)
{
    CGranny::CastPointer(machine)->m_timer -= static_cast<float>(FrameIntervalTime());
    CActorState::Update(machine);
}

CState* CGrannyStateBundle::ChangeState2Escape(CStateMachine* machine)
{
    CGranny* granny = CGranny::CastPointer(machine);
    // A hero let go by anyone else ends the hold as well.
    if (granny->m_boundActor && !granny->TryToEscape())
        return nullptr;
    granny->SetWormToEscape();
    granny->m_bSilkHolding = false;
    // All pieces, not just the SilkNumber() of a shot, since the line to a bound hero may use the
    // extra ones.
    granny->HideSilk(granny->TotalSilk());
    granny->HideHint();
    return CGrannyStateInit::GetSingletonPtr();
}
