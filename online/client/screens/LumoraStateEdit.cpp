/*
 * Edits one line of text on a full-screen page with an on-screen keyboard, working on a private
 * copy so that the caller's buffer changes only on OK. Each event goes to the input box first; an
 * accepted change is copied from the box into m_text, and an event the box does not take goes to
 * the two buttons. Painting reads m_text, not the box, so the two must be kept equal after every
 * change. A frame counter, restarted by each accepted character, times both the caret's blinking
 * and the hiding of the last masked character.
 */
#include "client/screens/LumoraStateEdit.h"

#include "client/app/LumoraStateHandler.h"
#include "client/graphics/CLumoraASprite.h"
#include "client/graphics/CLumoraFont.h"
#include "client/ui/LumoraInputBox.h"
#include "client/ui/LumoraMenu.h"
#include "client/ui/LumoraMenuItem.h"
#include "client/ui/ScreenArt.h"

#include <cstring>

namespace {

// Background, text field and title bar, each painted at (0, 0).
const int PAGE_FRAMES[] = {0, 299, 294};
// The buttons above the keyboard: back and OK, normal and pressed.
const int EDIT_BACK_X = 12;
const int OK_X = 406;
const int EDIT_BUTTONS_Y = 90;
// These two frames are only measured, to size the touch areas; the frames painted are the four
// below.
const int BACK_SIZE_FRAME = 8;
const int OK_SIZE_FRAME = 10;
const int EDIT_BACK_FRAME = 295;
const int EDIT_BACK_PRESSED_FRAME = 296;
const int OK_FRAME = 297;
const int OK_PRESSED_FRAME = 298;

const int TITLE_FONT = 6;
const int TITLE_X = 110;
const int TITLE_Y = 70;
const int TEXT_FONT = 4;
const int TEXT_X = 115;
const int TEXT_Y = 113;
// Left and top.
const int TEXT_ANCHOR = 20;
const int TEXT_WIDTH = 240;
const int TEXT_WIDTH_WITH_CARET = 245;
const char CARET[] = "-";

// A null text gives an empty string, so the result can be used without a check; the caller owns it
// and frees it with delete[].
char* copyOrEmpty(const char* text)
{
    const char* source = text ? text : "";
    char* copy = new char[std::strlen(source) + 1];
    std::strcpy(copy, source);
    return copy;
}

void addButton(LumoraMenu* menu, LumoraState* observer, int id, int x, int sizeFrame, int frame, int pressedFrame,
               CLumoraASprite* sprite)
{
    lumora::_TouchRect rect;
    // Without a sprite there is nothing to measure, and the touch area has no size.
    rect.Set(static_cast<short>(x), static_cast<short>(EDIT_BUTTONS_Y),
             static_cast<short>(sprite ? sprite->GetFrameWidth(sizeFrame) : 0),
             static_cast<short>(sprite ? sprite->GetFrameHeight(sizeFrame) : 0));
    menu->AddMenuItem(observer, id, nullptr, rect);
    LumoraMenuItem* item = menu->GetItemById(id);
    // Painted at the button's corner.
    item->SetPic(MENU_SPRITE, frame, x, EDIT_BUTTONS_Y);
    item->SetSelPic(MENU_SPRITE, pressedFrame, x, EDIT_BUTTONS_Y);
}

} // namespace

LumoraStateEdit::LumoraStateEdit(LumoraStateHandler* handler, const char* title, char* destination, bool masked,
                                 unsigned limit, bool)
    : LumoraState(handler, true), m_inputBox(new LumoraInputBox(0, KEYBOARD_Y, this)), m_text(new char[limit + 1]),
      m_title(copyOrEmpty(title)), m_destination(destination), m_limit(limit), m_masked(masked)
{
    // The zero fill also ends the text: strncpy writes no terminator when the source has limit
    // characters or more.
    std::memset(m_text, 0, limit + 1);
    // A caller's text over the limit is cut rather than overrun.
    if (destination)
        std::strncpy(m_text, destination, limit);
    m_inputBox->setInputBoxString(m_text);
    // The buttons sit above the keyboard instead of at the bottom.
    m_menu->RemoveAll();
    CLumoraASprite* sprite = handler ? handler->GetASprite(MENU_SPRITE) : nullptr;
    addButton(m_menu, this, ID_BACK, EDIT_BACK_X, BACK_SIZE_FRAME, EDIT_BACK_FRAME, EDIT_BACK_PRESSED_FRAME, sprite);
    addButton(m_menu, this, ID_GO, OK_X, OK_SIZE_FRAME, OK_FRAME, OK_PRESSED_FRAME, sprite);
}

