#include "states/tqDialogBox.h"

#include "common/base/SafeDelete.h"
#include "common/draw2d/ASprite.h"
#include "common/draw2d/ASpriteManager.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/draw2d/Graphics.h"
#include "common/input/Keyboard.h"
#include "common/input/Mouse.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"
#include "common/text/Font.h"
#include "common/text/FontManager.h"
#include "common/text/LangMgr.h"
#include "states/GSIGMMenu.h"
#include "states/GSMainMenu.h"
#include "states/GameSounds.h"
#include "states/MenuText.h"

#include <algorithm>
#include <string>
#include <vector>

vuz::s32 tqDialogBox::m_nDlgOnTopNum = 0;

namespace {

// Language strings of the button labels.
const int STRING_OK = 2;
const int STRING_CANCEL = 4;

// Game keys that confirm the selection and that go back.
const int CONFIRM_KEYS = GAME_KEY_JUMP | GAME_KEY_PAUSE;
const int BACK_KEYS = GAME_KEY_WHIP | 0x200;

const char* const CONFIRM_SOUND = "SFX/WORMHOP2";

// Layout, in design pixels.
const int BUTTON_ROW_OFFSETS[3][3] = {{130}, {0, 150}, {50, 130, 210}};
const int BUTTON_X_FROM_CENTRE = -20;
const int TEXT_MARGIN = 400;
const int PANEL_SIDE = 190;
const int PANEL_TOP_ABOVE_CENTRE = 100;
const int PANEL_BOTTOM_BELOW_CENTRE = 20;
const int PANEL_LEAST_HEIGHT = 60;
const int PANEL_ROW_GAP = 3;
// The boss hint's side layout.
const int SIDE_TEXT_MARGIN = 100;
const int SIDE_PANEL_RIGHT_FROM_CENTRE = 110;
const int SIDE_PANEL_TOP_ABOVE_THIRD = 10;
const int SIDE_PANEL_EXTRA_HEIGHT = 20;

const int TITLE_X_MAIN_MENU = 105;
const int TITLE_Y_IN_MENUS = 54;
const int MESSAGE_Y = 150;
const int MESSAGE_MARGIN = 200;
const int BUTTON_HALF_WIDTH = 150;
const int BUTTON_ABOVE_LABEL = 35;
const int BUTTON_BELOW_LABEL = 70;
const int BUTTON_PICTURE_ABOVE_LABEL = 30;
// Colour words, alpha first.
const vuz::u32 MESSAGE_COLOR = 0xFFFFFFFF;
const vuz::u32 BUTTON_COLOR = 0xFFFFFF00;

// The panels under the words: opaque, so that no picture or text behind
// shows through them, with a light rim, this far around what they carry.
const int DIALOG_PANEL_MARGIN = 24;
const int DIALOG_PANEL_RIM = 4;
const vuz::u32 DIALOG_PANEL_COLOR = 0xFF161616;
const vuz::u32 DIALOG_PANEL_RIM_COLOR = 0xFFB0B8C4;
// What is kept between a message's last row and the buttons.
const int MESSAGE_BUTTON_GAP = 20;

// The design columns the screen shows, the landscape screen scaled to the
// design height and centred.
int VisibleLeft()
{
    return (SCREEN_WIDTH - CAMERA_WIDTH) / 2;
}

// Frames of the confirmation after a release on the selected button; the
// answer comes when the counter passes the last.
const int TOUCH_CONFIRM_START = 2;
const int TOUCH_CONFIRM_LAST = 29;

// Font 0 as the dialog's title and buttons take it: the Latin menu font
// even in Japanese.
Font* LabelFont()
{
    FontManager* fonts = FontManager::GetSingleton();
    return LangMgr::IsJapanese() ? fonts->GetFontEn(FontManager::FONT_MENU) : fonts->GetFont(FontManager::FONT_MENU);
}

} // namespace

