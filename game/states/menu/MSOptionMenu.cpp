/*
 * Runs the sound page: two sliders whose movement goes straight to the sound manager's volumes,
 * which are written to the option data when the page is left. Enter makes the items, sliders and
 * back button and sets the sliders from the current volumes. Update compares each slider's value
 * before and after its own update; a change sets the volume and m_nPreviewCounter, which
 * UpdateMusicPreview then works off. Update does nothing until Enter has made the sliders, and
 * Enter also runs again after a language step to refresh the texts.
 */
#include "states/menu/MSOptionMenu.h"

#include "ai/hero/CWorm.h"
#include "common/base/GameAssert.h"
#include "common/base/LoadFault.h"
#include "common/base/SafeDelete.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/input/Mouse.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"
#include "common/text/FontManager.h"
#include "common/text/LangMgr.h"
#include "states/BackButton.h"
#include "states/CMenuStateMachine.h"
#include "states/GSLevel.h"
#include "states/Game.h"
#include "states/GameSounds.h"
#include "states/MenuSprites.h"
#include "states/menu/MSNewLanguageMenu.h"
#include "states/menu/MenuLayout.h"
#include "states/menu/MenuPageLayout.h"
#include "states/menu/MenuPageOwner.h"
#include "states/menu/ScrollBar.h"

#include <cwchar>

const char* MSOptionMenu::m_szClassName = "MSOptionMenu";

namespace {

const int MUSIC_TEXT = 27;
const int EFFECTS_TEXT = 28;
const int LANGUAGE_LABEL_TEXT = 11;
// Menu texts of the language names, by language id.
const int LANGUAGE_NAME_TEXTS[LangMgr::LANG_COUNT] = {16, 17, 20, 18, 19, 21};
// The sliders' design y; their x is the pages' (MenuPageLayout.h).
const int MUSIC_BAR_Y = 250;
const int EFFECTS_BAR_Y = 450;

// An empty string stands in for a missing text, because a null pointer given to %ls is undefined
// behaviour.
const wchar_t* MenuTextOrEmpty(int id)
{
    const wchar_t* text = LangMgr::GetString(LangMgr::TEXT_MENU, id);
    return text ? text : L"";
}

// For a volume of 0 or more, adding 0.5 before the cast rounds to the nearest stored step instead
// of cutting down: a scaled 49.6 becomes 50, not 49.
vuz::s16 Stored(float volume) { return static_cast<vuz::s16>(volume * OPTION_DATA::STORED_SCALE + 0.5f); }

} // namespace

MSOptionMenu::MSOptionMenu()
    : m_itemTexts(), m_pCurrentMenuStateMachine(nullptr), m_pBackButton(nullptr), m_pMusicBar(nullptr),
      m_pEffectsBar(nullptr), m_nLastMusicValue(0), m_nLastEffectsValue(0), m_pStickSprite(nullptr),
      m_nPreviewCounter(0), m_nCornerTaps(0)
{
}

MSOptionMenu::~MSOptionMenu()
{
    // Exit deletes the same four objects, so these lines matter for a page destroyed without being
    // left.
    SAFE_DELETE(m_pBackButton);
    SAFE_DELETE(m_pMusicBar);
    SAFE_DELETE(m_pEffectsBar);
    SAFE_DELETE(m_pStickSprite);
}

// The result points into m_itemTexts: it lasts as long as the page, and a later call for the same
// item overwrites it. Ids without a text of their own give an empty string.
const wchar_t* MSOptionMenu::UpdateOptionText(int item)
{
    GAME_ASSERT_TEXT_AT(item >= 0 && item < ITEM_MAX, "item >=0 && item < ITEM_MAX", __LINE__);
    wchar_t* text = m_itemTexts[item];
    switch (item) {
    case ITEM_MUSIC:
        std::swprintf(text, TEXT_CAPACITY, L"%ls", MenuTextOrEmpty(MUSIC_TEXT));
        break;
    case ITEM_EFFECTS:
        std::swprintf(text, TEXT_CAPACITY, L"%ls", MenuTextOrEmpty(EFFECTS_TEXT));
        break;
    case ITEM_LANGUAGE:
        std::swprintf(text, TEXT_CAPACITY, L"%ls %ls", MenuTextOrEmpty(LANGUAGE_LABEL_TEXT),
                      MenuTextOrEmpty(LANGUAGE_NAME_TEXTS[LangMgr::GetLangId()]));
        break;
    default:
        text[0] = L'\0';
        break;
    }
    return text;
}

