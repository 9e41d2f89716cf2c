#pragma once

#include "states/menu/CMenuState.h"

class AnimObject2D;
class BackButton;

// The language page: six flag buttons; a finger held on one switches the
// game's language at once. Leaving it saves the language.
class MSNewLanguageMenu : public CMenuState
{
public:
    static const char* m_szClassName;

    static constexpr int TITLE_TEXT = 12;
    // menu_resource: the six buttons, and the first language's pressed
    // button (each language's is two frames after the one before).
    static constexpr int GRID_FRAME = 26;
    static constexpr int FIRST_PRESSED_FRAME = 15;

    MSNewLanguageMenu();

    const char* GetClassName() const override { return m_szClassName; }
    ~MSNewLanguageMenu() override;
    void DoAction(int id, int flags) override;
    void Enter(bool back) override;
    void Exit() override;
    void Update() override;
    void Draw(const CMenuStateMachine* machine) const override;
    void OnBack() override;

    // Switches to the language when it differs, then enters the page again
    // so that its title shows in the language now in use.
    void ChangeLanguage(int id);
    // The current language's name (menu text).
    const wchar_t* UpdateLanguageText(int);

    // The language and its string table; a table that cannot be loaded
    // keeps the language in use and its table, and gives false.
    static bool SwitchLanguage(int id);
    // The language whose button holds the logic point; -1 for none.
    static int LanguageAt(int x, int y);

    CMenuStateMachine* m_pCurrentMenuStateMachine;
    // Owned.
    BackButton* m_pBackButton;
    AnimObject2D* m_pLanguageSprite;
    // The finger went down near the back button.
    bool m_bBackArmed;
};
