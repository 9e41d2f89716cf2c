#pragma once

#include "states/menu/MSDialogConfirm.h"

// The main page's question before a new game erases the saved progress; a
// yes goes on to the difficulty page.
class MSDialogCleanGameData : public MSDialogConfirm
{
public:
    static const char* m_szClassName;

    const char* GetClassName() const override { return m_szClassName; }
    ~MSDialogCleanGameData() override {}
    void DoAction(int result, int flags) override;
};
