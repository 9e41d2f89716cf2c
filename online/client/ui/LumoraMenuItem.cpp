/*
 * Keeps a button's touch area, title and pictures, paints them and passes its click on to an
 * observer. The title's place is relative to the touch area while the pictures have screen
 * positions of their own, so moving the area moves the title but not the pictures. The item owns
 * its copy of the title and its two pictures, but not the observer. Fonts and sprites are fetched
 * from the handler at each repaint, and a missing one leaves its part unpainted.
 */
#include "client/ui/LumoraMenuItem.h"

#include "client/app/LumoraStateHandler.h"
#include "client/graphics/CLumoraASprite.h"
#include "client/graphics/CLumoraFont.h"

#include "services/korvo/KorvoObserver.h"

#include <cstring>
#include <string>

namespace {
char* copyOf(const char* text)
{
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    return copy;
}

// Whether each word of the text stays on one line at that width.
bool WordsFit(CLumoraFont* font, const char* text, int width)
{
    std::string word;
    for (const char* c = text;; ++c) {
        if (*c == ' ' || *c == '\n' || *c == '\0') {
            // Runs of spaces give empty words, which are skipped. The title may still wrap between
            // words; the test fails for a word that needs more than one line by itself.
            if (!word.empty() && font->InitPage(word.c_str(), width) > 1)
                return false;
            word.clear();
            if (*c == '\0')
                return true;
        } else {
            word += *c;
        }
    }
}
} // namespace

// For an area of 100 by 40 the title is placed at 50, 20 from its corner and broken at a width of
// 102. These values are worked out once, and SetRect does not renew them.
LumoraMenuItem::LumoraMenuItem(lumora::KorvoObserver* observer, int id, lumora::_TouchRect rect, const char* title)
    : m_rect(rect), m_observer(observer), m_title(title ? copyOf(title) : nullptr), m_titleX(rect.width / 2),
      m_titleY(rect.height / 2), m_titleAnchor(DEFAULT_TITLE_ANCHOR), m_titleWidth(rect.width + 2),
      m_selected(false), m_enabled(true), m_visible(true), m_id(id), m_font(DEFAULT_FONT), m_narrowFont(-1), m_lineSpacing(-1),
      m_pic(nullptr), m_selPic(nullptr)
{
}

LumoraMenuItem::~LumoraMenuItem()
{
    delete[] m_title;
    delete m_pic;
    delete m_selPic;
}

void LumoraMenuItem::OnClicked()
{
    if (m_observer)
        m_observer->OnMenuItemClicked(m_id);
}

void LumoraMenuItem::SetEnable(bool enabled)
{
    if (m_visible)
        m_enabled = enabled;
}

// Showing an item enables it even if it was disabled before, so a SetEnable(false) has to come
// after this call.
void LumoraMenuItem::SetVisible(bool visible)
{
    m_visible = visible;
    m_enabled = visible;
}

void LumoraMenuItem::SetTitle(const char* title)
{
    if (!title)
        return;
    // Copied before the old title is freed, since the text passed may be the one GetTitle
    // returned.
    char* copy = copyOf(title);
    delete[] m_title;
    m_title = copy;
}

void LumoraMenuItem::SetFont(int font, int lineSpacing)
{
    if (font < 0)
        return;
    m_font = font;
    m_lineSpacing = lineSpacing;
}

void LumoraMenuItem::SetTitlePos(int x, int y, int anchor, int width)
{
    m_titleX = x;
    m_titleY = y;
    m_titleAnchor = anchor;
    if (width > 0)
        m_titleWidth = width;
}

void LumoraMenuItem::SetPicture(ButtonPic*& picture, int sprite, int frame, int x, int y)
{
    if (!picture)
        picture = new ButtonPic();
    *picture = ButtonPic{sprite, frame, x, y};
}

void LumoraMenuItem::SetPic(int sprite, int frame, int x, int y) { SetPicture(m_pic, sprite, frame, x, y); }

void LumoraMenuItem::SetSelPic(int sprite, int frame, int x, int y) { SetPicture(m_selPic, sprite, frame, x, y); }

void LumoraMenuItem::SetRect(lumora::_TouchRect rect)
{
    m_rect.x = rect.x;
    m_rect.y = rect.y;
    m_rect.height = rect.height;
}

void LumoraMenuItem::Repaint(LumoraStateHandler* handler)
{
    if (!handler || !m_visible)
        return;
    PaintPicture(handler);
    PaintTitle(handler);
}

void LumoraMenuItem::PaintPicture(LumoraStateHandler* handler)
{
    const ButtonPic* picture = nullptr;
    // A selected item without a pressed picture that can be shown falls back on its normal one.
    if (m_selected && m_selPic && m_selPic->CanShow())
        picture = m_selPic;
    else if (m_pic && m_pic->CanShow())
        picture = m_pic;
    if (!picture)
        return;
    // A sprite the client lacks paints nothing.
    if (CLumoraASprite* sprite = handler->GetASprite(picture->sprite))
        sprite->PaintFrame(handler->GetGraphics(), picture->frame, picture->x, picture->y, 0);
}

int LumoraMenuItem::TitleFont(LumoraStateHandler* handler) const
{
    if (m_narrowFont < 0 || !m_title || !handler)
        return m_font;
    CLumoraFont* font = handler->GetFont(m_font);
    return font && !WordsFit(font, m_title, m_titleWidth) && handler->GetFont(m_narrowFont) ? m_narrowFont : m_font;
}

void LumoraMenuItem::PaintTitle(LumoraStateHandler* handler)
{
    CLumoraFont* font = handler->GetFont(TitleFont(handler));
    if (!m_title || !font)
        return;
    // The font comes from the handler and may draw other texts too, so its spacing is put back at
    // the end; a return in between would leave it changed.
    const int spacing = font->GetLineSpacing();
    if (m_lineSpacing >= 0)
        font->SetLineSpacing(m_lineSpacing);
    font->InitPage(m_title, m_titleWidth);
    font->DrawPage(handler->GetGraphics(), m_title, m_rect.x + m_titleX, m_rect.y + m_titleY, m_titleAnchor, 0);
    if (m_lineSpacing >= 0)
        font->SetLineSpacing(spacing);
}