void MSOptionMenu::Enter(bool)
{
    // Enter can run while the page is already open, from ChangeLanguage, so objects that exist are
    // kept and only absent ones are made.
    if (!m_pItems)
        CreateItems(ITEM_MAX);
    if (!m_pMusicBar)
        m_pMusicBar = new ScrollBar();
    if (!m_pEffectsBar)
        m_pEffectsBar = new ScrollBar();
    m_pCurrentMenuStateMachine = MenuPageOwner::Machine();
    GAME_ASSERT_TEXT_AT(m_pCurrentMenuStateMachine, "m_pCurrentMenuStateMachine", __LINE__);

    m_pTitle = LangMgr::GetString(LangMgr::TEXT_MENU, TITLE_TEXT);
    TMenuItem* pMI = m_pItems;
    for (int i = 0; pMI && i < ITEM_MAX; ++i, ++pMI) {
        pMI->id = i;
        pMI->text = UpdateOptionText(i);
        pMI->flags = i == ITEM_LANGUAGE ? TMenuItem::HIDDEN_ITEM_FLAGS : 0;
    }
    GAME_ASSERT_TEXT_AT(pMI - m_pItems == ITEM_MAX, "pMI - m_pItems == ITEM_MAX", __LINE__);

    const int barX = MenuPageOwner::InPauseMenu() ? PAUSE_BAR_X : MAIN_BAR_X;
    const unsigned faultMark = LoadFault::Mark();
    m_pMusicBar->Init(barX, MUSIC_BAR_Y);
    m_pEffectsBar->Init(barX, EFFECTS_BAR_Y);
    // Without its picture a slider has no width to measure a value on, so the page stops here with
    // the resource error, before the back button is made. Update and Draw check for that error
    // first.
    if (!m_pMusicBar->m_pSprite || !m_pEffectsBar->m_pSprite) {
        SetResourceErrorOfLoad(faultMark, ScrollBar::SPRITE_FILE);
        return;
    }
    if (!m_pStickSprite) {
        m_pStickSprite = new AnimObject2D();
        if (!m_pStickSprite->TryLoad(STICK_SPRITE_FILE, true))
            SAFE_DELETE(m_pStickSprite);
    }
    if (!m_pBackButton) {
        m_pBackButton = new BackButton();
        m_pBackButton->Initialize();
    }
    // A setting of 1 to 4 is taken as it is; 0 or less, or 5 and more, gives all ITEM_MAX rows.
    m_nMaxVisible = MM_OPTION_MAX_VISIBLE > 0 && MM_OPTION_MAX_VISIBLE < ITEM_MAX ? MM_OPTION_MAX_VISIBLE : ITEM_MAX;
    ResetVisibleWindow();

    CSoundManager* sound = CSoundManager::GetSingleton();
    // This has to follow Init, as the share is turned into pixels of the loaded sprite's width.
    // Set outside Update, the values do not count as a move there.
    m_pMusicBar->SetValueShare(sound->GetBGMVolume());
    m_pEffectsBar->SetValueShare(sound->GetSFXVolume());
    m_nSelected = -1;
    m_nCornerTaps = 0;
    m_nPreviewCounter = 0;
}

void MSOptionMenu::Exit()
{
    CSoundManager* sound = CSoundManager::GetSingleton();
    // Starts from a copy of the current options, so that saving changes the two volumes and keeps
    // the other fields.
    OPTION_DATA options = *Game::GetOptionData();
    options.sfxVolume = Stored(sound->GetSFXVolume());
    options.bgmVolume = Stored(sound->GetBGMVolume());
    Game::SaveOptionData(options);
    SAFE_DELETE(m_pBackButton);
    SAFE_DELETE(m_pStickSprite);
    // Below 0 the paused sounds are still being let through, and this page's Update will no longer
    // count down to pause them again, so it is done here.
    if (m_nPreviewCounter < 0) {
        m_nPreviewCounter = 0;
        if (MenuPageOwner::InPauseMenu())
            sound->PauseSoundALl();
    }
    SAFE_DELETE(m_pMusicBar);
    SAFE_DELETE(m_pEffectsBar);
}

void MSOptionMenu::Update()
{
    if (IsResourceError() || !m_pMusicBar || !m_pEffectsBar)
        return;
    // Taken before the sliders update, so that a difference below means a move made in this very
    // frame.
    m_nLastMusicValue = m_pMusicBar->m_nValue;
    m_nLastEffectsValue = m_pEffectsBar->m_nValue;
    m_pMusicBar->Update();
    m_pEffectsBar->Update();
    CSoundManager* sound = CSoundManager::GetSingleton();
    if (m_pMusicBar->m_nValue != m_nLastMusicValue) {
        sound->SetBGMVolume(m_pMusicBar->GetValueShare());
        // UpdateMusicPreview runs later in this same frame: it raises -30 to -29 and resumes the
        // sounds, and the 30th call in a row reaches 0 and pauses them. A further move of the
        // slider starts the count again.
        m_nPreviewCounter = -MUSIC_PREVIEW_FRAMES;
    }
    if (m_pEffectsBar->m_nValue != m_nLastEffectsValue) {
        sound->SetSFXVolume(m_pEffectsBar->GetValueShare());
        // Waits at 1 until neither slider is held, so a long drag of the effects slider is heard
        // as one sound at its end, not one for each step.
        m_nPreviewCounter = 1;
    }
    UpdateMusicPreview();

    CMenuState::Update();
    if (MenuPageOwner::IsMenuCurrent() && m_pBackButton) {
        m_pBackButton->ClickIfTapped(Root::GetSingleton()->GetMouse());
        m_pBackButton->Update();
    }
    UpdateCornerTaps();
}