// The message wraps narrower than the screen shows, by the panel's margin and
// rim on either side, so that its panel reaches round it on the screen.
int tqDialogBox::MessageWrapWidth()
{
    return SCREEN_WIDTH - MESSAGE_MARGIN - 2 * (DIALOG_PANEL_MARGIN + DIALOG_PANEL_RIM);
}

const wchar_t* tqDialogBox::MenuString(int id)
{
    return LangMgr::GetString(LangMgr::TEXT_MENU, id);
}

namespace {

// The message's paragraphs: a font's newline character starts one on a row of
// its own, as a wrapped page alone does not.
std::vector<std::wstring> Paragraphs(const wchar_t* text, wchar_t newLine)
{
    std::vector<std::wstring> paragraphs(1);
    for (const wchar_t* c = text; *c; ++c) {
        if (*c == newLine)
            paragraphs.emplace_back();
        else
            paragraphs.back() += *c;
    }
    return paragraphs;
}

vuz::core::rect<int> Grown(const vuz::core::rect<int>& r, int by)
{
    return vuz::core::rect<int>(r.UpperLeftCorner.X - by, r.UpperLeftCorner.Y - by, r.LowerRightCorner.X + by,
                                r.LowerRightCorner.Y + by);
}

// Cut to what the screen shows.
vuz::core::rect<int> OnScreen(const vuz::core::rect<int>& r)
{
    return vuz::core::rect<int>(std::max(VisibleLeft(), r.UpperLeftCorner.X), std::max(0, r.UpperLeftCorner.Y),
                                std::min(SCREEN_WIDTH - VisibleLeft(), r.LowerRightCorner.X),
                                std::min(SCREEN_HEIGHT, r.LowerRightCorner.Y));
}

vuz::core::rect<int> Spanning(const vuz::core::rect<int>& a, const vuz::core::rect<int>& b)
{
    return vuz::core::rect<int>(std::min(a.UpperLeftCorner.X, b.UpperLeftCorner.X),
                                std::min(a.UpperLeftCorner.Y, b.UpperLeftCorner.Y),
                                std::max(a.LowerRightCorner.X, b.LowerRightCorner.X),
                                std::max(a.LowerRightCorner.Y, b.LowerRightCorner.Y));
}

// Wrapped rows of every paragraph at that width.
int ParagraphRows(const Font* font, const wchar_t* text, int width)
{
    int rows = 0;
    for (const std::wstring& paragraph : Paragraphs(text, font->GetNewLineChar()))
        rows += font->GetPageRow(paragraph.c_str(), width);
    return rows;
}

} // namespace

Font* tqDialogBox::LoadedFont(int type)
{
    Font* font = FontManager::GetSingleton()->GetFont(static_cast<FontManager::FontType>(type));
    return font && font->IsLoaded() ? font : nullptr;
}

tqDialogBox::tqDialogBox()
    : m_type(0), m_selected(0), m_btnNum(0), m_show(false), m_boxRect(0, 0, 0, 0), m_messageRect(0, 0, 0, 0),
      m_panelRect(0, 0, 0, 0), m_titlePanelRect(0, 0, 0, 0), m_btnX(0), m_btnY(),
      m_textScale(1.0f), m_unusedScales{0.6f, 0.8f}, m_btnLabel{L"", L"", L""},
      m_btnAction{DIALOGBOX_OK, DIALOGBOX_OK, DIALOGBOX_OK}, m_pMenuSprite(nullptr), m_touchCounter(0),
      m_freshTouch(false), m_align(1), m_autoResize(true), m_maxWidth(800), m_maxHeight(160), m_centerX(SCREEN_WIDTH / 2),
      m_centerY(SCREEN_HEIGHT / 2), m_btnLayout(0)
{
    for (vuz::core::rect<float>& r : m_btnRect)
        r = vuz::core::rect<float>(0.0f, 0.0f, 0.0f, 0.0f);
}

// Hidden first: a shown dialog deleted would stay counted, and
// IsAnyDialogOnTop would stay true for ever.
tqDialogBox::~tqDialogBox()
{
    Hide();
    Release();
}

