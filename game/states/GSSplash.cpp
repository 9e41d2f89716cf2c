/*
 * Runs the title screen and, when needed, a language page before it. Enter reads the options, gets
 * the picture and decides whether the page is shown; while m_bLanguagePage is set, Update and Draw
 * go to the page's own methods. A successful choice clears the flag and starts the music, after
 * which Update counts down the wait and lets a tap change to the main menu.
 */
#include "states/GSSplash.h"

#include "common/base/SafeDelete.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/files/CFileStream.h"
#include "common/input/Mouse.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"
#include "common/text/Font.h"
#include "common/text/FontManager.h"
#include "common/text/LangMgr.h"
#include "states/BlinkingPrompts.h"
#include "states/Game.h"
#include "states/GameSounds.h"
#include "states/LoopCounts.h"
#include "states/MenuSprites.h"

namespace {
const char* const SPLASH_PICTURE = "data/TQQel_splash_480x320.png";
const char* const TAP_SOUNDS[] = {"SFX/BROWSE", "SFX/WORMHOP2"};

// The tap prompt is drawn larger here than over the tutorial pictures.
const float SPLASH_PROMPT_SCALE = 1.2f;

const int LANGUAGE_TITLE_TEXT = 12;
const vuz::u32 LANGUAGE_TITLE_COLOR = 0xFF00FFFFu;
const int LANGUAGE_TITLE_Y = 70;
const int LANGUAGE_GRID_FRAME = 26;

void PlayTapSounds()
{
    CSoundManager* sound = CSoundManager::GetSingleton();
    for (const char* name : TAP_SOUNDS)
        sound->PlaySound(name, 0, true);
}

void StartMenuMusic()
{
    CSoundManager::GetSingleton()->PlaySoundAsBG(MENU_MUSIC, Loops::FOREVER);
}

// Whether the whole options file can be read: a player who has quit the
// game once has one.
bool HasOptionFile()
{
    CFileStream file;
    return file.RequestRead(Game::OPTION_FILE_NAME, Game::OPTION_FILE_LIMIT);
}
} // namespace

const GSSplash::LanguageButton GSSplash::LANGUAGE_BUTTONS[LANGUAGE_BUTTON_COUNT] = {
    {LangMgr::LANG_EN, 125, 230, 75, 120, 15},  {LangMgr::LANG_FR, 250, 355, 75, 120, 17},
    {LangMgr::LANG_IT, 155, 260, 145, 190, 19}, {LangMgr::LANG_DE, 280, 385, 145, 190, 21},
    {LangMgr::LANG_ES, 185, 290, 215, 260, 23}, {LangMgr::LANG_JP, 310, 415, 215, 260, 25},
};

GSSplash::GSSplash()
    : GSPictureState(GSManager::GS_SPLASH, SPLASH_PICTURE), m_waitTime(TAP_WAIT), m_bFirstLaunch(false),
      m_bLanguagePage(false), m_languageSprite(nullptr)
{
}

GSSplash::~GSSplash()
{
    SAFE_DELETE(m_languageSprite);
}

const GSSplash::LanguageButton* GSSplash::LanguageButtonAt(int x, int y)
{
    // The six rectangles do not overlap, so at most one matches. The point (255, 100) misses the
    // first, whose right edge is 230, and hits the second, 250 to 355 by 75 to 120.
    for (const LanguageButton& button : LANGUAGE_BUTTONS)
        if (x >= button.left && x <= button.right && y >= button.top && y <= button.bottom)
            return &button;
    return nullptr;
}

void GSSplash::Enter()
{
    CSoundManager::GetSingleton()->LoadSound(SOUND_BANK);
    // Must come before StartMenuMusic, because applying the options sets the music volume.
    Game::ReadOptionData();
    // Without the picture only the prompt is drawn.
    LoadPictureOrName();
    ResetFade();

    if (gSysLangNotSupport) {
        // Only reading is tested here, not size or version: an options file that ReadOptionData
        // turned down but that can still be read keeps the language page away.
        m_bFirstLaunch = !HasOptionFile();
        if (m_bFirstLaunch) {
            m_languageSprite = new AnimObject2D();
            m_languageSprite->Load(MENU_SPRITE_FILE, true);
            m_bLanguagePage = true;
        }
    }
    // The music waits for the player's language.
    if (!m_bLanguagePage)
        StartMenuMusic();
}

void GSSplash::Exit()
{
    ReleasePicture();
    SAFE_DELETE(m_languageSprite);
}

