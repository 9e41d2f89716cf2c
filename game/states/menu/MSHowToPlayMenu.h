#pragma once

#include "states/menu/CMenuState.h"

class tqDialogBox;

// A how-to-play page that no page opens: four pages of a dialog box of its
// own, turned with left and right, wrapping round.
class MSHowToPlayMenu : public CMenuState
{
public:
    static const char* m_szClassName;
    static constexpr int PAGE_COUNT = 4;
    static constexpr int TITLE_TEXT = 69;
    // The game keys that leave the page.
    static constexpr int LEAVE_KEYS = 32 | 512;

    MSHowToPlayMenu();

    const char* GetClassName() const override { return m_szClassName; }
    ~MSHowToPlayMenu() override;
    // A dialog answer leaves the page.
    void DoAction(int id, int flags) override;
    // Shows the dialog on the current page; a dialog that cannot be set up
    // is the resource error.
    void Enter(bool back) override;
    void Exit() override;
    void Update() override;
    void Draw(const CMenuStateMachine* machine) const override;
    // Pops the page from the main menu's machine, or else the pause menu's.
    void OnBack() override;
    void OnMenuLeft() override;
    void OnMenuRight() override;

    // 0 to PAGE_COUNT - 1.
    int m_nPage;
    // Owned; made on first use.
    tqDialogBox* m_pDialog;

private:
    // The dialog with the current page's text.
    bool ShowPage();
};
