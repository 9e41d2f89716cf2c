/*
 * Scrolls the credits up over the menu that opened them and shows a trophy page when they first
 * run out. Update moves the text position by the frame time, and Draw lays out the lines afresh
 * from that position. The end is noticed while drawing: DrawLines calls EndCredits, which restarts
 * the text and may raise the trophy page. While that page is up, Update drives only its frame
 * counter and its OK button. The back button lives from Enter to Exit.
 */
#include "states/MSCreditsMenu.h"

#include "common/base/GameAssert.h"
#include "common/base/SafeDelete.h"
#include "common/draw2d/ASprite.h"
#include "common/draw2d/ASpriteManager.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/draw2d/Graphics.h"
#include "common/input/Mouse.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"
#include "common/text/Font.h"
#include "common/text/FontManager.h"
#include "common/text/LangMgr.h"
#include "core/SColor.h"
#include "core/rect.h"
#include "states/BackButton.h"
#include "states/BlinkingPrompts.h"
#include "states/GSIGMMenu.h"
#include "states/GSMainMenu.h"
#include "states/Game.h"
#include "states/GameSounds.h"
#include "states/MenuSprites.h"
#include "states/MenuText.h"
#include "states/TrophyPageLayout.h"
#include "states/menu/MenuLayout.h"

const char* MSCreditsMenu::m_szClassName = "MSCreditsMenu";

namespace {

const float TEXT_SCALE = 0.8f;
const int LINE_GAP = 5;
// A one-row line this far above the screen's top is passed without drawing.
const int ABOVE_SCREEN = -40;
// Lines wrap at the screen's right edge and this far beyond it.
const int WRAP_EXTRA = 250;
// The main menu's column sits this far left of the option pages'.
const int MAIN_MENU_SHIFT = 50;
const int VERSION_TEXT_SIZE = 256;

const char* const TROPHY_SOUND = "SFX/OHYEAH1";

// The trophy page (states/TrophyPageLayout.h); from frame 100 its icon blinks.
const vuz::u32 BLACK = 0xFF000000;
const int HEADER_TEXT = 229;
const int NAME_TEXT = 268;
const int DESCRIPTION_TEXT = 269;
const int OK_TEXT = 54;
const int ICON_MODULE = 19;
// The name is one line, drawn higher than the trophy screen's page of it.
const int ONE_LINE_NAME_ABOVE_CENTRE = 30;
const int DESCRIPTION_BELOW_CENTRE = 80;
const int OK_X = 300;

// The OK button on the logic screen, edges included.
bool IsOnOkButton(int x, int y) { return x >= 126 && x <= 391 && y >= 251 && y <= 306; }

bool IsEmpty(const wchar_t* line) { return !line || !*line; }

// Both menus are handed out as their common base, so that they compare directly with the machine a
// caller passes.
const CMenuStateMachine* MainMenuMachine() { return g_gsMainMenu; }
const CMenuStateMachine* PauseMenuMachine() { return g_gsIGMMenu; }

// False for null as well as for a machine that is neither menu, so a menu that does not exist
// never matches a null machine.
bool IsMenuMachine(const CMenuStateMachine* machine)
{
    return machine && (machine == MainMenuMachine() || machine == PauseMenuMachine());
}

void FillScreen(vuz::u32 color)
{
    if (Graphics* graphics = Root::GetSingleton()->m_graphics)
        graphics->Fill2DRect(vuz::core::rect<int>(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT), vuz::video::SColor(color), 0.0f,
                             false);
}

// The menu's letter colours, as the font takes them.
const vuz::u32* LetterColors()
{
    // Static, so the returned pointer outlives the call; each call refills the same array, which
    // the caller must not free.
    static vuz::u32 colors[GSMainMenu::COLOR_COUNT];
    for (int i = 0; i < GSMainMenu::COLOR_COUNT; ++i)
        colors[i] = static_cast<vuz::u32>(GSMainMenu::COLORS[i]);
    return colors;
}

} // namespace

