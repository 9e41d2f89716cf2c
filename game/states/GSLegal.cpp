/*
 * Counts the picture's time down, fades to black, then changes to the splash screen.
 */
#include "states/GSLegal.h"

#include "common/runtime/GameGlobals.h"

namespace {
const char* const LEGAL_PICTURE = "data/iphone_legal.png";
} // namespace

GSLegal::GSLegal() : GSPictureState(GSManager::GS_LEGAL, LEGAL_PICTURE), m_timeLeft(SHOW_TIME) {}

void GSLegal::Enter()
{
    // Without its picture the screen stays empty; the time still runs.
    if (!LoadPictureOrName())
        return;
    ResetFade();
}

void GSLegal::Exit()
{
    ReleasePicture();
}

void GSLegal::Update()
{
    if (IsResourceError())
        return;
    // Once time is up, each frame only waits for the fade. At 16 ms a frame, 3000 runs out on
    // frame 188, at -8.
    if (m_timeLeft <= 0) {
        if (IsFadeDone())
            GSManager::GetSingleton()->ChangeGameState(GSManager::GS_SPLASH, nullptr, true);
        return;
    }
    m_timeLeft -= FrameInterval();
    if (m_timeLeft <= 0)
        FadeToBlack();
}

void GSLegal::Draw() const
{
    if (IsResourceError())
        return;
    DrawPicture();
}
