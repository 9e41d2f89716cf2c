#pragma once

class CMenuStateMachine;

// The scrolling credits: the credits lines of the menu strings moving up a
// text column. The level's HUD shows them at the end of the game; the menu
// page around them (background, back button, trophy page) comes with the
// menus.
class MSCreditsMenu
{
public:
    // The credits' lines in the menu strings; the version follows FIRST + 2.
    static const int FIRST_LINE = 284;
    static const int LAST_LINE = 522;
    static const int VERSION_LINE = 286;
    static constexpr const wchar_t* VERSION = L"1.0.3";
    // Where the first line starts and ends: this far above the bottom, and
    // below the top.
    static const int EDGE = 54;

    MSCreditsMenu();
    virtual ~MSCreditsMenu() {}

    // Moves the text up by the last frame's interval at the scroll speed.
    void UpdateTextPos();
    // The text alone when there is no machine. Once the last line has
    // scrolled past its place the credits have ended: they start again from
    // the bottom, and a first end with a saved game grants their trophy.
    void Draw(const CMenuStateMachine* machine);

    // Design pixels: the text column's centre and the first line's top.
    float m_textPosX;
    float m_textPosY;
    // Pixels per second.
    float m_scrollSpeed;
    // Raised at the first end of the credits; stays raised.
    bool m_bCreditsEnd;
    // The trophy page of the credits is up: no text is drawn.
    bool m_bShowTrophy;
    int m_trophyFrame;
};
