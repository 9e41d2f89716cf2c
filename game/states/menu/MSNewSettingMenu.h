#pragma once

#include "states/menu/CMenuState.h"

class BackButton;

// The settings page, for now its title over the menu's backdrop; the back
// button leaves it.
class MSNewSettingMenu : public CMenuState
{
public:
    static const char* m_szClassName;

    MSNewSettingMenu();

    const char* GetClassName() const override { return m_szClassName; }
    ~MSNewSettingMenu() override;
    void Enter(bool back) override;
    void Exit() override {}
    // A release in the back button's corner leaves the page.
    void Update() override;
    void Draw(const CMenuStateMachine* machine) const override;

    // Owned.
    BackButton* m_pBackButton;
};
