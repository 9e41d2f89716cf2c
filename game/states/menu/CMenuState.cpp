/*
 * Runs a page of text rows: it keeps the window of rows in view, turns taps into choices and draws
 * the rows with waving, coloured letters. A page calls CreateItems, fills the items and then calls
 * ResetVisibleWindow. Drawing stores each row's hit rectangle, and UpdateTouch reads those
 * rectangles, so a row must be drawn before it can be tapped. A tap only marks the action as
 * pending; later updates advance the slide that the drawing shows, and DoAction runs once the
 * slide is over and the fader is ready.
 */
#include "states/menu/CMenuState.h"

#include "common/base/GameAssert.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/draw2d/FadeInOut.h"
#include "common/input/Mouse.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"
#include "common/text/FontManager.h"
#include "common/text/LangMgr.h"
#include "states/GSMainMenu.h"
#include "states/GameSounds.h"
#include "states/menu/MSMainMenu.h"
#include "states/menu/MenuPageLayout.h"
#include "utility/Math.h"

#include <cstdlib>
#include <cstring>

// CreateItems draws its colour indices with % 8 and DrawOneMenuItem uses them here unchecked, so
// the size and both moduli must change together.
const vuz::u32 menu_colors[8] = {0xFFFA69B7, 0xFF00A9F7, 0xFFE33131, 0xFFFDEE41,
                                 0xFFF5EFE5, 0xFF57DC01, 0xFFAE33F5, 0xFFFD8F01};
// At 1 the alternate scaling in GetOneMenuItemWidth has no effect on a row's width.
float SCALE_BETWEEN_CHARS = 1.0f;

const char* CMenuState::m_szClassName = "CMenuState";

namespace {

// ms a chosen row takes to slide out.
const float ACTION_SLIDE_TIME = 500.0f;
// ms per wave step: normally, and while a quick choice slides out.
const int WAVE_PERIOD = 60;
const int QUICK_WAVE_PERIOD = 20;
// Design pixels per wave step of the highlighted row, and its bound.
const int WAVE_STEP = 2;
// The bound is tested after a step, so an offset starting at 0 runs -2, -4, turns, and climbs to 4
// before it turns again.
const int WAVE_LIMIT = 3;

// The main page's class; its info button opens the info page.
const char* const MAIN_PAGE_CLASS = "MSMainMenu";

// Row layout, design pixels from the row's centre x and top.
const int HIGHLIGHT_X = -340;
const int SLIDING_HIGHLIGHT_X = -300;
const int HIT_HALF_WIDTH = 303;
const int HIT_ABOVE = 51;
const int HIT_BELOW = 71;
const int HIGHLIGHT_FRAME = 4;
const int SELECTED_HIGHLIGHT_FRAME = 5;
const int LINK_TEXT = 277;
const int LINK_X = 650;
const int LINK_ABOVE = 20;

const vuz::u32 TITLE_COLOR_CODES = 16;

// Japanese text takes the Japanese menu font, Latin-only text in Japanese
// the Latin one.
Font* RowFont(const wchar_t* text)
{
    FontManager* fonts = FontManager::GetSingleton();
    if (!LangMgr::IsJapanese())
        return fonts->GetFont(FontManager::FONT_MENU);
    // One character above 128 is enough to choose the Japanese font for the whole row, since a row
    // is measured and drawn in a single font. A null or empty text falls through to the Latin one.
    for (const wchar_t* c = text; c && *c; ++c)
        if (*c > 128)
            return fonts->GetFont(FontManager::FONT_MENU);
    return fonts->GetFontEn(FontManager::FONT_MENU);
}

bool IsFadeReady()
{
    // Without a fader there is nothing to wait for, so a pending action is not held up.
    const FadeInOut* fader = Root::GetSingleton()->m_fader;
    return !fader || fader->isReady();
}

bool IsOnMainPageInfoButton(const Mouse& mouse)
{
    if (!g_gsMainMenu || !g_gsMainMenu->GetCurrentMenuState())
        return false;
    // Compares the text of the class name, so a page that keeps the base GetClassName does not
    // match.
    if (std::strcmp(g_gsMainMenu->GetCurrentMenuState()->GetClassName(), MAIN_PAGE_CLASS) != 0)
        return false;
    // The raw cursor position is passed on, not the scaled one that UpdateTouch uses for the rows.
    return MSMainMenu::IsOnInfoButton(mouse.m_cursorX, mouse.m_cursorY);
}

} // namespace