void GSSplash::Update()
{
    if (IsResourceError())
        return;
    if (m_bLanguagePage) {
        UpdateLanguagePage();
        return;
    }
    Mouse* mouse = Root::GetSingleton()->GetMouse();
    if (m_waitTime <= 0 && IsFadeDone() && mouse && mouse->WasButtonReleased(Mouse::TOUCH_BUTTON)) {
        PlayTapSounds();
        // The fade runs in Root's fader and not in this state, so it does not need the state to
        // outlive the change below.
        FadeToBlack();
        // This state is gone with the change: nothing of it may run after.
        GSManager::GetSingleton()->ChangeGameState(GSManager::GS_MAIN_MENU, nullptr, true);
        return;
    }
    // Counted after the tap test, so a tap counts from the update after the wait runs out. With 16
    // ms frames the 19th update takes 300 to -4, and the 20th is the first to accept a tap.
    if (m_waitTime > 0)
        m_waitTime -= FrameInterval();
    if (!CSoundManager::GetSingleton()->IsBGMPlaying())
        StartMenuMusic();
}

void GSSplash::UpdateLanguagePage()
{
    Mouse* mouse = Root::GetSingleton()->GetMouse();
    if (!mouse || !mouse->WasButtonReleased(Mouse::TOUCH_BUTTON))
        return;
    const LanguageButton* button = LanguageButtonAt(mouse->m_cursorX, mouse->m_cursorY);
    if (!button)
        return;
    // Saved with the other options when the game closes.
    LangMgr::SetLangId(button->language);
    const char* strings = LangMgr::GetLangResPath(button->language);
    if (!LangMgr::LoadStringRes(strings, LangMgr::TEXT_MENU, LangMgr::MENU_STRING_COUNT)) {
        // The page stays set, but the error stops both Update and Draw at their first test, so the
        // menu is not reached with missing strings.
        SetResourceError(std::string(strings ? strings : "(unnamed)") + ": not a whole string table");
        return;
    }
    m_bLanguagePage = false;
    // The release that chose the flag must not be taken for a tap on the title. The wait does not
    // run while the page is up, so the title still gets its full 300 ms afterwards.
    mouse->ClearAllButtons();
    PlayTapSounds();
    StartMenuMusic();
}

void GSSplash::Draw() const
{
    if (IsResourceError())
        return;
    if (m_bLanguagePage) {
        DrawLanguagePage();
        return;
    }
    DrawPicture();
    DrawTapPrompt();
}

void GSSplash::DrawTapPrompt() const
{
    Font* font = FontManager::GetSingleton()->GetFont(FontManager::FONT_TITLE);
    const wchar_t* prompt = LangMgr::GetString(LangMgr::TEXT_MENU, TAP_PROMPT_STRING);
    if (!font || !prompt)
        return;
    GFX_StartUIRender();
    font->SetScale(SPLASH_PROMPT_SCALE);
    // Hidden until a tap would count, then shown in the later part of each blink period.
    if (m_waitTime <= 0 && FrameCurrentTime() % BLINK_PERIOD_MS > BLINK_HIDDEN_MS)
        font->DrawText(prompt, SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2 + TAP_PROMPT_BELOW_CENTRE, Font::ALIGN_CENTER, -1,
                       nullptr, 0);
    // The font is shared through the manager, so the larger scale must not stay on it.
    font->SetScale(1.0f);
    GFX_EndUIRender();
}

void GSSplash::DrawLanguagePage() const
{
    GFX_StartUIRender();
    Font* font = FontManager::GetSingleton()->GetFont(FontManager::FONT_MENU);
    const wchar_t* title = LangMgr::GetString(LangMgr::TEXT_MENU, LANGUAGE_TITLE_TEXT);
    if (font && title) {
        const vuz::u32 previous = font->GetFontColor();
        font->SetFontColor(LANGUAGE_TITLE_COLOR);
        font->DrawText(title, SCREEN_WIDTH / 2, LANGUAGE_TITLE_Y, Font::ALIGN_CENTER, -1, nullptr, 0);
        font->SetFontColor(previous);
    }
    if (m_languageSprite) {
        m_languageSprite->PaintFrame(LANGUAGE_GRID_FRAME, 0.0f, 0.0f, 0);
        const Mouse* mouse = Root::GetSingleton()->GetMouse();
        // Uses the same hit test as the release in UpdateLanguagePage, so the button drawn as
        // pressed is the one that letting go there would choose.
        const LanguageButton* held = mouse && mouse->IsButtonDown(Mouse::TOUCH_BUTTON)
                                         ? LanguageButtonAt(mouse->m_cursorX, mouse->m_cursorY)
                                         : nullptr;
        if (held)
            m_languageSprite->PaintFrame(held->pressedFrame, 0.0f, 0.0f, 0);
    }
    GFX_EndUIRender();
}
