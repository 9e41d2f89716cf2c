#pragma once

#include "states/menu/MSDialogConfirm.h"

// The pause page's question before the level starts again.
class MSDialogConfirmRestartLevel : public MSDialogConfirm
{
public:
    static const char* m_szClassName;

    const char* GetClassName() const override { return m_szClassName; }
    ~MSDialogConfirmRestartLevel() override {}
    void DoAction(int result, int flags) override;
};
