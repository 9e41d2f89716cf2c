/*
 * Starts the circling animation and puts the platform in play; the motion itself comes from the
 * platform's ComputeTrack().
 */
#include "ai/thorn/platform/CQueenPlatformStateCircle.h"

#include "ai/thorn/platform/CQueenPlatform.h"

void CQueenPlatformStateCircle::Enter(CStateMachine* machine)
{
    CQueenPlatform* platform = CQueenPlatform::CastPointer(machine);
    platform->SetAnimation(CQueenPlatform::ANIM_CIRCLE, -1, true);
    platform->m_visible = true;
    platform->m_playing = true;
}
