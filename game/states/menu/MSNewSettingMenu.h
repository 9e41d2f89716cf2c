#pragma once

#include "states/menu/MSTitledBackPage.h"

// The settings page, for now its title over the menu's backdrop or the
// dimmed level; the back button leaves it.
class MSNewSettingMenu : public MSTitledBackPage
{
public:
    static const char* m_szClassName;

    MSNewSettingMenu();

    const char* GetClassName() const override { return m_szClassName; }
};
