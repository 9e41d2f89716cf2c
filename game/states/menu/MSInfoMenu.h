#pragma once

#include "states/menu/CMenuState.h"

class BackButton;

// The information page, for now its title over the menu's backdrop and the
// top-right figure; the back button leaves it.
class MSInfoMenu : public CMenuState
{
public:
    static const char* m_szClassName;

    MSInfoMenu();

    const char* GetClassName() const override { return m_szClassName; }
    ~MSInfoMenu() override;
    void Enter(bool back) override;
    void Exit() override {}
    // A release in the back button's corner leaves the page.
    void Update() override;
    void Draw(const CMenuStateMachine* machine) const override;

    // Owned.
    BackButton* m_pBackButton;
};
