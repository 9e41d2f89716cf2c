/*
 * Runs the logo screen as a countdown followed by a fade. Enter loads the picture and builds the
 * sprite over it, Update counts m_timeLeft down, starts the fade and then asks GSManager for the
 * legal notice, and Exit gives back the picture, the sprite and the sprite's texture. Once Enter
 * has reported a resource error, Update and Draw return at once, so the countdown does not run.
 */
#include "states/GSLogo.h"

#include "common/base/LoadFault.h"
#include "common/base/SafeDelete.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "states/LoopCounts.h"
#include "video/IVideoDriver.h"

namespace {
const char* const LOGO_PICTURE = "data/ombrel_logo.png";
const char* const LOGO_SPRITE = "data/2d/qel_logo_iphone.bsprite";
const int LOGO_ANIM = 0;
// Above the bottom edge of the design screen.
const int LOGO_SPRITE_RAISE = 100;
} // namespace

GSLogo::GSLogo()
    : GSPictureState(GSManager::GS_LOGO, LOGO_PICTURE), m_timeLeft(SHOW_TIME), m_logoSprite(nullptr),
      m_loadingStep(0)
{
}

GSLogo::~GSLogo()
{
    // Exit has already set the pointer to null; this serves a state destroyed without it.
    SAFE_DELETE(m_logoSprite);
}

void GSLogo::Enter()
{
    // Without its logo the game cannot start: every state stops and the
    // application closes.
    const unsigned faultMark = LoadFault::Mark();
    if (!LoadPicture()) {
        SetResourceErrorOfLoad(faultMark, LOGO_PICTURE);
        return;
    }
    if (!m_logoSprite) {
        m_logoSprite = new AnimObject2D();
        m_logoSprite->Load(LOGO_SPRITE, true);
        m_logoSprite->SetAnimation(LOGO_ANIM, Loops::ONCE, true);
        m_logoSprite->m_pos.set(static_cast<float>(SCREEN_WIDTH / 2),
                                static_cast<float>(SCREEN_HEIGHT - LOGO_SPRITE_RAISE), 0.0f);
        m_logoSprite->m_visible = true;
        m_logoSprite->m_playing = true;
    }
    ResetFade();
}

void GSLogo::Exit()
{
    ReleasePicture();
    if (!m_logoSprite)
        return;
    vuz::video::IVideoDriver* driver = Root::GetSingleton()->m_driver;
    // Asked for before Unload, while the sprite still holds its sheet.
    if (vuz::video::ITexture* sheet = m_logoSprite->GetTexture()) {
        if (driver)
            driver->removeTexture(sheet);
    }
    // The shared sprite would keep pointing at the dropped sheet.
    m_logoSprite->Unload();
    SAFE_DELETE(m_logoSprite);
}

void GSLogo::Update()
{
    if (IsResourceError())
        return;
    const int interval = FrameInterval();
    if (m_logoSprite && !m_logoSprite->HasEnded())
        m_logoSprite->Update(static_cast<float>(interval));
    if (m_timeLeft > 0) {
        // This branch runs only while time is left, so FadeToBlack is called once. With frames of
        // 33 ms the 152nd takes the time from 17 to -16 and starts the fade.
        m_timeLeft -= interval;
        if (m_timeLeft <= 0)
            FadeToBlack();
    }
    // The whole time is shown even when the animation ended early.
    if (m_timeLeft <= 0 && IsFadeDone())
        GSManager::GetSingleton()->ChangeGameState(GSManager::GS_LEGAL, nullptr, true);
}

void GSLogo::Draw() const
{
    if (IsResourceError())
        return;
    DrawPicture();
    if (!m_logoSprite)
        return;
    GFX_StartUIRender();
    m_logoSprite->Draw();
    GFX_EndUIRender();
}
