#pragma once

#include "states/menu/MSTitledBackPage.h"

// The information page, for now its title over the menu's backdrop and the
// top-right figure; the back button leaves it.
class MSInfoMenu : public MSTitledBackPage
{
public:
    static const char* m_szClassName;

    MSInfoMenu();

    const char* GetClassName() const override { return m_szClassName; }

protected:
    void DrawFigures() const override;
};
