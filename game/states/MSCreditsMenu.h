#pragma once

#include "common/input/FreshTap.h"
#include "states/menu/CMenuState.h"

class BackButton;
class CMenuStateMachine;

// The scrolling credits: the credits lines of the menu strings moving up a
// text column, as a page of the main menu (or the pause menu) with the back
// button, and the trophy page of the credits' first full run with saved
// progress. The level's HUD shows the text alone at the end of the game.
class MSCreditsMenu : public CMenuState
{
public:
    static const char* m_szClassName;
    // The credits' lines in the menu strings; the version follows FIRST + 2.
    static constexpr int FIRST_LINE = 284;
    static constexpr int LAST_LINE = 522;
    static constexpr int VERSION_LINE = 286;
    static constexpr const wchar_t* VERSION = L"1.0.3";
    // Where the first line starts and ends: this far above the bottom, and
    // below the top.
    static constexpr int EDGE = 54;
    // Pixels per second on the menus' page.
    static constexpr float PAGE_SPEED = 150.0f;
    // The trophy of watching the credits to the end.
    static constexpr int CREDITS_ACHIEVEMENT = 19;
    // The trophy page's OK button takes a tap only after this many frames.
    static constexpr int OK_BUTTON_FRAMES = 100;

    MSCreditsMenu();

    const char* GetClassName() const override { return m_szClassName; }
    ~MSCreditsMenu() override;
    void DoAction(int, int) override {}
    // Scrolls from the bottom at the page's speed, in the column of the
    // owner's menu; without an owner the program stops.
    void Enter(bool back) override;
    void Exit() override;
    void Update() override;
    // The text alone when there is no machine. Once the last line has
    // scrolled past its place the credits have ended: they start again from
    // the bottom, and a first end with a saved game grants their trophy and
    // shows its page. The end is seen by the next update.
    void Draw(const CMenuStateMachine* machine) const override;
    void OnBack() override;

    // Moves the text up by the last frame's interval at the scroll speed.
    void UpdateTextPos();
    // A frame of the trophy page: its sound, its OK button, its clock.
    void UpdateShowTrophy();
    // The trophy page, built up over its first 100 frames.
    void DrawTrophyGot(const CMenuStateMachine* machine) const;

    // The main menu or the pause menu; null for the HUD's page.
    const CMenuStateMachine* m_pCurrentMenuStateMachine;
    // Design pixels: the text column's centre and the first line's top.
    // Drawing moves the text back to the bottom at the end.
    float m_textPosX;
    mutable float m_textPosY;
    // Pixels per second.
    float m_scrollSpeed;
    // Raised at the first end of the credits; stays raised.
    mutable bool m_bCreditsEnd;
    // The trophy page is up: no text is drawn.
    mutable bool m_bShowTrophy;
    mutable int m_trophyFrame;
    // Only a press begun after the trophy page showed takes it away.
    FreshTap m_trophyTap;
    // Owned; made on entry, gone on exit.
    BackButton* m_pBackButton;

private:
    // The walk over the lines: draws them unless the trophy page is up, and
    // ends the credits when the last line has passed.
    void DrawLines() const;
    void EndCredits() const;
};