void tqDialogBox::Release()
{
    SAFE_DELETE(m_pMenuSprite);
}

bool tqDialogBox::Init(const wchar_t* title, const wchar_t* text, unsigned int type, int buttonLayout)
{
    m_title = title ? title : L"";
    m_text = text ? text : L"";
    m_type = type;
    m_btnLayout = buttonLayout;
    for (const wchar_t*& label : m_btnLabel)
        label = nullptr;
    m_selected = 0;
    m_btnNum = 0;
    m_touchCounter = -1;

    // A sprite that failed stays, so that a later Init does not try again.
    if (!m_pMenuSprite) {
        m_pMenuSprite = new AnimObject2D();
        if (!m_pMenuSprite->Load(MENU_SPRITE_FILE, true))
            return false;
    }

    switch (type) {
    case TYPE_ACKNOWLEDGE:
        // The action stays what an earlier Init or SetBtn made it.
        m_btnNum = 1;
        m_btnLabel[0] = MenuString(STRING_OK);
        break;
    case TYPE_OK_CANCEL:
        m_btnNum = 2;
        m_btnLabel[0] = MenuString(STRING_OK);
        m_btnAction[0] = DIALOGBOX_OK;
        m_btnLabel[1] = MenuString(STRING_CANCEL);
        m_btnAction[1] = DIALOGBOX_CANCEL;
        m_selected = 1;
        break;
    case TYPE_YES_NO_CANCEL:
        m_btnNum = 3;
        m_btnLabel[2] = MenuString(STRING_CANCEL);
        m_btnAction[2] = DIALOGBOX_CANCEL;
        [[fallthrough]];
    case TYPE_YES_NO_ONLY:
    case TYPE_YES_NO:
        if (m_btnNum == 0)
            m_btnNum = 2;
        m_btnLabel[0] = MenuString(STRING_YES);
        m_btnAction[0] = DIALOGBOX_YES;
        m_btnLabel[1] = MenuString(STRING_NO);
        m_btnAction[1] = DIALOGBOX_NO;
        m_selected = 1;
        break;
    default:
        break;
    }
    SetText(text);
    return true;
}

bool tqDialogBox::Init(const wchar_t* title, const wchar_t* text, const wchar_t* text2, unsigned int type,
                       int buttonLayout)
{
    m_type = type;
    m_btnLayout = buttonLayout;
    for (const wchar_t*& label : m_btnLabel)
        label = nullptr;
    m_selected = 0;
    m_btnNum = 0;
    SetText(title, text, text2);
    return true;
}

// Kept within the three buttons the arrays hold.
void tqDialogBox::SetBtnNum(int n)
{
    m_btnNum = n < 0 ? 0 : n > MAX_BUTTONS ? MAX_BUTTONS : n;
}

void tqDialogBox::SetBtn(const wchar_t* label, int index, E_DIALOGBOX action)
{
    if (index < 0 || index >= m_btnNum)
        return;
    m_btnLabel[index] = label ? label : L"NNN";
    m_btnAction[index] = action;
}

void tqDialogBox::SetText(const wchar_t* text)
{
    m_text = text ? text : L"";
    const int centreY = SCREEN_HEIGHT / 2;
    if (m_btnNum >= 1 && m_btnNum <= MAX_BUTTONS)
        for (int i = 0; i < m_btnNum; ++i)
            m_btnY[i] = centreY + BUTTON_ROW_OFFSETS[m_btnNum - 1][i];
    m_btnX = SCREEN_WIDTH / 2 + BUTTON_X_FROM_CENTRE;

    int rows = 0;
    int rowHeight = 0;
    if (Font* font = LoadedFont(FontManager::FONT_TITLE)) {
        const float savedScale = font->GetScale();
        rowHeight = font->GetCharHeight(L'H') + PANEL_ROW_GAP;
        font->SetScale(m_textScale);
        rows = ParagraphRows(font, m_text.c_str(), SCREEN_WIDTH - TEXT_MARGIN);
        font->SetScale(savedScale);
    }
    int height = rows * rowHeight;
    if (height < PANEL_LEAST_HEIGHT)
        height = PANEL_LEAST_HEIGHT;
    const int half = height / 2;
    m_boxRect = vuz::core::rect<int>(PANEL_SIDE, centreY - PANEL_TOP_ABOVE_CENTRE - half, SCREEN_WIDTH - PANEL_SIDE,
                                     centreY + PANEL_BOTTOM_BELOW_CENTRE + half);
}

