#pragma once

#include "states/menu/CMenuState.h"

// The pause page: resume, restart the level, settings, and back to the
// main menu; restart and return ask first.
class MSIGMMenu : public CMenuState
{
public:
    static const char* m_szClassName;

    // Item ids.
    enum
    {
        ITEM_RESUME = 0,
        ITEM_RESTART = 1,
        ITEM_SETTINGS = 2,
        ITEM_MAIN_MENU = 3,
        ITEM_COUNT = 4,
    };
    // Menu texts.
    static constexpr int TITLE_TEXT = 99;
    static constexpr int RESUME_TEXT = 101;
    static constexpr int RESTART_TEXT = 102;
    static constexpr int SETTINGS_TEXT = 71;
    static constexpr int MAIN_MENU_TEXT = 52;
    static constexpr int CONFIRM_TITLE_TEXT = 92;
    static constexpr int RESTART_QUESTION_TEXT = 104;
    static constexpr int RETURN_QUESTION_TEXT = 105;

    MSIGMMenu();

    const char* GetClassName() const override { return m_szClassName; }
    ~MSIGMMenu() override;
    void DoAction(int id, int flags) override;
    // Texts are fetched on every entry, so a language changed on the
    // settings page shows at once.
    void Enter(bool back) override;
    void Exit() override;
    // The level, dimmed, with the title and rows over it.
    void Draw(const CMenuStateMachine* machine) const override;
    void OnBack() override;

private:
    void Resume();
};
