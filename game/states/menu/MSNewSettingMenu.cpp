#include "states/menu/MSNewSettingMenu.h"

#include "common/base/SafeDelete.h"
#include "common/input/Mouse.h"
#include "common/runtime/Root.h"
#include "common/text/Font.h"
#include "common/text/FontManager.h"
#include "common/text/LangMgr.h"
#include "states/BackButton.h"
#include "states/GSMainMenu.h"
#include "states/menu/MenuLayout.h"

const char* MSNewSettingMenu::m_szClassName = "MSNewSettingMenu";

namespace {
const int TITLE_TEXT = 71;
// The back button's corner on the logic screen, edges included.
const int BACK_RIGHT = 70;
const int BACK_TOP = 250;
const int BACK_BOTTOM = 319;
} // namespace

MSNewSettingMenu::MSNewSettingMenu() : m_pBackButton(nullptr) {}

MSNewSettingMenu::~MSNewSettingMenu() { SAFE_DELETE(m_pBackButton); }

void MSNewSettingMenu::Enter(bool)
{
    m_pTitle = LangMgr::GetString(LangMgr::TEXT_MENU, TITLE_TEXT);
    if (!m_pBackButton) {
        m_pBackButton = new BackButton();
        m_pBackButton->Initialize();
    }
}

void MSNewSettingMenu::Update()
{
    CMenuState::Update();
    if (!m_pBackButton)
        return;
    m_pBackButton->Update();
    const Mouse* mouse = Root::GetSingleton()->GetMouse();
    if (m_bActionPending || !mouse || !mouse->WasButtonReleased(0))
        return;
    if (mouse->m_cursorX >= 0 && mouse->m_cursorX <= BACK_RIGHT && mouse->m_cursorY >= BACK_TOP &&
        mouse->m_cursorY <= BACK_BOTTOM)
        m_pBackButton->OnClick();
}

void MSNewSettingMenu::Draw(const CMenuStateMachine*) const
{
    if (!g_gsMainMenu)
        return;
    GFX_StartUIRender();
    g_gsMainMenu->DrawBackGround(true);
    DrawMenuTitle(FontManager::GetSingleton()->GetFont(FontManager::FONT_MENU), MM_OPTION_TITLE_X, MM_OPTION_TITLE_Y,
                  Font::ALIGN_CENTER);
    if (m_pBackButton)
        m_pBackButton->Draw(false);
    GFX_EndUIRender();
}