void tqDialogBox::SetText(const wchar_t* title, const wchar_t* text, const wchar_t* text2)
{
    m_title = title ? title : L"";
    m_text = text ? text : L"";
    m_text2 = text2 ? text2 : L"";
    const int width = SCREEN_WIDTH / 2 - SIDE_TEXT_MARGIN;

    int rows = 0;
    int rowHeight = 0;
    if (Font* font = LoadedFont(FontManager::FONT_TITLE)) {
        const float savedScale = font->GetScale();
        rowHeight = font->GetCharHeight(L'H');
        font->SetScale(m_textScale);
        rows = font->GetPageRow(m_text.c_str(), width) + font->GetPageRow(m_text2.c_str(), width);
        font->SetScale(savedScale);
    }
    int height = rowHeight * rows;
    if (height < PANEL_LEAST_HEIGHT)
        height = PANEL_LEAST_HEIGHT;
    const int top = SCREEN_HEIGHT / 3 - SIDE_PANEL_TOP_ABOVE_THIRD - height / 2;
    m_boxRect = vuz::core::rect<int>(PANEL_SIDE, top, SCREEN_WIDTH / 2 + SIDE_PANEL_RIGHT_FROM_CENTRE,
                                     top + height + SIDE_PANEL_EXTRA_HEIGHT);
}

void tqDialogBox::Show()
{
    if (m_show)
        return;
    m_show = true;
    m_freshTouch = false;
    ++m_nDlgOnTopNum;
}

void tqDialogBox::Hide()
{
    if (!m_show)
        return;
    m_show = false;
    --m_nDlgOnTopNum;
}

void tqDialogBox::SetScale(float textScale, float unused1, float unused2)
{
    m_textScale = textScale;
    m_unusedScales[0] = unused1;
    m_unusedScales[1] = unused2;
}

void tqDialogBox::SetCenterPos(int x, int y)
{
    m_centerX = x;
    m_centerY = y;
}

void tqDialogBox::SetMaxWidthHeight(int w, int h)
{
    m_maxWidth = w;
    m_maxHeight = h;
}

int tqDialogBox::ButtonAt(float x, float y) const
{
    for (int i = 0; i < m_btnNum && i < MAX_BUTTONS; ++i) {
        const vuz::core::rect<float>& r = m_btnRect[i];
        if (r.UpperLeftCorner.X <= x && x <= r.LowerRightCorner.X && r.UpperLeftCorner.Y <= y &&
            y <= r.LowerRightCorner.Y)
            return i;
    }
    return -1;
}

E_DIALOGBOX tqDialogBox::UpdateAction()
{
    Hide();
    if (m_selected < 0 || m_selected >= MAX_BUTTONS || m_selected >= m_btnNum)
        return DIALOGBOX_NONE;
    return m_btnAction[m_selected];
}

