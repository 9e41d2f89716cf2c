#include "states/menu/MSNewSettingMenu.h"

const char* MSNewSettingMenu::m_szClassName = "MSNewSettingMenu";

namespace {
const int TITLE_TEXT = 71;
} // namespace

MSNewSettingMenu::MSNewSettingMenu() : MSTitledBackPage(TITLE_TEXT) {}
