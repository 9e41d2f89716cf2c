#pragma once

#include "states/menu/MSDialogConfirm.h"

// The pause page's question before the level is left for the main menu.
class MSDialogConfirmReturnMainMenu : public MSDialogConfirm
{
public:
    static const char* m_szClassName;

    const char* GetClassName() const override { return m_szClassName; }
    ~MSDialogConfirmReturnMainMenu() override {}
    void DoAction(int result, int flags) override;
};