LumoraStateEdit::~LumoraStateEdit()
{
    // The destination buffer is the caller's and is not freed here.
    delete m_inputBox;
    delete[] m_text;
    delete[] m_title;
}

void LumoraStateEdit::OnMenuItemClicked(int itemId)
{
    if (itemId == ID_GO) {
        // The destination needs room for limit + 1 characters. The copy is made before the pop,
        // and back leaves without it.
        if (m_destination)
            std::strcpy(m_destination, m_text);
        m_handler->PopLumoraState(true);
    } else if (itemId == ID_BACK) {
        m_handler->PopLumoraState(true);
    }
}

void LumoraStateEdit::HandleEvent(lumora::_event event)
{
    switch (m_inputBox->updateInputBox(event)) {
    case LumoraInputBox::RESULT_APPENDED:
        if (std::strlen(m_inputBox->getInputBoxString()) > m_limit) {
            // The keystroke is undone.
            m_inputBox->setInputBoxString(m_text);
        } else {
            // This fits because the length was just checked against m_limit.
            std::strcpy(m_text, m_inputBox->getInputBoxString());
            m_frameCount = 0;
        }
        break;
    case LumoraInputBox::RESULT_REMOVED:
        // The frame counter is not restarted, so a deletion begins no new showing of the last
        // character.
        std::strcpy(m_text, m_inputBox->getInputBoxString());
        break;
    case LumoraInputBox::RESULT_NOT_TAKEN:
        m_menu->HandleEvent(event);
        break;
    default:
        break;
    }
}

void LumoraStateEdit::UpdateAnimation()
{
    ++m_frameCount;
    m_menu->Update();
}

void LumoraStateEdit::ShownText(char* out, unsigned room, bool& caret) const
{
    if (room == 0)
        return;
    std::strncpy(out, m_text, room - 1);
    out[room - 1] = '\0';
    const std::size_t length = std::strlen(out);
    // With masking on, "abcd" reads "***d" just after a keystroke and "****" once
    // MASK_DELAY_FRAMES have passed.
    if (m_masked && length > 0) {
        // The last character stays readable for a while after each keystroke.
        const std::size_t starred = m_frameCount < MASK_DELAY_FRAMES ? length - 1 : length;
        std::memset(out, '*', starred);
    }
    // The caret is on for the first half period after a keystroke, then off for the next.
    caret = (m_frameCount / CARET_HALF_PERIOD) % 2 == 0;
    if (caret && std::strlen(out) + std::strlen(CARET) < room)
        std::strcat(out, CARET);
}

void LumoraStateEdit::Paint()
{
    m_handler->ClearScreen();
    lumora::CLumoraGraphics* g = m_handler->GetGraphics();
    if (CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE)) {
        for (int frame : PAGE_FRAMES)
            sprite->PaintFrame(g, frame, 0, 0, 0);
    }
    if (CLumoraFont* font = m_handler->GetFont(TITLE_FONT))
        font->DrawString(g, m_title, TITLE_X, TITLE_Y, TEXT_ANCHOR);
    if (CLumoraFont* font = m_handler->GetFont(TEXT_FONT)) {
        // sizeof CARET counts the dash and the terminator: a limit of 8 gives 10, enough for 8
        // characters, caret and end.
        const unsigned room = m_limit + sizeof CARET;
        char* shown = new char[room];
        bool caret = false;
        ShownText(shown, room, caret);
        font->DrawStringEx(g, shown, TEXT_X, TEXT_Y, TEXT_ANCHOR, caret ? TEXT_WIDTH_WITH_CARET : TEXT_WIDTH);
        delete[] shown;
    }
    m_inputBox->showTextBox(m_handler);
    m_menu->Repaint(m_handler);
}