// The window starts as 0 to 0 although there are no items yet, so code that walks it has to check
// m_pItems first.
CMenuState::CMenuState()
    : m_nSelected(0), m_nMaxVisible(0), m_nFirstVisible(0), m_nLastVisible(0), m_nCursor(0), m_nItems(0),
      m_pItems(nullptr), m_pTitle(nullptr), m_bActionPending(0), m_fActionProgress(0.0f), m_nWaveTimer(0),
      m_nWavePeriod(WAVE_PERIOD), m_nWaveOffset(0), m_nWaveDir(0), m_bPlayChooseSound(true), m_bAlternateScale(false),
      m_bWaveVertical(true), m_bQuickChoose(false), m_pLockIcon(nullptr), m_nLockIconFrame(0)
{
}

// The items belong to the page; the title and the lock icon do not and are left alone.
CMenuState::~CMenuState() { delete[] m_pItems; }

// Empty defaults, so that a page overrides just the events it answers.
void CMenuState::DoAction(int, int) {}
void CMenuState::Enter(bool) {}
void CMenuState::Exit() {}
void CMenuState::Draw(const CMenuStateMachine*) const {}
void CMenuState::OnBack() {}
void CMenuState::OnMenuLeft() {}
void CMenuState::OnMenuRight() {}
void CMenuState::ProcessOnlineError(int, bool&, bool&) {}

int CMenuState::CreateItems(int count)
{
    delete[] m_pItems;
    m_pItems = nullptr;
    m_nItems = count > 0 ? count : 0;
    if (m_nItems == 0)
        return -1;
    // The parentheses zero the items, so a row the page does not fill has a null text.
    m_pItems = new TMenuItem[m_nItems]();
    // Kept: these draws are part of the game's one random sequence.
    for (int i = 0; i < m_nItems; ++i) {
        int* colors = m_pItems[i].letterColors;
        colors[0] = Math::Rand() % 8;
        // A colour is drawn again until it differs from the one before it, so neighbouring letters
        // stand apart. The number of random draws therefore varies from item to item.
        for (int j = 1; j < TMenuItem::LETTER_COLOR_COUNT; ++j) {
            do
                colors[j] = Math::Rand() % 8;
            while (colors[j] == colors[j - 1]);
        }
    }
    return 0;
}

int CMenuState::GetVisibleItem(int from, int pos) const
{
    // The sign of pos gives the direction and its size the count, so 0 would have no meaning.
    GAME_ASSERT(from >= 0 && pos != 0 && m_pItems);
    const int step = pos > 0 ? 1 : -1;
    const int wanted = std::abs(pos);
    int met = 0;
    int lastMet = from;
    // With six items of which item 2 is hidden, (1, 2) meets 1 and 3 and gives 3, while (4, 5)
    // runs off the end after 4 and 5 and gives 5. A backward walk may start past the end; those
    // indices are skipped.
    for (int i = from; i >= 0 && (step < 0 || i < m_nItems); i += step) {
        if (i >= m_nItems || m_pItems[i].IsHidden())
            continue;
        lastMet = i;
        if (++met == wanted)
            return i;
    }
    return lastMet;
}

int CMenuState::GetVisibleItemsBetween(int a, int b) const
{
    if (!m_pItems)
        return 0;
    // The ends may come in either order, and indices outside the list count as not shown.
    const int first = a < b ? a : b;
    const int last = a < b ? b : a;
    int count = 0;
    for (int i = first; i <= last; ++i)
        if (IsShownItem(i))
            ++count;
    return count;
}

