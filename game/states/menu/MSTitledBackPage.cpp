/*
 * Gives simple pages their shared frame: Enter fetches the title and makes the back button, Update
 * handles its taps, and Draw paints the backdrop, title and button, with DrawFigures as the
 * derived page's own part.
 */
#include "states/menu/MSTitledBackPage.h"

#include "common/base/SafeDelete.h"
#include "common/runtime/Root.h"
#include "common/text/Font.h"
#include "common/text/FontManager.h"
#include "common/text/LangMgr.h"
#include "states/BackButton.h"
#include "states/GSIGMMenu.h"
#include "states/GSMainMenu.h"
#include "states/menu/MenuLayout.h"

MSTitledBackPage::MSTitledBackPage(int titleText) : m_pBackButton(nullptr), m_titleText(titleText) {}

MSTitledBackPage::~MSTitledBackPage()
{
    SAFE_DELETE(m_pBackButton);
}

void MSTitledBackPage::Enter(bool)
{
    m_pTitle = LangMgr::GetString(LangMgr::TEXT_MENU, m_titleText);
    // Exit does nothing, so the button outlives a visit and is used again on the next one.
    if (!m_pBackButton) {
        m_pBackButton = new BackButton();
        m_pBackButton->Initialize();
    }
}

void MSTitledBackPage::Update()
{
    CMenuState::Update();
    if (!m_pBackButton)
        return;
    m_pBackButton->Update();
    if (!m_bActionPending)
        m_pBackButton->ClickIfTapped(Root::GetSingleton()->GetMouse());
}

void MSTitledBackPage::Draw(const CMenuStateMachine*) const
{
    if (g_gsIGMMenu) {
        g_gsIGMMenu->DrawLevelDimmed();
    } else if (g_gsMainMenu) {
        // Only this branch opens the UI pass itself, yet both reach GFX_EndUIRender, so
        // DrawLevelDimmed has to leave a pass open.
        GFX_StartUIRender();
        g_gsMainMenu->DrawBackGround(true);
        DrawFigures();
    } else {
        return;
    }
    DrawMenuTitle(FontManager::GetSingleton()->GetFont(FontManager::FONT_MENU), MM_OPTION_TITLE_X, MM_OPTION_TITLE_Y,
                  Font::ALIGN_CENTER);
    if (m_pBackButton)
        m_pBackButton->Draw(false);
    GFX_EndUIRender();
}
