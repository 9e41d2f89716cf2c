#pragma once

#include "states/menu/CMenuState.h"

// A controls page that no page opens: any new touch, or the whip or back
// key, leaves it.
class MSControlsMenu : public CMenuState
{
public:
    static const char* m_szClassName;

    MSControlsMenu();

    const char* GetClassName() const override { return m_szClassName; }
    ~MSControlsMenu() override;
    void Enter(bool back) override;
    void Exit() override {}
    void Update() override;
    void Draw(const CMenuStateMachine* machine) const override;
    void OnBack() override;
};
