#pragma once

// The client's modal notice: a title and a wrapped text in a framed box over
// the dimmed screen, plain or as a question under which the screen shows the
// confirm menu. The box takes no touches and reports nothing itself.

#include "client/input/_TouchRect.h"

class LumoraMenu;
class LumoraStateHandler;

namespace lumora {
class KorvoObserver;
} // namespace lumora

class CLumoraMessageBox
{
public:
    // Ids of the confirm menu's buttons.
    static constexpr int ID_YES = 1792;
    static constexpr int ID_NO = 1793;
    // The screen's horizontal centre, where every line of the text is centred.
    static constexpr int TEXT_CENTRE_X = 240;

    CLumoraMessageBox(const char* title, const char* text);
    virtual ~CLumoraMessageBox();

    // Null keeps the title.
    void SetTitle(const char* title);
    // Null keeps the text; either way the box is plain again.
    void SetText(const char* text);
    // Non-zero: the question layout; 0: plain.
    void SetButtonType(int type);
    bool IsQuestion() const { return m_question; }
    const char* GetTitle() const { return m_title; }
    const char* GetText() const { return m_text; }
    lumora::_TouchRect GetRect() const { return m_rect; }
    bool IsOn(lumora::_TouchPoint point) const { return m_rect.Contain(point); }
    // A new menu (the caller's) of the no and yes buttons reporting to observer.
    static LumoraMenu* GenerateConfirmMenu(lumora::KorvoObserver* observer);
    void Repaint(LumoraStateHandler* handler);

    CLumoraMessageBox(const CLumoraMessageBox&) = delete;
    CLumoraMessageBox& operator=(const CLumoraMessageBox&) = delete;

private:
    void PaintBox(LumoraStateHandler* handler);
    void PaintTexts(LumoraStateHandler* handler);

    char* m_text;
    char* m_title;
    bool m_question;
    lumora::_TouchRect m_rect;
};