void CMenuState::SetLockIcon(AnimObject2D* icon, int frame)
{
    m_pLockIcon = icon;
    m_nLockIconFrame = frame;
}

// At least 1 even for an empty list, because GetVisibleItem must not be given a count of 0.
int CMenuState::WindowRows() const { return m_nMaxVisible > 0 ? m_nMaxVisible : (m_nItems > 0 ? m_nItems : 1); }

// The range check comes first, so -1 and an empty list with its null array give false without a
// read.
bool CMenuState::IsShownItem(int i) const { return i >= 0 && i < m_nItems && !m_pItems[i].IsHidden(); }

void CMenuState::ResetVisibleWindow()
{
    m_nSelected = -1;
    if (!m_pItems)
        return;
    m_nFirstVisible = GetVisibleItem(0, 1);
    // With six shown items and a limit of 4 the window is 0 to 3; with fewer shown items than rows
    // it ends at the last shown one.
    m_nLastVisible = GetVisibleItem(m_nFirstVisible, WindowRows());
    m_nCursor = m_nFirstVisible;
}

void CMenuState::OnMenuUp()
{
    // m_nSelected serves here as the starting point of the walk and is set back to -1, so moving
    // the cursor highlights no row.
    m_nSelected = m_nCursor;
    if (!m_pItems || m_nItems == 0)
        return;
    if (m_nCursor == GetVisibleItem(0, 1)) {
        m_nSelected = -1;
        return;
    }
    const int rows = WindowRows();
    const int lastVisible = GetVisibleItem(m_nItems - 1, -1);
    // The first row of the lowest full window: for six shown items and three rows it is item 3.
    const int lastWindowStart = GetVisibleItem(lastVisible, -rows);
    const int item = GetVisibleItem(m_nSelected, -2);
    // True when the cursor steps above the window. With six shown items, three rows and window 2
    // to 4, going up from 2 gives item 1 and the window becomes 1 to 3. At the top GetVisibleItem
    // stops at the first shown item, so a step from 1 to 0 with the window already at 0 also comes
    // here and leaves the window as it was.
    if (item == GetVisibleItem(m_nFirstVisible, -2)) {
        m_nLastVisible = lastWindowStart > item ? GetVisibleItem(item, rows) : lastVisible;
        m_nFirstVisible = lastWindowStart < item ? lastWindowStart : item;
        if (item != 0)
            PlayMenuSound(BROWSE_SOUND);
    }
    m_nCursor = item;
    m_nSelected = -1;
}

void CMenuState::OnMenuDown()
{
    m_nSelected = m_nCursor;
    if (!m_pItems || m_nItems == 0)
        return;
    const int lastVisible = GetVisibleItem(m_nItems - 1, -1);
    if (m_nCursor == lastVisible) {
        m_nSelected = -1;
        return;
    }
    const int rows = WindowRows();
    // The last row of the topmost window; the window's end is never set above it, so a short list
    // stays in place.
    const int firstWindowEnd = GetVisibleItem(GetVisibleItem(0, 1), rows);
    const int item = GetVisibleItem(m_nSelected, 2);
    // The mirror of OnMenuUp: with six shown items, three rows and window 0 to 2, going down from
    // 2 gives item 3 and the window becomes 1 to 3. A cursor that moves inside the window makes no
    // sound.
    if (item == GetVisibleItem(m_nLastVisible, 2)) {
        m_nLastVisible = item > firstWindowEnd ? item : firstWindowEnd;
        m_nFirstVisible = item > firstWindowEnd ? GetVisibleItem(m_nLastVisible, -rows) : GetVisibleItem(0, 1);
        if (item != m_nItems - 1)
            PlayMenuSound(BROWSE_SOUND);
    }
    m_nCursor = item;
    m_nSelected = -1;
}

