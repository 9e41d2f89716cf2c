// The trophy screen: an achievement just granted, shown over the held
// level until its OK button is tapped.
#include "states/GSLevel.h"

#include "common/draw2d/AnimObject2D.h"
#include "common/draw2d/Graphics.h"
#include "common/input/Mouse.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"
#include "common/sound/CSoundManager.h"
#include "common/text/Font.h"
#include "common/text/FontManager.h"
#include "common/text/LangMgr.h"
#include "core/SColor.h"
#include "core/rect.h"
#include "states/BlinkingPrompts.h"
#include "states/Game.h"
#include "states/LevelFrameTrace.h"
#include "states/TrophyPageLayout.h"
#include "utility/Math.h"

namespace {

// The OK button takes a tap only after this many frames of its screen.
const int OK_BUTTON_FRAMES = 100;
// Where a released touch hits the OK button: x in (125, 392), y in (250, 306].
const int OK_TAP_LEFT = 125;
const int OK_TAP_RIGHT = 392;
const int OK_TAP_TOP = 250;
const int OK_TAP_BOTTOM = 306;
// Where a held touch shows the button pressed, edges included.
const int OK_PRESS_LEFT = 126;
const int OK_PRESS_RIGHT = 391;
const int OK_PRESS_TOP = 251;
const int OK_PRESS_BOTTOM = 306;

// The screen's parts appear by frames since it opened (TrophyPageLayout.h);
// from this frame on the icon blinks.
const int ICON_BLINK_FRAMES = 100;

// Indices into the menu texts, looked up through MenuString.
const int HEADER_STRING = 229;
const int OK_STRING = 54;
// Offsets from the middle line of the screen: the name's goes up, the two for the text go down.
const int NAME_ABOVE_CENTRE = 60;
const int TEXT_BELOW_CENTRE = 80;
const int TEXT_BELOW_CENTRE_AFTER_LONG_NAME = 100;
const int OK_BUTTON_X = 300;

const wchar_t* MenuString(int index)
{
    return LangMgr::GetString(LangMgr::TEXT_MENU, index);
}

} // namespace

// Fills the table on the first call and hands out the same one from then on. The letters of the
// header and of the OK label keep their colours that way; new numbers on each frame would make
// them flicker.
const vuz::u32* GSLevel::GetTrophyColorIndices()
{
    static vuz::u32 indices[TROPHY_COLOR_COUNT];
    static bool drawn = false;
    if (!drawn) {
        for (vuz::u32& index : indices)
            index = static_cast<vuz::u32>(Math::Rand(0, font_color_arr_len - 1, 0));
        drawn = true;
    }
    return indices;
}

// One frame of the trophy screen. With no trophy shown it takes the next from
// Game::m_achieveJustGot, or ends the show when there is none; otherwise it waits for the tap on
// OK. DrawTrophyGot paints from the m_shownTrophy and m_trophyFrames left here.
void GSLevel::UpdateTrophyShow()
{
    if (m_shownTrophy < 0) {
        m_shownTrophy = Game::m_achieveJustGot.First();
        if (m_shownTrophy < 0) {
            // Every trophy has been seen: the level end they held goes on.
            Game::m_bShowTrophyGot = false;
            // -1 means that no level end is waiting for the trophies.
            if (Game::m_enterNextLevelIdByTrophyScreen != -1) {
                // The id is copied and reset before EndLevel is called, so the waiting level end
                // is used up once and is no longer pending while EndLevel runs.
                const int next = Game::m_enterNextLevelIdByTrophyScreen;
                Game::m_enterNextLevelIdByTrophyScreen = -1;
                EndLevel(next, Game::m_enterNextLevelAnimType, Game::m_enterNextLevelNeedSave);
            }
            return;
        }
        // Each screen counts its own frames, so that its OK button waits too.
        m_trophyFrames = 0;
        m_trophyTap.Arm();
    }
    Mouse* mouse = Root::GetSingleton()->GetMouse();
    // The call that opens a screen sees frame 0 and leaves the tap unasked. After that Tapped is
    // asked on each frame, even while the button is not out yet, and the test below drops the taps
    // that come too early.
    const bool tapped = m_trophyFrames > 0 && mouse && m_trophyTap.Tapped(*mouse);
    // The counter goes up at the end of each call, so the call numbered n sees n - 1: the first
    // tap can be taken in the 102nd call, which sees 101. DrawTrophyGot already paints the button
    // after the 101st.
    if (m_trophyFrames > OK_BUTTON_FRAMES && tapped) {
        const int x = mouse->m_cursorX;
        const int y = mouse->m_cursorY;
        // In whole units this is x from 126 to 391 and y from 251 to 306, the same box that the
        // OK_PRESS limits describe with their edges included.
        if (x > OK_TAP_LEFT && x < OK_TAP_RIGHT && y > OK_TAP_TOP && y <= OK_TAP_BOTTOM) {
            // Left in m_achieveJustGot, the trophy would still be there for First() to find on the
            // next call.
            Game::m_achieveJustGot.EraseAchievement(m_shownTrophy);
            Game::m_achieveDelayedShow.EraseAchievement(m_shownTrophy);
            // The next trophy is not fetched here but by the next call, which also sets the frame
            // count back to 0.
            m_shownTrophy = -1;
            CSoundManager::GetSingleton()->PlaySound("SFX/BROWSE", 0, false);
        }
    }
    // The count is 0 only in the call that took the trophy, so the sound plays once for each
    // screen.
    if (m_trophyFrames == 0)
        CSoundManager::GetSingleton()->PlaySound("SFX/OHYEAH1", 0, false);
    ++m_trophyFrames;
}