// Keys answer at once; a touch answers only when pressed and released on the
// same button, TOUCH_CONFIRM_LAST - TOUCH_CONFIRM_START + 1 frames after the
// release, while the button blinks.
E_DIALOGBOX tqDialogBox::Update()
{
    if (!m_show)
        return DIALOGBOX_NONE;
    Root* root = Root::GetSingleton();
    const Keyboard* keys = root->GetKeyBoard();
    const Mouse* mouse = root->GetMouse();

    const int previousKey = m_btnLayout == 0 ? GAME_KEY_LEFT : GAME_KEY_UP;
    const int nextKey = m_btnLayout == 0 ? GAME_KEY_RIGHT : GAME_KEY_DOWN;
    if (keys && keys->WasKeyPressed(previousKey)) {
        if (m_btnNum > 1) {
            m_selected = (m_selected + m_btnNum - 1) % m_btnNum;
            PlayMenuSound(BROWSE_SOUND);
        }
    } else if (keys && keys->WasKeyPressed(nextKey)) {
        if (m_btnNum > 1) {
            m_selected = (m_selected + 1) % m_btnNum;
            PlayMenuSound(BROWSE_SOUND);
        }
    }

    E_DIALOGBOX result = DIALOGBOX_NONE;
    if (keys && keys->WasKeyPressed(CONFIRM_KEYS))
        result = UpdateAction();
    else if (m_type == TYPE_ACKNOWLEDGE || m_type == TYPE_YES_NO_ONLY)
        result = DIALOGBOX_NONE;
    else if (keys && keys->WasKeyPressed(BACK_KEYS))
        result = DIALOGBOX_CANCEL;

    if (!mouse)
        return result;
    const float x = mouse->GetLogicCursorX();
    const float y = static_cast<float>(mouse->m_cursorY) * static_cast<float>(SCREEN_HEIGHT) /
                    static_cast<float>(LOGIC_SCREEN_HEIGHT);

    m_freshTouch = m_freshTouch || mouse->WasButtonPressed(0);
    if (!m_freshTouch)
        return result;
    if (mouse->IsButtonDown(0) && m_touchCounter <= 0 && m_btnNum > 0) {
        const int touched = ButtonAt(x, y);
        if (touched >= 0) {
            m_selected = touched;
            m_touchCounter = 0;
        } else {
            m_touchCounter = -1;
        }
    }
    if (mouse->WasButtonReleased(0)) {
        if (m_touchCounter > 0) {
            ++m_touchCounter;
        } else {
            const int released = ButtonAt(x, y);
            if (released < 0) {
                m_touchCounter = -1;
                return result;
            }
            if (released == m_selected) {
                PlayMenuSound(BROWSE_SOUND);
                PlayMenuSound(CONFIRM_SOUND);
                m_touchCounter = TOUCH_CONFIRM_START;
            }
        }
    } else if (m_touchCounter > 0) {
        ++m_touchCounter;
    }
    if (m_touchCounter > TOUCH_CONFIRM_LAST) {
        m_touchCounter = -1;
        result = UpdateAction();
    }
    return result;
}

bool tqDialogBox::ShowsSelected(int i) const
{
    if (i != m_selected)
        return false;
    return m_touchCounter == 0 || (m_touchCounter > 0 && m_touchCounter % BLINK_PERIOD > BLINK_SHOWN_ABOVE);
}

// Keyboard selection changes no picture: only touch shows the selected button.
void tqDialogBox::DrawButtons(int shift)
{
    Font* font = LabelFont();
    if (!font)
        return;
    font->SetScale(1.0f);
    for (int i = 0; i < m_btnNum && i < MAX_BUTTONS; ++i) {
        if (!m_btnLabel[i])
            continue;
        const int y = m_btnY[i] + shift;
        font->SetFontColor(BUTTON_COLOR);
        vuz::core::rect<float>& r = m_btnRect[i];
        r = vuz::core::rect<float>(static_cast<float>(m_btnX - BUTTON_HALF_WIDTH),
                                   static_cast<float>(y - BUTTON_ABOVE_LABEL),
                                   static_cast<float>(m_btnX + BUTTON_HALF_WIDTH),
                                   static_cast<float>(y + BUTTON_BELOW_LABEL));
        // Mirrored, the picture extends left of the rectangle's right edge.
        if (m_pMenuSprite)
            m_pMenuSprite->PaintFrame(ShowsSelected(i) ? BUTTON_SELECTED_FRAME : BUTTON_FRAME,
                                      r.LowerRightCorner.X, static_cast<float>(y - BUTTON_PICTURE_ABOVE_LABEL),
                                      ASprite::FLAG_MIRROR_X);
        font->DrawText(m_btnLabel[i], m_btnX, y, Font::ALIGN_CENTER, -1, nullptr, COLOR_INDEX_COUNT);
    }
    font->SetFontColor(RESTING_COLOR);
}