// The speed stays 0 until Enter sets it, so the text would not move before then.
MSCreditsMenu::MSCreditsMenu()
    : m_pCurrentMenuStateMachine(nullptr), m_textPosX(static_cast<float>(MM_OPTION_ITEM_X)),
      m_textPosY(static_cast<float>(SCREEN_HEIGHT - EDGE)), m_scrollSpeed(0.0f), m_bCreditsEnd(false),
      m_bShowTrophy(false), m_trophyFrame(0), m_pBackButton(nullptr)
{
}

MSCreditsMenu::~MSCreditsMenu() { SAFE_DELETE(m_pBackButton); }

void MSCreditsMenu::Enter(bool)
{
    m_scrollSpeed = PAGE_SPEED;
    m_bCreditsEnd = false;
    // The main menu wins when both exist; OnBack pops by the same preference, so the two must stay
    // in step.
    m_pCurrentMenuStateMachine = g_gsMainMenu ? MainMenuMachine() : PauseMenuMachine();
    GAME_ASSERT_TEXT_AT(m_pCurrentMenuStateMachine, "m_pCurrentMenuStateMachine", __LINE__);
    m_textPosX = static_cast<float>(m_pCurrentMenuStateMachine == MainMenuMachine() ? MM_OPTION_ITEM_X - MAIN_MENU_SHIFT
                                                                                    : MM_OPTION_ITEM_X);
    m_textPosY = static_cast<float>(SCREEN_HEIGHT - EDGE);
    // The button is made only when none is left, so entering twice without an Exit does not leak
    // one.
    if (!m_pBackButton) {
        m_pBackButton = new BackButton();
        m_pBackButton->Initialize();
    }
    m_nSelected = -1;
}

void MSCreditsMenu::Exit() { SAFE_DELETE(m_pBackButton); }

void MSCreditsMenu::OnBack()
{
    PlayMenuSound(BROWSE_SOUND);
    PlayMenuSound(BACK_SOUND);
    if (g_gsMainMenu)
        g_gsMainMenu->PopState();
    else if (g_gsIGMMenu)
        g_gsIGMMenu->PopState();
}

void MSCreditsMenu::Update()
{
    // The text position stands still and the back button takes no taps while the trophy page is
    // up.
    if (m_bShowTrophy) {
        UpdateShowTrophy();
        return;
    }
    UpdateTextPos();
    if (!m_pBackButton)
        return;
    m_pBackButton->ClickIfTapped(Root::GetSingleton()->GetMouse());
    m_pBackButton->Update();
}

void MSCreditsMenu::UpdateTextPos()
{
    // The speed is in pixels per second and the interval in milliseconds: 20 ms at speed 50 moves
    // the text up by 20 * 50 / 1000 = 1 pixel.
    m_textPosY -= static_cast<float>(FrameIntervalTime()) * m_scrollSpeed / 1000.0f;
}

void MSCreditsMenu::UpdateShowTrophy()
{
    // EndCredits sets the frame to 0, so the sound plays once per showing and the tap is armed
    // before it is first asked, at frame 1.
    if (m_trophyFrame == 0) {
        PlayMenuSound(TROPHY_SOUND);
        m_trophyTap.Arm();
    }
    const Mouse* mouse = Root::GetSingleton()->GetMouse();
    const bool tapped = m_trophyFrame > 0 && mouse && m_trophyTap.Tapped(*mouse);
    // DrawTrophyGot uses the same frame limit. The counter rises at the end of this method, so
    // with a limit of 100 the button is first drawn at frame 101 and the next update, still at
    // 101, is the first to accept a tap.
    if (m_trophyFrame > OK_BUTTON_FRAMES && tapped && IsOnOkButton(mouse->m_cursorX, mouse->m_cursorY)) {
        m_bShowTrophy = false;
        // The player has now seen this achievement, so it leaves both lists; other entries stay.
        Game::m_achieveJustGot.EraseAchievement(CREDITS_ACHIEVEMENT);
        Game::m_achieveDelayedShow.EraseAchievement(CREDITS_ACHIEVEMENT);
        PlayMenuSound(BROWSE_SOUND);
    }
    ++m_trophyFrame;
}

