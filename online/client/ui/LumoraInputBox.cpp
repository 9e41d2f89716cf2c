/*
 * Turns touch events into typed text and paints the keys that take them. Each page is a string of
 * characters with row marks, from which RectsOf builds one rectangle per key; KeyAt and
 * showTextBox walk the string the same way, so the count of keys passed is the index into the
 * rectangles. An event goes to the character keys first and to the special keys when none of those
 * is hit. A touch marks its key as pressed, a release acts, and painting shows the mark the last
 * event left.
 */
#include "client/ui/LumoraInputBox.h"

#include "client/app/CLumora.h"
#include "client/app/LumoraStateHandler.h"
#include "client/graphics/CLumoraASprite.h"
#include "client/graphics/CLumoraFont.h"
#include "client/ui/ScreenArt.h"

#include "services/korvo/KorvoObserver.h"

const char LumoraInputBox::MAIL_DOMAIN[] = "@example.org";

namespace {
static_assert(sizeof LumoraInputBox::MAIL_DOMAIN - 1 == 12, "the mail domain has 12 characters");

// A '|' starts a new row and the digit after it gives the indent in steps of ROW_INDENT; neither
// is a key. The lower and upper strings of a language need the same rows and key counts, as they
// share one set of rectangles.
const char AZERTY_LOWER[] = "azertyuiop|0qsdfghjklm|4wxcvbn";
const char AZERTY_UPPER[] = "AZERTYUIOP|0QSDFGHJKLM|4WXCVBN";
const char QWERTZ_LOWER[] = "qwertzuiop|1asdfghjkl|3yxcvbnm";
const char QWERTZ_UPPER[] = "QWERTZUIOP|1ASDFGHJKL|3YXCVBNM";
const char QWERTY_LOWER[] = "qwertyuiop|1asdfghjkl|3zxcvbnm";
const char QWERTY_UPPER[] = "QWERTYUIOP|1ASDFGHJKL|3ZXCVBNM";
const char SYMBOLS[] = "1234567890|0!@$%^&*()_|3.,?:;+-";
const int LANGUAGE_GERMAN = 2;
const int LANGUAGE_FRENCH = 3;

// Pixels.
const int KEY_LEFT = 3;
const int KEY_WIDTH = 44;
const int KEY_HEIGHT = 36;
const int KEY_STEP = 48;
const int ROW_STEP = 40;
const int ROW_INDENT = 24;

const int KEY_FONT = 0;
const int LABEL_FONT = 1;
const int KEY_FRAME = 300;
const int KEY_PRESSED_FRAME = 301;

bool isTouch(int type) { return type == lumora::_event::TYPE_PRESS || type == lumora::_event::TYPE_HELD; }

void paint(LumoraStateHandler* handler, int frame, lumora::_TouchRect rect)
{
    if (CLumoraASprite* sprite = handler->GetASprite(MENU_SPRITE))
        sprite->PaintFrame(handler->GetGraphics(), frame, rect.x, rect.y, 0);
}

void label(LumoraStateHandler* handler, int font, const char* text, int x, int y)
{
    if (CLumoraFont* f = handler->GetFont(font))
        f->DrawString(handler->GetGraphics(), text, x, y, ANCHOR_BOTTOM_CENTRE);
}
} // namespace

// The language is read once here, so a box keeps its letters if the language changes later. The
// special keys have fixed places while the character rows start at y0: the third row lies at y0 +
// 80, level with shift and backspace at 242 when y0 is 162.
LumoraInputBox::LumoraInputBox(int, int y0, lumora::KorvoObserver* observer)
    : m_pageKeys(nullptr), m_lower(QWERTY_LOWER), m_upper(QWERTY_UPPER), m_symbols(SYMBOLS), m_pageRects(nullptr),
      m_backspace(lumora::_TouchRect::Of(422, 242, 68, 36)), m_space(lumora::_TouchRect::Of(105, 282, 270, 36)), m_shift(lumora::_TouchRect::Of(3, 242, 68, 36)),
      m_pageSwitch(lumora::_TouchRect::Of(3, 282, 92, 36)), m_done(lumora::_TouchRect::Of(386, 282, 92, 36)), m_pressedKind(PRESSED_NONE),
      m_pressedKey(-1), m_lettersShown(true), m_lowerCase(true), m_observer(observer)
{
    const int language = g_pLumoraInstance ? g_pLumoraInstance->GetLanguageIndex() : 0;
    if (language == LANGUAGE_FRENCH) {
        m_lower = AZERTY_LOWER;
        m_upper = AZERTY_UPPER;
    } else if (language == LANGUAGE_GERMAN) {
        m_lower = QWERTZ_LOWER;
        m_upper = QWERTZ_UPPER;
    }
    m_letterRects = RectsOf(m_lower, y0);
    m_symbolRects = RectsOf(m_symbols, y0);
    // Has to follow the choice of strings, because it copies their pointers; until it runs
    // m_pageRects is null.
    ShowLetters();
}

std::vector<lumora::_TouchRect> LumoraInputBox::RectsOf(const char* keys, int y0)
{
    std::vector<lumora::_TouchRect> rects;
    int x = KEY_LEFT;
    int y = y0;
    for (const char* p = keys; *p; ++p) {
        if (*p == '|' && p[1]) {
            ++p;
            // The second row of the QWERTY letters has the digit 1, so 'a' lies at x 27 and y0 +
            // 40, and 's' one KEY_STEP further at 75.
            x = (*p - '0') * ROW_INDENT + KEY_LEFT;
            y += ROW_STEP;
            continue;
        }
        rects.push_back(lumora::_TouchRect::Of(x, y, KEY_WIDTH, KEY_HEIGHT));
        x += KEY_STEP;
    }
    return rects;
}