// Leaving a state forgets every sprite and frees their textures; a dialog
// kept past that (a save-error notice raised just before a level starts)
// would paint with pictures that are gone. It takes the menu sprite the game
// has now, loaded anew when nobody has it.
void tqDialogBox::TakeCurrentMenuSprite()
{
    if (!m_pMenuSprite || !m_pMenuSprite->m_pSprite)
        return;
    if (ASpriteManager::GetSingleton()->GetASprite(MENU_SPRITE_FILE) == m_pMenuSprite->m_pSprite)
        return;
    // Nothing is painted when it cannot be had again.
    m_pMenuSprite->m_pSprite.reset();
    m_pMenuSprite->Load(MENU_SPRITE_FILE, true);
}

int tqDialogBox::LayOutPanels(int titleX, int titleY, int titleAlign)
{
    LayOutTitlePanel(titleX, titleY, titleAlign);
    const int shift = LayOutMessage();
    // One panel under the message and the buttons.
    bool any = m_messageRect.getWidth() > 0;
    vuz::core::rect<int> carried = m_messageRect;
    for (int i = 0; i < m_btnNum && i < MAX_BUTTONS; ++i) {
        if (!m_btnLabel[i])
            continue;
        const vuz::core::rect<int> button(m_btnX - BUTTON_HALF_WIDTH, m_btnY[i] + shift - BUTTON_ABOVE_LABEL,
                                          m_btnX + BUTTON_HALF_WIDTH, m_btnY[i] + shift + BUTTON_BELOW_LABEL);
        carried = any ? Spanning(carried, button) : button;
        any = true;
    }
    m_panelRect = any ? OnScreen(Grown(carried, DIALOG_PANEL_MARGIN)) : vuz::core::rect<int>(0, 0, 0, 0);
    return shift;
}

void tqDialogBox::LayOutTitlePanel(int titleX, int titleY, int titleAlign)
{
    m_titlePanelRect = vuz::core::rect<int>(0, 0, 0, 0);
    int width = 0;
    int height = 0;
    Font* label = LabelFont();
    if (!label || m_title.empty() || !label->GetLinesWidthHeight(m_title.c_str(), width, height) || width <= 0)
        return;
    const int left = titleAlign == Font::ALIGN_LEFT ? titleX : titleX - width / 2;
    m_titlePanelRect =
        OnScreen(Grown(vuz::core::rect<int>(left, titleY, left + width, titleY + height), DIALOG_PANEL_MARGIN));
}

// The message's rows, measured as Draw lays them out. One too long to end
// above the buttons starts higher, but not over the title's panel; one that
// still reaches them moves them down below it.
int tqDialogBox::LayOutMessage()
{
    m_messageRect = vuz::core::rect<int>(0, 0, 0, 0);
    Font* font = FontManager::GetSingleton()->GetFont(FontManager::FONT_MENU);
    if (!font || m_text.empty())
        return 0;
    font->SetScale(1.0f);
    const int wrap = MessageWrapWidth();
    int widest = 0;
    int tall = 0;
    for (const std::wstring& paragraph : Paragraphs(m_text.c_str(), font->GetNewLineChar())) {
        widest = std::max(widest, font->GetPageWidth(paragraph.c_str(), wrap));
        int height = 0;
        const int rows = font->GetLinesCountInWidth(paragraph.c_str(), wrap, height, -1);
        tall += height + rows * font->GetLineGap();
    }
    int firstButtonTop = -1;
    for (int i = 0; i < m_btnNum && i < MAX_BUTTONS && firstButtonTop < 0; ++i)
        if (m_btnLabel[i])
            firstButtonTop = m_btnY[i] - BUTTON_ABOVE_LABEL;
    int top = MESSAGE_Y;
    int shift = 0;
    if (firstButtonTop >= 0) {
        const int highest = m_titlePanelRect.getHeight() > 0
                                ? m_titlePanelRect.LowerRightCorner.Y + DIALOG_PANEL_MARGIN
                                : DIALOG_PANEL_MARGIN + DIALOG_PANEL_RIM + MESSAGE_BUTTON_GAP;
        top = std::max(std::min(MESSAGE_Y, firstButtonTop - MESSAGE_BUTTON_GAP - tall), std::min(highest, MESSAGE_Y));
        shift = std::max(0, top + tall + MESSAGE_BUTTON_GAP - firstButtonTop);
    }
    if (widest > 0)
        m_messageRect = vuz::core::rect<int>(SCREEN_WIDTH / 2 - widest / 2, top, SCREEN_WIDTH / 2 - widest / 2 + widest,
                                             top + tall);
    return shift;
}

