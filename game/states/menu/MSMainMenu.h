#pragma once

#include "states/menu/CMenuState.h"

// Set by the level-selection page's hidden tap sequence: every level is
// open, and the main page offers to continue even without a saved game.
extern bool g_bUnlockAllLevel;
// Raised by nothing; cleared whenever the main page shows.
extern bool g_bInOnlineGame;

// The main menu's first page: continue, new game and settings, with the
// information and online buttons.
class MSMainMenu : public CMenuState
{
public:
    static const char* m_szClassName;
    static constexpr int ITEM_MAX = 3;
    // Item ids.
    static constexpr int ITEM_CONTINUE = 0;
    static constexpr int ITEM_NEW_GAME = 1;
    static constexpr int ITEM_SETTINGS = 2;

    MSMainMenu();

    const char* GetClassName() const override { return m_szClassName; }
    ~MSMainMenu() override;
    void DoAction(int id, int flags) override;
    void Enter(bool back) override;
    void Exit() override {}
    void Update() override;
    void Draw(const CMenuStateMachine* machine) const override;
    // The main page has no way back.
    void OnBack() override {}

    // The buttons' touch zones on the logic screen, edges included.
    static bool IsOnInfoButton(int x, int y);
    static bool IsOnOnlineButton(int x, int y);

private:
    void FillItems();
};