// Paints the trophy screen as far as m_trophyFrames has brought it. Each part has its own
// threshold and stays once it is out, except that the icon goes on to blink. A font or sprite that
// is missing leaves out its own part and no other.
void GSLevel::DrawTrophyGot() const
{
    Graphics* graphics = Root::GetSingleton()->m_graphics;
    if (m_shownTrophy < 0 || !graphics)
        return;
    LevelFrameTrace::Step("draw trophy");
    const int f = m_trophyFrames;
    const int id = m_shownTrophy;
    const vuz::u32* colors = GetTrophyColorIndices();
    FontManager* fonts = FontManager::GetSingleton();
    Font* menuFont = fonts->GetFont(FontManager::FONT_MENU);
    Font* titleFont = fonts->GetFont(FontManager::FONT_TITLE);

    graphics->StartUIRender();
    // Painted first, so that it dims the level but not the trophy's own parts.
    graphics->Fill2DRect(vuz::core::rect<int>(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT),
                         vuz::video::SColor(TrophyPage::DIM_COLOR), 0.0f, false);
    if (f > TrophyPage::HEADER_FRAMES && Font::Usable(menuFont))
        menuFont->DrawText(MenuString(HEADER_STRING), SCREEN_WIDTH / 2, TrophyPage::HEADER_Y, Font::ALIGN_CENTER, -1,
                           colors, TROPHY_COLOR_COUNT);
    // The trophy's id is also the index of its module in the icon sheet.
    if (f > TrophyPage::ICON_FRAMES && m_trophyIcons) {
        const UniqueTimer* timer = Root::GetSingleton()->m_timer;
        const unsigned now = timer ? timer->GetCurrentTime() : 0;
        // The icon is steady up to frame 99. Then the clock decides and not the frame count: the
        // icon is hidden while the remainder is at most BLINK_HIDDEN_MS and shown for the rest of
        // the period.
        if (f < ICON_BLINK_FRAMES || now % BLINK_PERIOD_MS > BLINK_HIDDEN_MS)
            m_trophyIcons->PaintModule(id, static_cast<float>((SCREEN_WIDTH - TrophyPage::ICON_SIZE) / 2),
                                       static_cast<float>(SCREEN_HEIGHT / 2 - TrophyPage::ICON_ABOVE_CENTRE), 0);
    }
    // Stays 1 while the name is not drawn, which gives the text the smaller of its two offsets.
    int nameRows = 1;
    int unused = 0;
    if (f > TrophyPage::NAME_FRAMES && Font::Usable(titleFont)) {
        const wchar_t* name = MenuString(TrophyPage::NameString(id));
        // Set before the rows are counted, so that counting and drawing work at the same scale.
        titleFont->SetScale(TrophyPage::NAME_SCALE);
        nameRows = titleFont->GetPageRow(name, SCREEN_WIDTH - TrophyPage::NAME_MARGIN);
        titleFont->DrawPage(name, SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2 - NAME_ABOVE_CENTRE, Font::ALIGN_CENTER,
                            SCREEN_WIDTH - TrophyPage::NAME_MARGIN, 0, unused);
        // The text below is drawn with the same font object and would otherwise come out at the
        // name's scale.
        titleFont->SetScale(1.0f);
    }
    if (f > TrophyPage::TEXT_FRAMES && Font::Usable(titleFont)) {
        // A name that wraps to two rows or more moves the text from 80 to 100 below the middle,
        // clear of the extra row.
        const int below = nameRows >= 2 ? TEXT_BELOW_CENTRE_AFTER_LONG_NAME : TEXT_BELOW_CENTRE;
        titleFont->DrawPage(MenuString(TrophyPage::TextString(id)), SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2 + below,
                            Font::ALIGN_CENTER, SCREEN_WIDTH - TrophyPage::TEXT_MARGIN, 0, unused);
    }
    if (f > OK_BUTTON_FRAMES) {
        const Mouse* mouse = Root::GetSingleton()->GetMouse();
        // This only chooses the button's look for a touch still held down; the tap itself is
        // handled in UpdateTrophyShow.
        const bool pressed = mouse && mouse->IsButtonDown(Mouse::TOUCH_BUTTON) && mouse->m_cursorX >= OK_PRESS_LEFT &&
                             mouse->m_cursorX <= OK_PRESS_RIGHT && mouse->m_cursorY >= OK_PRESS_TOP &&
                             mouse->m_cursorY <= OK_PRESS_BOTTOM;
        if (m_menuSprite)
            m_menuSprite->PaintFrame(pressed ? TrophyPage::OK_PRESSED_FRAME : TrophyPage::OK_FRAME,
                                     static_cast<float>(OK_BUTTON_X),
                                     static_cast<float>(SCREEN_HEIGHT / 2 + TrophyPage::OK_BELOW_CENTRE), 0);
        // The label is English in Japanese too.
        Font* okFont = LangMgr::GetLangId() == LangMgr::LANG_JP ? fonts->GetFontEn(FontManager::FONT_MENU) : menuFont;
        // Without a usable font the button is still painted, only without its label.
        if (Font::Usable(okFont))
            okFont->DrawText(MenuString(OK_STRING), SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2 + TrophyPage::OK_BELOW_CENTRE,
                             Font::ALIGN_CENTER, -1, colors, TROPHY_COLOR_COUNT);
    }
    graphics->EndUIRender();
}