void tqDialogBox::DrawPanel(const vuz::core::rect<int>& r)
{
    Graphics* graphics = Root::GetSingleton()->m_graphics;
    if (!graphics || r.getWidth() <= 0 || r.getHeight() <= 0)
        return;
    graphics->Fill2DRect(r, vuz::video::SColor(DIALOG_PANEL_RIM_COLOR), 0.0f, false);
    const vuz::core::rect<int> inside(r.UpperLeftCorner.X + DIALOG_PANEL_RIM, r.UpperLeftCorner.Y + DIALOG_PANEL_RIM,
                                      r.LowerRightCorner.X - DIALOG_PANEL_RIM, r.LowerRightCorner.Y - DIALOG_PANEL_RIM);
    graphics->Fill2DRect(inside, vuz::video::SColor(DIALOG_PANEL_COLOR), 0.0f, false);
}

void tqDialogBox::Draw()
{
    if (!m_show)
        return;
    TakeCurrentMenuSprite();
    GFX_StartUIRender();
    if (g_gsMainMenu)
        g_gsMainMenu->DrawBackGround(true);

    int titleX = 0;
    int titleY = 0;
    Font::FontAlign titleAlign = Font::ALIGN_CENTER;
    if (g_gsMainMenu) {
        titleX = TITLE_X_MAIN_MENU;
        titleY = TITLE_Y_IN_MENUS;
        titleAlign = Font::ALIGN_LEFT;
    }
    if (g_gsIGMMenu) {
        titleX = SCREEN_WIDTH / 2;
        titleY = TITLE_Y_IN_MENUS;
    }
    const int shift = LayOutPanels(titleX, titleY, titleAlign);
    DrawPanel(m_titlePanelRect);
    DrawPanel(m_panelRect);

    if (Font* font = LabelFont()) {
        font->SetFontColor(TITLE_COLOR);
        font->DrawText(m_title.c_str(), titleX, titleY, titleAlign, -1, nullptr, COLOR_INDEX_COUNT);
        font->SetFontColor(RESTING_COLOR);
    }

    // The message starts at its place, or higher when it is long (LayOutPanels).
    if (Font* font = FontManager::GetSingleton()->GetFont(FontManager::FONT_MENU)) {
        font->SetScale(1.0f);
        font->SetFontColor(MESSAGE_COLOR);
        const int width = MessageWrapWidth();
        int y = m_messageRect.getHeight() > 0 ? m_messageRect.UpperLeftCorner.Y : MESSAGE_Y;
        for (const std::wstring& paragraph : Paragraphs(m_text.c_str(), font->GetNewLineChar())) {
            int unused = 0;
            font->DrawPage(paragraph.c_str(), SCREEN_WIDTH / 2, y, Font::ALIGN_CENTER, width, 0, unused);
            // Each row moves the page on by its height and the line gap.
            int height = 0;
            const int rows = font->GetLinesCountInWidth(paragraph.c_str(), width, height, -1);
            y += height + rows * font->GetLineGap();
        }
    }

    DrawButtons(shift);
    GFX_EndUIRender();
}
