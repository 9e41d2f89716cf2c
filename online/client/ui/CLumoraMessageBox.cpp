/*
 * Keeps a notice's title and text and paints them over the dimmed screen in one of two layouts.
 * SetButtonType sets m_question and m_rect together, and painting takes the frame and the text's
 * limits from them. SetText returns to the plain layout, so a question needs SetButtonType called
 * after it. The confirm menu is built apart from the box, and the screen has to show it.
 */
#include "client/ui/CLumoraMessageBox.h"

#include "client/app/LumoraStateHandler.h"
#include "client/graphics/CLumoraASprite.h"
#include "client/graphics/CLumoraFont.h"
#include "client/graphics/CLumoraGraphics.h"
#include "client/ui/LumoraMenu.h"
#include "client/ui/LumoraMenuItem.h"
#include "client/ui/ScreenArt.h"

#include <cstring>

namespace {
const int PLAIN_FRAME = 20;
const int QUESTION_FRAME = 132;
const int BOX_TITLE_FONT = 1;
const int BOX_TEXT_FONT = 3;
// Pixels: the title's place in the box, the text's margin in all.
const int BOX_TITLE_X = 40;
const int BOX_TITLE_Y = 14;
const int TEXT_MARGIN = 32;
const int PLAIN_TEXT_Y = 90;
const int QUESTION_TEXT_Y = 75;
// The text keeps this far from the title, the box's bottom edge and the
// question's buttons.
const int TEXT_GAP = 2;
const int BOTTOM_MARGIN = 6;

struct ConfirmButton
{
    int id;
    short x, y, width, height;
    int frame;
    int pressedFrame;
};
// Slot 0 is no, slot 1 is yes. PaintTexts takes slot 0's y as the limit for the question's text,
// so both buttons should keep the same y.
const ConfirmButton CONFIRM_BUTTONS[] = {
    {CLumoraMessageBox::ID_NO, 141, 182, 63, 45, 135, 136},
    {CLumoraMessageBox::ID_YES, 276, 182, 63, 45, 133, 134},
};

// Copies before freeing, so the new text may be the owned string itself, as in SetText(GetText()).
void replaceText(char*& owned, const char* text)
{
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    delete[] owned;
    owned = copy;
}

void paintFrame(LumoraStateHandler* handler, int frame)
{
    if (CLumoraASprite* sprite = handler->GetASprite(MENU_SPRITE))
        sprite->PaintFrame(handler->GetGraphics(), frame, 0, 0, 0);
}
} // namespace

CLumoraMessageBox::CLumoraMessageBox(const char* title, const char* text)
    : m_text(nullptr), m_title(nullptr), m_question(false), m_rect(lumora::_TouchRect::Of(100, 86, 280, 148))
{
    // A null title or text leaves its member null, which PaintTexts skips.
    SetTitle(title);
    SetText(text);
}

CLumoraMessageBox::~CLumoraMessageBox()
{
    delete[] m_text;
    delete[] m_title;
}

void CLumoraMessageBox::SetTitle(const char* title)
{
    if (title)
        replaceText(m_title, title);
}

void CLumoraMessageBox::SetText(const char* text)
{
    if (text)
        replaceText(m_text, text);
    SetButtonType(0);
}

void CLumoraMessageBox::SetButtonType(int type)
{
    m_question = type != 0;
    m_rect = m_question ? lumora::_TouchRect::Of(99, 75, 280, 165) : lumora::_TouchRect::Of(99, 85, 280, 150);
}

LumoraMenu* CLumoraMessageBox::GenerateConfirmMenu(lumora::KorvoObserver* observer)
{
    LumoraMenu* menu = new LumoraMenu(0, 0);
    for (int slot = 0; slot < 2; ++slot) {
        const ConfirmButton& button = CONFIRM_BUTTONS[slot];
        menu->AddMenuItem(observer, button.id, nullptr, lumora::_TouchRect::Of(button.x, button.y, button.width, button.height));
        // Relies on the new menu numbering its items in the order they were added, so that slot
        // matches the button's row.
        menu->GetItem(slot)->SetPic(MENU_SPRITE, button.frame, 0, 0);
        menu->GetItem(slot)->SetSelPic(MENU_SPRITE, button.pressedFrame, 0, 0);
    }
    return menu;
}

void CLumoraMessageBox::Repaint(LumoraStateHandler* handler)
{
    if (!handler || !handler->GetGraphics())
        return;
    PaintBox(handler);
    PaintTexts(handler);
}

void CLumoraMessageBox::PaintBox(LumoraStateHandler* handler)
{
    lumora::CLumoraGraphics* g = handler->GetGraphics();
    // What is queued so far is drawn first, so the box covers it.
    g->EndDraw2D();
    // This pass is left open, because PaintTexts draws the title and text into it after the frame.
    g->BeginDraw2D(320, 480);
    // Blending is on for the dimming layer only; the box's own frame is painted with it off.
    g->EnableTextureBlend(true);
    g->SetARGBColor(DIM_COLOUR);
    paintFrame(handler, DIM_FRAME);
    g->EnableTextureBlend(false);
    paintFrame(handler, m_question ? QUESTION_FRAME : PLAIN_FRAME);
}

void CLumoraMessageBox::PaintTexts(LumoraStateHandler* handler)
{
    lumora::CLumoraGraphics* g = handler->GetGraphics();
    CLumoraFont* titleFont = handler->GetFont(BOX_TITLE_FONT);
    CLumoraFont* textFont = handler->GetFont(BOX_TEXT_FONT);
    if (m_title && titleFont)
        titleFont->DrawString(g, m_title, m_rect.x + BOX_TITLE_X, m_rect.y + BOX_TITLE_Y, ANCHOR_TOP_LEFT);
    if (m_text && textFont) {
        const int y = m_rect.y + (m_question ? QUESTION_TEXT_Y : PLAIN_TEXT_Y);
        // The text starts below the title: in the plain box at y 85, a title font 20 high gives 85
        // + 14 + 20 + 2 = 121. Without a title font its height counts as 0.
        const int top = m_rect.y + BOX_TITLE_Y + (titleFont ? titleFont->GetFontHeight() : 0) + TEXT_GAP;
        // A question's text ends above the buttons, at 182 - 2 = 180; a plain one may run to 85 +
        // 150 - 6 = 229, near the box's bottom edge.
        const int bottom = m_question ? CONFIRM_BUTTONS[0].y - TEXT_GAP : m_rect.y + m_rect.height - BOTTOM_MARGIN;
        textFont->DrawPageBetween(g, m_text, TEXT_CENTRE_X, y, ANCHOR_CENTRE, m_rect.width - TEXT_MARGIN, top, bottom);
    }
}
