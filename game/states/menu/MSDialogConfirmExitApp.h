#pragma once

#include "states/menu/MSDialogConfirm.h"

// The question before the application closes; no page asks it.
class MSDialogConfirmExitApp : public MSDialogConfirm
{
public:
    static const char* m_szClassName;

    const char* GetClassName() const override { return m_szClassName; }
    ~MSDialogConfirmExitApp() override {}
    void DoAction(int result, int flags) override;
};
