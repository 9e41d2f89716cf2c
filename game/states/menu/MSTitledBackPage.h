#pragma once

#include "states/menu/CMenuState.h"

class BackButton;

// A page of only its title and the back button: over the main menu's
// backdrop, or over the dimmed level inside the pause menu.
class MSTitledBackPage : public CMenuState
{
public:
    explicit MSTitledBackPage(int titleText);
    ~MSTitledBackPage() override;

    void Enter(bool back) override;
    void Exit() override {}
    // A release in the back button's corner leaves the page, unless a row
    // is sliding out.
    void Update() override;
    void Draw(const CMenuStateMachine* machine) const override;

    // Owned.
    BackButton* m_pBackButton;

protected:
    // Over the main menu's backdrop, under the title.
    virtual void DrawFigures() const {}

private:
    const int m_titleText;
};
