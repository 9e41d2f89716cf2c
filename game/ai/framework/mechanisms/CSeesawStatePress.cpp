/*
 * Runs one press of the plate as two animations, sinking and springing back, that can turn into
 * each other midway. Update picks the handler by the current animation: riders leaving turn
 * sinking into springing back, and a rider returning does the reverse. Only a spring back that
 * plays to its end sets m_bPressDone, which CheckPressDone turns into the return to the resting
 * state.
 */
#include "ai/framework/mechanisms/CSeesawStatePress.h"

#include "ai/framework/mechanisms/CSeesaw.h"
#include "ai/framework/mechanisms/CSeesawStateInit.h"

namespace {

const int ANIM_SINK = 1;
const int ANIM_SPRING_BACK = 2;

// The other animation, once, from the point that mirrors where this one is.
void Reverse(CSeesaw* seesaw, int anim)
{
    // Read before SetAnimation starts the other animation. If both last 10 units and 3 have
    // elapsed, the new one starts at 7 and so has 3 left to play.
    const float elapsed = seesaw->GetElapsedAnimTime();
    seesaw->SetAnimation(anim, 1, true);
    seesaw->SetAnimationTime(seesaw->GetCurrentAnimationTotalTime() - elapsed);
}

// Heroes come and go while the plate sinks; true while any stands on it.
bool UpdateRiders(CSeesaw* seesaw)
{
    bool anyOn = false;
    for (int i = 0; i < CSeesaw::MAX_PLAYERS; ++i) {
        CActor* player = CSeesaw::GetPlatePlayer(i);
        // Stepping on and leaving are separate tests, so a player for whom neither holds keeps the
        // flag from the frame before.
        if (seesaw->m_onPlate[i] && seesaw->IsActorLeave(player))
            seesaw->m_onPlate[i] = false;
        else if (!seesaw->m_onPlate[i] && seesaw->IsActorUpon(player))
            seesaw->m_onPlate[i] = true;
        anyOn = anyOn || seesaw->m_onPlate[i];
    }
    return anyOn;
}

void UpdateSinking(CSeesaw* seesaw)
{
    // The end of the sinking animation is not tested: the plate stays down for as long as a rider
    // is marked.
    if (UpdateRiders(seesaw))
        return;
    seesaw->SendMsgToWoffel();
    Reverse(seesaw, ANIM_SPRING_BACK);
    seesaw->playSound("SFX/WORMHOP", false, true, true, 0);
}

void UpdateSpringingBack(CSeesaw* seesaw)
{
    for (int i = 0; i < CSeesaw::MAX_PLAYERS; ++i) {
        if (!seesaw->IsActorUpon(CSeesaw::GetPlatePlayer(i)))
            continue;
        seesaw->m_onPlate[i] = true;
        // Two heroes stepping on together turn the plate round once.
        if (seesaw->m_curAnim == ANIM_SPRING_BACK) {
            Reverse(seesaw, ANIM_SINK);
            seesaw->playSound("SFX/SCOOTER2", false, true, true, 0);
        }
    }
    // The animation is tested again because the loop may just have turned the plate back to
    // sinking, and then the press is not over.
    if (seesaw->m_curAnim == ANIM_SPRING_BACK && seesaw->HasEnded())
        seesaw->m_bPressDone = true;
}

} // namespace

bool CSeesawStatePress::Init()
{
    m_checkFuncs.push_back(CheckPressDone);
    return true;
}

void CSeesawStatePress::Enter(CStateMachine* machine)
{
    CSeesaw* seesaw = CSeesaw::CastPointer(machine);
    seesaw->SetAnimation(ANIM_SINK, 1, true);
    // Left true by an earlier press, this would end the new one at once.
    seesaw->m_bPressDone = false;
    seesaw->playSound("SFX/SCOOTER2", false, true, true, 0);
}

void CSeesawStatePress::Update(CStateMachine* machine)
{
    CSeesaw* seesaw = CSeesaw::CastPointer(machine);
    if (seesaw->m_curAnim == ANIM_SINK)
        UpdateSinking(seesaw);
    else if (seesaw->m_curAnim == ANIM_SPRING_BACK)
        UpdateSpringingBack(seesaw);
    CActorState::Update(machine);
}

CState* CSeesawStatePress::CheckPressDone(CStateMachine* machine)
{
    return CSeesaw::CastPointer(machine)->m_bPressDone ? CSeesawStateInit::GetSingletonPtr() : nullptr;
}