void MSCreditsMenu::Draw(const CMenuStateMachine* machine) const
{
    // The HUD draws its page inside its own UI pass.
    if (machine)
        GFX_StartUIRender();
    if (m_pCurrentMenuStateMachine && m_pCurrentMenuStateMachine == MainMenuMachine()) {
        FillScreen(BLACK);
        g_gsMainMenu->DrawBackGround(false);
    } else if (m_pCurrentMenuStateMachine && m_pCurrentMenuStateMachine == PauseMenuMachine()) {
        FillScreen(BLACK);
        g_gsIGMMenu->DrawBackGround();
    }
    Font* font = FontManager::GetSingleton()->GetFont(FontManager::FONT_MENU);
    // DrawLines changes the scale of this shared font, so the scale found here is put back before
    // the trophy page draws with it.
    const float scale = Font::Usable(font) ? font->GetScale() : 1.0f;
    if (Font::Usable(font))
        DrawLines();
    // Tested after DrawLines, which may just have raised the trophy page: the button then
    // disappears in the same frame in which the page appears.
    if (IsMenuMachine(machine) && !m_bShowTrophy && m_pBackButton)
        m_pBackButton->Draw(false);
    if (Font::Usable(font))
        font->SetScale(scale);
    if (m_bShowTrophy && machine)
        DrawTrophyGot(machine);
    if (machine)
        GFX_EndUIRender();
}

// Needs a usable font, which Draw checks. The walk starts at the text position and adds up row
// heights, so a line that is passed undrawn must still advance y by its full height, or the lines
// after it would jump.
void MSCreditsMenu::DrawLines() const
{
    Font* font = FontManager::GetSingleton()->GetFont(FontManager::FONT_MENU);
    font->SetScale(TEXT_SCALE);
    const int h = font->GetCharHeight(L'H') + LINE_GAP;
    const int wrap = SCREEN_WIDTH - static_cast<int>(m_textPosX) + WRAP_EXTRA;
    const int x = static_cast<int>(m_textPosX);
    wchar_t version[VERSION_TEXT_SIZE];
    // A missing text is replaced by an empty one, since %ls must not be given null.
    Font::Vswprintf(version, VERSION_TEXT_SIZE, L"%ls%ls", IsEmpty(MenuText(VERSION_LINE)) ? L"" : MenuText(VERSION_LINE),
                    VERSION);
    int y = static_cast<int>(m_textPosY);
    for (int i = FIRST_LINE; i <= LAST_LINE; ++i) {
        const wchar_t* line = MenuText(i);
        // The first of two empty lines takes no room.
        if (i != LAST_LINE && IsEmpty(line) && IsEmpty(MenuText(i + 1)))
            continue;
        // This test comes before the skip for lines above the screen, which would otherwise pass
        // over it. The last line is also exempt from the empty-line rule above, or an empty one
        // might never end the credits.
        if (i == LAST_LINE && y <= EDGE - h) {
            EndCredits();
            return;
        }
        const int rows = IsEmpty(line) ? 1 : font->GetPageRow(line, wrap);
        // A wrapped line is passed only when all its rows are above the top: three rows of 25
        // pixels are still drawn at y = -75 and passed at -76.
        if ((rows <= 1 && y < ABOVE_SCREEN) || (rows > 1 && y < -h * rows)) {
            y += h * (rows > 1 ? rows : 1);
            continue;
        }
        // Lines further down lie lower still, so nothing more can show.
        if (y > SCREEN_HEIGHT)
            return;
        if (!m_bShowTrophy && i == VERSION_LINE) {
            font->DrawText(version, x, y, Font::ALIGN_CENTER, -1, nullptr, 0);
        } else if (!m_bShowTrophy && !IsEmpty(line)) {
            int drawn = 0;
            font->DrawPage(line, x, y, Font::ALIGN_CENTER, wrap, 0, drawn);
            // DrawPage has drawn all the rows from y; the extra ones are added here and the last
            // one below.
            if (rows > 1)
                y += h * (rows - 1);
        }
        y += h;
    }
}

// Called from Draw, so it changes the page's state in a const method. The text restarts from the
// bottom in any case; the trophy page follows only with a save whose record 0 does not have the
// achievement yet.
void MSCreditsMenu::EndCredits() const
{
    m_textPosY = static_cast<float>(SCREEN_HEIGHT - EDGE);
    m_bCreditsEnd = true;
    if (!Game::HasSaveGameData() || Game::GetGameAchievement(0, CREDITS_ACHIEVEMENT))
        return;
    Game::SaveGameAchievement(0, CREDITS_ACHIEVEMENT, -1, -1, true, false);
    m_bShowTrophy = true;
    m_trophyFrame = 0;
}