void CMenuState::Update()
{
    const unsigned interval = FrameIntervalTime();
    // The wave advances before the pending check, so the letters of a chosen row keep waving while
    // it slides out.
    UpdateWave(interval);
    // While a chosen row slides out the page takes no input.
    if (m_bActionPending) {
        UpdatePendingAction(interval);
        return;
    }
    UpdateTouch();
}

void CMenuState::UpdateWave(unsigned interval)
{
    m_nWaveTimer += static_cast<int>(interval);
    if (m_nWaveTimer <= m_nWavePeriod)
        return;
    // One step at most per update; the rest of a long frame stays in the timer. After 200 ms with
    // a period of 60, one step is taken and 140 ms carry over.
    m_nWaveTimer -= m_nWavePeriod;
    m_nWaveOffset += m_nWaveDir == 1 ? WAVE_STEP : -WAVE_STEP;
    if (std::abs(m_nWaveOffset) > WAVE_LIMIT)
        m_nWaveDir = m_nWaveDir == 1 ? 0 : 1;
}

void CMenuState::UpdatePendingAction(unsigned interval)
{
    m_fActionProgress += static_cast<float>(interval) / ACTION_SLIDE_TIME;
    // Progress goes on past 1 while the fader is busy, and the row keeps sliding until the action
    // can run.
    if (!m_pItems || m_fActionProgress < 1.0f || !IsFadeReady())
        return;
    // The slide is reset before the action, so that it also ends when the action is dropped below.
    m_bActionPending = 0;
    m_nWavePeriod = WAVE_PERIOD;
    m_fActionProgress = 0.0f;
    // An action whose item is gone or hidden, or that ends while the
    // application is away, is dropped.
    if (!IsShownItem(m_nSelected) || g_isInterrupted)
        return;
    const int id = m_pItems[m_nSelected].id;
    const int flags = m_pItems[m_nSelected].flags;
    // Comes last: nothing of the page is read after it on this path, which lets an override
    // replace the items.
    DoAction(id, flags);
}

int CMenuState::ItemAt(float x, float y) const
{
    // Needs an item array. A hit rectangle is 51 + 71 = 122 pixels tall, so rows that stand closer
    // than that overlap, and the upper one wins.
    for (int i = m_nFirstVisible; i <= m_nLastVisible; ++i) {
        GAME_ASSERT_TEXT_AT(i >= 0 && i < m_nItems, "i >=0 && i < m_nItems", __LINE__);
        // A hidden row keeps the rectangle of where it was last drawn.
        if (!m_pItems[i].IsHidden() && m_pItems[i].hitRect.Contains(x, y))
            return i;
    }
    return -1;
}

void CMenuState::UpdateTouch()
{
    const Mouse* mouse = Root::GetSingleton()->GetMouse();
    if (!mouse)
        return;
    const float x = mouse->GetLogicCursorX();
    // The cursor's y is scaled to the space of the hit rectangles; the cast comes before the
    // division, so the fraction is kept.
    const float y = static_cast<float>(mouse->m_cursorY) * SCREEN_HEIGHT / LOGIC_SCREEN_HEIGHT;
    // The highlight follows the finger while it is down and goes to -1 when it leaves the rows.
    if (mouse->IsButtonDown(0) && m_pItems)
        m_nSelected = ItemAt(x, y);
    if (!mouse->WasButtonReleased(0) || g_isInterrupted)
        return;
    // The main page opens its info page itself.
    if (IsOnMainPageInfoButton(*mouse)) {
        PlayMenuSound(BROWSE_SOUND);
        // With no row selected, this pending action ends in UpdatePendingAction without a
        // DoAction; until then the page takes no input.
        m_bActionPending = 1;
        m_nWavePeriod = QUICK_WAVE_PERIOD;
        return;
    }
    // A choice needs the finger to have gone down on a row.
    if (m_nSelected == -1 || !m_pItems)
        return;
    // The row under the finger at release counts, so sliding from one row to another chooses the
    // second, and releasing beside the rows chooses nothing.
    const int chosen = ItemAt(x, y);
    if (chosen < 0)
        return;
    m_nSelected = chosen;
    if (m_bPlayChooseSound) {
        PlayMenuSound(BROWSE_SOUND);
        PlayMenuSound(CHOOSE_SOUND);
    }
    m_bActionPending = 1;
    m_nWavePeriod = m_bQuickChoose ? QUICK_WAVE_PERIOD : WAVE_PERIOD;
}