void LumoraInputBox::ShowLetters()
{
    m_lettersShown = true;
    m_pageKeys = m_lowerCase ? m_lower : m_upper;
    m_pageRects = &m_letterRects;
}

// Row marks do not raise the index: 'a' stands at offset 12 of the QWERTY string but is key 10.
int LumoraInputBox::KeyAt(lumora::_TouchPoint point, char& key) const
{
    int index = 0;
    for (const char* p = m_pageKeys; *p; ++p) {
        if (*p == '|' && p[1]) {
            ++p;
            continue;
        }
        if ((*m_pageRects)[static_cast<size_t>(index)].Contain(point)) {
            key = *p;
            return index;
        }
        ++index;
    }
    return -1;
}

// Returns one of the Result values. The pressed mark is cleared first, so it lasts from one event
// to the next. A release acts on the key under the finger at that moment, wherever the press
// began.
int LumoraInputBox::updateInputBox(lumora::_event event)
{
    m_pressedKind = PRESSED_NONE;
    m_pressedKey = -1;
    const lumora::_TouchPoint point{event.x, event.y};
    char key = 0;
    const int index = KeyAt(point, key);
    if (index < 0)
        return HandleSpecialKey(event.type, point);
    if (isTouch(event.type)) {
        m_pressedKind = PRESSED_KEY;
        m_pressedKey = index;
        return RESULT_TAKEN;
    }
    if (event.type != lumora::_event::TYPE_RELEASE)
        return RESULT_NOT_TAKEN;
    // One tap adds 12 characters here but is still reported as a single RESULT_APPENDED, so an
    // owner that limits the length has to measure the text itself.
    if (key == '^' && !m_lettersShown)
        m_text += MAIL_DOMAIN;
    else
        m_text += key;
    return RESULT_APPENDED;
}

int LumoraInputBox::HandleSpecialKey(int type, lumora::_TouchPoint point)
{
    int kind = PRESSED_NONE;
    if (m_backspace.Contain(point))
        kind = PRESSED_BACKSPACE;
    else if (m_space.Contain(point))
        kind = PRESSED_SPACE;
    else if (m_done.Contain(point))
        kind = PRESSED_DONE;
    // Shift is no key on the symbol page: its touch falls through.
    else if (m_lettersShown && m_shift.Contain(point))
        kind = PRESSED_SHIFT;
    else if (m_pageSwitch.Contain(point))
        kind = PRESSED_PAGE;
    if (kind == PRESSED_NONE)
        return RESULT_NOT_TAKEN;
    if (isTouch(type)) {
        m_pressedKind = kind;
        return RESULT_TAKEN;
    }
    return type == lumora::_event::TYPE_RELEASE ? ReleaseSpecialKey(kind) : RESULT_NOT_TAKEN;
}

int LumoraInputBox::ReleaseSpecialKey(int kind)
{
    switch (kind) {
    case PRESSED_BACKSPACE:
        // The check is needed because pop_back on an empty string is undefined; an empty text
        // still gives RESULT_REMOVED.
        if (!m_text.empty())
            m_text.pop_back();
        return RESULT_REMOVED;
    case PRESSED_SPACE:
        m_text += ' ';
        return RESULT_APPENDED;
    case PRESSED_DONE:
        if (!m_observer)
            return RESULT_NOT_TAKEN;
        // Nothing of the box is read after this call, so the observer may change its text or page.
        m_observer->OnMenuItemClicked(1);
        return RESULT_TAKEN;
    case PRESSED_SHIFT:
        m_lowerCase = !m_lowerCase;
        ShowLetters();
        return RESULT_TAKEN;
    // PRESSED_PAGE arrives here. The case is left alone, so the letters come back as they were.
    default:
        if (m_lettersShown) {
            m_lettersShown = false;
            m_pageKeys = m_symbols;
            m_pageRects = &m_symbolRects;
        } else {
            ShowLetters();
        }
        return RESULT_TAKEN;
    }
}

void LumoraInputBox::showTextBox(LumoraStateHandler* handler)
{
    if (!handler)
        return;
    int index = 0;
    for (const char* p = m_pageKeys; *p; ++p) {
        if (*p == '|' && p[1]) {
            ++p;
            continue;
        }
        const lumora::_TouchRect rect = (*m_pageRects)[static_cast<size_t>(index)];
        const bool pressed = m_pressedKind == PRESSED_KEY && m_pressedKey == index;
        paint(handler, pressed ? KEY_PRESSED_FRAME : KEY_FRAME, rect);
        const char character[2] = {*p, '\0'};
        label(handler, KEY_FONT, character, rect.x + 22, rect.y + 32);
        ++index;
    }
    PaintSpecialKeys(handler);
}

void LumoraInputBox::PaintSpecialKeys(LumoraStateHandler* handler)
{
    // Both frames are passed for each key because the pressed one has no fixed place beside the
    // normal one: 302 before 303 for backspace, 305 after 304 for space.
    const auto frame = [this](int kind, int normal, int pressed) { return m_pressedKind == kind ? pressed : normal; };
    paint(handler, frame(PRESSED_BACKSPACE, 303, 302), m_backspace);
    paint(handler, frame(PRESSED_SPACE, 304, 305), m_space);
    int shiftFrame = 307;
    if (m_lettersShown)
        shiftFrame = m_lowerCase ? frame(PRESSED_SHIFT, 309, 307) : frame(PRESSED_SHIFT, 308, 306);
    paint(handler, shiftFrame, m_shift);
    paint(handler, frame(PRESSED_PAGE, 313, 312), m_pageSwitch);
    label(handler, LABEL_FONT, m_lettersShown ? ".?123" : "ABC", m_pageSwitch.x + 46, m_pageSwitch.y + 26);
    paint(handler, frame(PRESSED_DONE, 315, 314), m_done);
}