// Each part appears once the frame counter has passed its own limit, so the page builds up step by
// step over the dimmed credits.
void MSCreditsMenu::DrawTrophyGot(const CMenuStateMachine*) const
{
    const int f = m_trophyFrame;
    FontManager* fonts = FontManager::GetSingleton();
    Font* menuFont = fonts->GetFont(FontManager::FONT_MENU);
    Font* titleFont = fonts->GetFont(FontManager::FONT_TITLE);
    const vuz::u32* colors = LetterColors();
    FillScreen(TrophyPage::DIM_COLOR);
    if (f > TrophyPage::HEADER_FRAMES && Font::Usable(menuFont))
        menuFont->DrawText(MenuText(HEADER_TEXT), SCREEN_WIDTH / 2, TrophyPage::HEADER_Y, Font::ALIGN_CENTER, -1,
                           colors, GSMainMenu::COLOR_COUNT);
    // The icons belong to the main menu; under the pause menu the page goes without one.
    AnimObject2D* icons = g_gsMainMenu ? g_gsMainMenu->m_pOnlineIcon : nullptr;
    // With a period of 600 and a hidden time of 200, the icon is away while the remainder is 0 to
    // 200 and shown from 201 to 599.
    const bool iconShown = f < OK_BUTTON_FRAMES || FrameCurrentTime() % BLINK_PERIOD_MS > BLINK_HIDDEN_MS;
    if (f > TrophyPage::ICON_FRAMES && icons && iconShown)
        icons->PaintModule(ICON_MODULE, static_cast<float>((SCREEN_WIDTH - TrophyPage::ICON_SIZE) / 2),
                           static_cast<float>(SCREEN_HEIGHT / 2 - TrophyPage::ICON_ABOVE_CENTRE), 0);
    if (f > TrophyPage::NAME_FRAMES && Font::Usable(titleFont)) {
        titleFont->SetScale(TrophyPage::NAME_SCALE);
        titleFont->DrawText(MenuText(NAME_TEXT), SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2 - ONE_LINE_NAME_ABOVE_CENTRE,
                            Font::ALIGN_CENTER, -1, nullptr, 0);
        // The description below uses the same font and is drawn at scale 1.
        titleFont->SetScale(1.0f);
    }
    if (f > TrophyPage::TEXT_FRAMES && Font::Usable(titleFont)) {
        int drawn = 0;
        titleFont->DrawPage(MenuText(DESCRIPTION_TEXT), SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2 + DESCRIPTION_BELOW_CENTRE,
                            Font::ALIGN_CENTER, SCREEN_WIDTH - TrophyPage::TEXT_MARGIN, 0, drawn);
    }
    if (f <= OK_BUTTON_FRAMES)
        return;
    const Mouse* mouse = Root::GetSingleton()->GetMouse();
    // This only picks the pressed picture; the tap itself is taken in UpdateShowTrophy, over the
    // same area.
    const bool held = mouse && mouse->IsButtonDown(0) && IsOnOkButton(mouse->m_cursorX, mouse->m_cursorY);
    if (const std::shared_ptr<ASprite> sprite = ASpriteManager::GetSingleton()->GetASprite(MENU_SPRITE_FILE))
        sprite->PaintFrame(held ? TrophyPage::OK_PRESSED_FRAME : TrophyPage::OK_FRAME, static_cast<float>(OK_X),
                           static_cast<float>(SCREEN_HEIGHT / 2 + TrophyPage::OK_BELOW_CENTRE), 0);
    // In Japanese the label takes its font from another lookup, so that font needs its own check.
    Font* okFont = LangMgr::IsJapanese() ? fonts->GetFontEn(FontManager::FONT_MENU) : menuFont;
    if (Font::Usable(okFont))
        okFont->DrawText(MenuText(OK_TEXT), SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2 + TrophyPage::OK_BELOW_CENTRE,
                         Font::ALIGN_CENTER, -1, colors, GSMainMenu::COLOR_COUNT);
}
