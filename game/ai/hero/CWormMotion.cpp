#include "ai/hero/CWorm.h"

void CWorm::UpdateInTheAir(bool, bool) {}
void CWorm::StartJumpSpeedLinearAdjust(bool) {}
void CWorm::EndJumpSpeedLinearAdjust() {}
void CWorm::StartFastSlide(bool) {}
void CWorm::UpdateFastSlide(bool, bool, float) {}
void CWorm::EndFastSlide(bool) {}
void CWorm::JumpOnFastSlideGround() {}
bool CWorm::CanLoadFastSlideBuffer()
{
    return false;
}
void CWorm::UpdateOnSlideGround(bool, bool, float, bool) {}
void CWorm::AddSlideTime(float) {}
void CWorm::StartSwingEnd(bool, bool) {}
void CWorm::StartBlownByFan() {}
void CWorm::UpdateBlownByFan() {}
void CWorm::EndBlownByFan() {}
void CWorm::StartHand() {}
void CWorm::StopHand() {}
void CWorm::HandInPosition(float, float) {}
void CWorm::EnableLockToLineAfterLeaveLine() {}
void CWorm::LoadQelBodyAnim() {}
void CWorm::UpdateCutByCentipede(float) {}
