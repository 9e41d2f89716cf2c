#pragma once

// A button of the client's screens: a touch area, a normal and a pressed
// picture (frames of UI sprites) and an optional title. Its click goes to
// its observer, always a screen.

#include "client/input/_TouchRect.h"

class LumoraStateHandler;

namespace lumora {
class KorvoObserver;
} // namespace lumora

class LumoraMenuItem
{
public:
    // One picture: a frame of a UI sprite painted at a screen position.
    struct ButtonPic
    {
        int sprite = -1;
        int frame = -1;
        int x = 0;
        int y = 0;

        bool CanShow() const { return sprite >= 0 && frame >= 0; }
    };

    static constexpr int DEFAULT_FONT = 2;
    // Centred both ways.
    static constexpr int DEFAULT_TITLE_ANCHOR = 3;

    // The title, when given, is copied.
    LumoraMenuItem(lumora::KorvoObserver* observer, int id, lumora::_TouchRect rect, const char* title);
    ~LumoraMenuItem();

    void OnClicked();
    lumora::_TouchRect GetRect() const { return m_rect; }
    void SetSelected(bool selected) { m_selected = selected; }
    bool IsSelected() const { return m_selected; }
    // Only a visible item can be enabled.
    void SetEnable(bool enabled);
    bool IsEnable() const { return m_enabled; }
    // Also enables or disables the item.
    void SetVisible(bool visible);
    bool IsVisible() const { return m_visible; }
    int GetId() const { return m_id; }
    const char* GetTitle() const { return m_title; }
    // Null keeps the title.
    void SetTitle(const char* title);
    // A negative font is ignored; a spacing of -1 keeps the font's own.
    void SetFont(int font, int lineSpacing);
    // A narrower font the title is drawn in, whole, when a word of it is
    // wider than the title's width in its own font (a word is never cut in
    // two where a narrower font keeps it whole); -1 for none.
    void SetNarrowFont(int font) { m_narrowFont = font; }
    // The font the title is drawn in.
    int TitleFont(LumoraStateHandler* handler) const;
    // A width of 0 or less keeps the width.
    void SetTitlePos(int x, int y, int anchor, int width);
    // The width the title is broken into lines for.
    int GetTitleWidth() const { return m_titleWidth; }
    void SetPic(int sprite, int frame, int x, int y);
    void SetSelPic(int sprite, int frame, int x, int y);
    // Takes x, y and height; the width stays.
    void SetRect(lumora::_TouchRect rect);
    void Repaint(LumoraStateHandler* handler);

    LumoraMenuItem(const LumoraMenuItem&) = delete;
    LumoraMenuItem& operator=(const LumoraMenuItem&) = delete;

private:
    static void SetPicture(ButtonPic*& picture, int sprite, int frame, int x, int y);
    void PaintPicture(LumoraStateHandler* handler);
    void PaintTitle(LumoraStateHandler* handler);

    lumora::_TouchRect m_rect;
    lumora::KorvoObserver* m_observer;
    char* m_title;
    int m_titleX;
    int m_titleY;
    int m_titleAnchor;
    int m_titleWidth;
    bool m_selected;
    bool m_enabled;
    bool m_visible;
    int m_id;
    int m_font;
    int m_narrowFont;
    int m_lineSpacing;
    ButtonPic* m_pic;
    ButtonPic* m_selPic;
};