int CMenuState::GetOneMenuItemWidth(const wchar_t* text) const
{
    Font* font = RowFont(text);
    if (!font || !text)
        return 0;
    const float scale = font->GetScale();
    // Every second letter of a word is the wider one.
    bool wide = false;
    int width = 0;
    for (const wchar_t* c = text; *c; ++c) {
        // A space starts a new word and '#' leaves the scale as it is. With a font scale of 2 and
        // SCALE_BETWEEN_CHARS at 0.5, "AB C" is measured at 2, 1, 2 and 2.
        if (m_bAlternateScale) {
            if (*c == L' ') {
                wide = false;
                font->SetScale(scale);
            } else if (*c != L'#') {
                font->SetScale(wide ? scale * SCALE_BETWEEN_CHARS : scale);
                wide = !wide;
            }
        }
        width += font->GetCharWidth(*c);
    }
    // The font is shared with other text, so its scale must be put back.
    font->SetScale(scale);
    return width;
}

void CMenuState::DrawOneMenuItem(TMenuItem* item, int x, int y, int align, bool wave, bool colourful,
                                 float scale) const
{
    if (!item || !item->text)
        return;
    Font* font = RowFont(item->text);
    if (!font)
        return;
    const float savedScale = font->GetScale();
    const vuz::u32 savedColor = font->GetFontColor();
    // Each letter stands one pixel from the one before and the slope turns past 3: with offset 2
    // and m_nWaveDir 1 the letters stand at 2, 3, 4, 3, 2 and on down to -4. Without
    // m_bWaveVertical the first letter stays at 0 and just the slope's direction changes with
    // time.
    int height = m_bWaveVertical ? m_nWaveOffset : 0;
    int step = m_nWaveDir == 1 ? 1 : -1;
    for (int j = 0; item->text[j]; ++j) {
        // '#' holds a place in a row without showing.
        const wchar_t c = item->text[j] == L'#' ? L' ' : item->text[j];
        if (colourful)
            font->SetFontColor(menu_colors[item->letterColors[j % TMenuItem::LETTER_COLOR_COUNT]]);
        // Taken from the saved scale for each letter, so the factor does not build up along the
        // row.
        font->SetScale(savedScale * scale);
        int advance = 0;
        font->DrawChar(c, x, wave ? y + height : y, static_cast<Font::FontAlign>(align), advance);
        x += advance;
        if (height > WAVE_LIMIT && step == 1)
            step = -1;
        else if (height < -WAVE_LIMIT && step == -1)
            step = 1;
        height += step;
    }
    font->SetScale(savedScale);
    font->SetFontColor(savedColor);
}

void CMenuState::DrawMenuTitle(Font* font, int x, int y, Font::FontAlign align) const
{
    // In Japanese the caller's font is replaced, even a null one.
    if (LangMgr::IsJapanese())
        font = FontManager::GetSingleton()->GetFontEn(FontManager::FONT_MENU);
    if (!m_pTitle || !font)
        return;
    const vuz::u32 savedColor = font->GetFontColor();
    font->SetFontColor(TITLE_COLOR);
    font->DrawText(m_pTitle, x, y, align, -1, nullptr, TITLE_COLOR_CODES);
    font->SetFontColor(savedColor);
}

void CMenuState::DrawAllMenuItems(int titleX, int titleY, int itemX, int itemY, int gap, AnimObject2D* highlight,
                                  Font::FontAlign align, Font* font) const
{
    DrawRows(titleX, titleY, itemX, itemY, gap, highlight, nullptr, align, font);
}