void MSOptionMenu::UpdateMusicPreview()
{
    CSoundManager* sound = CSoundManager::GetSingleton();
    if (m_nPreviewCounter == 1 && !m_pMusicBar->m_bDragging && !m_pEffectsBar->m_bDragging) {
        PlayMenuSound("SFX/MENUBAR");
        m_nPreviewCounter = 0;
    } else if (m_nPreviewCounter < 0) {
        ++m_nPreviewCounter;
        // Over the main menu the count runs out without pausing or resuming anything.
        if (MenuPageOwner::InPauseMenu()) {
            if (m_nPreviewCounter == 0)
                sound->PauseSoundALl();
            else
                sound->ResumeSoundAll();
        }
    }
}

void MSOptionMenu::UpdateCornerTaps()
{
    const Mouse* mouse = Root::GetSingleton()->GetMouse();
    if (!mouse || !mouse->WasButtonReleased(0))
        return;
    const int x = mouse->m_cursorX;
    const int y = mouse->m_cursorY;
    // Both edges count as inside. A release elsewhere leaves the count as it is, so the 21 taps
    // need not follow one another directly.
    if (x < 0 || x > CORNER_RIGHT || y < 0 || y > CORNER_BOTTOM)
        return;
    if (++m_nCornerTaps < CORNER_TAPS)
        return;
    // The free movement is only switched on here, while the immortality below flips with each full
    // run of taps.
    if (MenuPageOwner::IsPauseMenuCurrent()) {
        g_bMoveWormFreely = true;
        if (GSLevel* level = Game::GetCurLevel())
            level->m_camera.SetCameraMode(Camera::MODE_FREE);
    }
    m_nCornerTaps = 0;
    g_bUnlimitHP = !g_bUnlimitHP;
    PlayMenuSound("SFX/GROOVY1");
}

void MSOptionMenu::Draw(const CMenuStateMachine*) const
{
    if (IsResourceError())
        return;
    MenuPageOwner::BeginDraw();
    const bool inPause = MenuPageOwner::InPauseMenu();
    const int titleX = inPause ? IGM_MAIN_ITEM_X : MM_OPTION_TITLE_X;
    const int itemX = inPause ? IGM_MAIN_ITEM_X : MM_OPTION_ITEM_X;
    if (m_pTitle)
        DrawMenuTitle(FontManager::GetSingleton()->GetFont(FontManager::FONT_MENU), titleX, MM_OPTION_TITLE_Y,
                      MenuPageOwner::TitleAlign());
    // When the window ends at row 4, the loop ends at row 2, which leaves out the language row 3
    // and the last row. Rows stand two gaps apart: row 1 is drawn at MM_OPTION_ITEM_Y + 2 *
    // MM_OPTION_ITEM_VGAP.
    for (int i = m_nFirstVisible; m_pItems && i <= m_nLastVisible - 2; ++i) {
        TMenuItem* item = &m_pItems[i];
        // Taking off half the text's width centres the left-aligned text on itemX.
        DrawOneMenuItem(item, itemX - GetOneMenuItemWidth(item->text) / 2, MM_OPTION_ITEM_Y + i * 2 * MM_OPTION_ITEM_VGAP,
                        Font::ALIGN_LEFT, false, true, 1.0f);
    }
    MenuPageOwner::EndDraw(m_pBackButton, m_pMusicBar, m_pEffectsBar);
}

void MSOptionMenu::DoAction(int id, int)
{
    if (id == ITEM_LANGUAGE)
        ChangeLanguage(true);
}

void MSOptionMenu::OnBack()
{
    PlayMenuSound("SFX/BROWSE");
    PlayMenuSound("SFX/WORMHOP2");
    if (m_pCurrentMenuStateMachine)
        m_pCurrentMenuStateMachine->PopState();
}

void MSOptionMenu::OnMenuLeft()
{
    if (m_nSelected == ITEM_LANGUAGE)
        ChangeLanguage(false);
}

void MSOptionMenu::OnMenuRight()
{
    if (m_nSelected == ITEM_LANGUAGE)
        ChangeLanguage(true);
}

void MSOptionMenu::ChangeLanguage(bool next)
{
    const int id = LangMgr::GetLangId();
    // Adding LANG_COUNT - 1 steps back without a negative remainder: id 0 gives LANG_COUNT - 1,
    // and a step forward from there wraps to 0.
    const int wanted = next ? (id + 1) % LangMgr::LANG_COUNT : (id + LangMgr::LANG_COUNT - 1) % LangMgr::LANG_COUNT;
    if (!MSNewLanguageMenu::SwitchLanguage(wanted)) {
        const char* strings = LangMgr::GetLangResPath(wanted);
        SetResourceError(std::string(strings ? strings : "(unnamed)") + ": not a whole string table");
    }
    // Fetches the title and item texts again. Enter clears the selection, so the row is selected
    // afterwards; otherwise the next left or right key would do nothing.
    Enter(false);
    m_nSelected = ITEM_LANGUAGE;
}