void CMenuState::DrawAllMenuItems(int titleX, int titleY, int itemX, int itemY, int gap, AnimObject2D* highlight,
                                  AnimObject2D* linkSprite, Font::FontAlign align, Font* font) const
{
    DrawRows(titleX, titleY, itemX, itemY, gap, highlight, linkSprite, align, font);
}

// A gap of 20 becomes 30 in a window of two items and 24 in one of three. The test is on item
// indices, so a hidden item inside the window counts too.
void CMenuState::DrawRows(int titleX, int titleY, int itemX, int itemY, int gap, AnimObject2D* highlight,
                          AnimObject2D* linkSprite, Font::FontAlign align, Font* font) const
{
    // Short windows spread their rows.
    if (m_nLastVisible - m_nFirstVisible == 1)
        gap = gap * 3 / 2;
    else if (m_nLastVisible - m_nFirstVisible == 2)
        gap = gap * 6 / 5;
    if (!font)
        font = FontManager::GetSingleton()->GetFont(FontManager::FONT_MENU);
    // Drawn before the check for items, so a page without rows still shows its title.
    DrawMenuTitle(font, titleX, titleY, align);
    if (!font || !m_pItems)
        return;
    const int rowHeight = font->GetDefaultCharHeight() + gap;
    // Half way through the slide the row has moved by one LOGIC_SCREEN_WIDTH, at the end by two.
    const float slide = LOGIC_SCREEN_WIDTH * m_fActionProgress * 2.0f;
    const wchar_t* linkText = linkSprite ? LangMgr::GetString(LangMgr::TEXT_MENU, LINK_TEXT) : nullptr;
    int row = 0;
    for (int i = m_nFirstVisible; i <= m_nLastVisible; ++i) {
        GAME_ASSERT_TEXT_AT(i >= 0 && i < m_nItems, "i >=0 && i < m_nItems", __LINE__);
        TMenuItem& item = m_pItems[i];
        if (item.IsHidden())
            continue;
        GAME_ASSERT(m_pItems[i].text);
        // Rows are placed by the count of shown ones, so a hidden item leaves no hole.
        const int rowY = itemY + row * rowHeight;
        ++row;
        int textX = itemX - GetOneMenuItemWidth(item.text) / 2;
        const bool selected = i == m_nSelected;
        // Progress is still 0 when a choice is made, so the row is drawn once more at rest before
        // it moves.
        const bool sliding = selected && m_fActionProgress > 0.0f;
        if (highlight && !sliding) {
            highlight->PaintFrame(selected ? SELECTED_HIGHLIGHT_FRAME : HIGHLIGHT_FRAME,
                                  static_cast<float>(itemX + HIGHLIGHT_X), static_cast<float>(rowY), 0);
        } else if (highlight) {
            highlight->SetAnimation(highlight->m_curAnim, -1, false);
            highlight->m_drawFlags = 0;
            highlight->m_pos.set(itemX + SLIDING_HIGHLIGHT_X + slide, static_cast<float>(rowY), 0.0f);
            highlight->Draw();
        }
        if (sliding)
            textX += static_cast<int>(slide);
        if (linkText && item.text == linkText) {
            // Compared by pointer: the language table hands out one string per index.
            linkSprite->PaintFrame(0, LINK_X + (sliding ? slide : 0.0f), static_cast<float>(rowY - LINK_ABOVE), 0);
        } else {
            DrawOneMenuItem(&item, textX, rowY, Font::ALIGN_LEFT, selected, true, 1.0f);
        }
        // Taken from itemX, not from the sliding text, so the rectangle stays at the resting
        // place. For itemX 640 and rowY 300 it spans 337 to 943 across and 249 to 371 down. The
        // method is const, but the items lie behind a pointer and can be written.
        item.hitRect.left = static_cast<float>(itemX - HIT_HALF_WIDTH);
        item.hitRect.top = static_cast<float>(rowY - HIT_ABOVE);
        item.hitRect.right = static_cast<float>(itemX + HIT_HALF_WIDTH);
        item.hitRect.bottom = static_cast<float>(rowY + HIT_BELOW);
    }
}
