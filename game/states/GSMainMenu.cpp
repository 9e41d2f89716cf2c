#include "states/GSMainMenu.h"

#include "common/base/SafeDelete.h"
#include "ai/framework/LuaTuning.h"
#include "common/draw2d/AnimObject2D.h"
#include "states/menu/MenuLayout.h"

GSMainMenu* g_gsMainMenu = nullptr;

namespace {
bool g_menuLayoutLoaded = false;
const int BACKGROUND_FRAME = 1;
const int HINT_OVERLAY_FRAME = 18;
} // namespace

GSMainMenu::GSMainMenu()
    : GameState(GSManager::GS_MAIN_MENU), m_pBackground(nullptr), m_pHintIconA(nullptr), m_pBottomLeftFigure(nullptr)
{
    g_gsMainMenu = this;
}

GSMainMenu::~GSMainMenu()
{
    Exit();
    g_gsMainMenu = nullptr;
}

void GSMainMenu::Exit()
{
    SAFE_DELETE(m_pBackground);
    SAFE_DELETE(m_pHintIconA);
    SAFE_DELETE(m_pBottomLeftFigure);
    ClearAllState();
}

void GSMainMenu::Update() { UpdateCurrentMenuState(); }

void GSMainMenu::Draw() const { DrawCurrentMenuState(); }

void GSMainMenu::DrawBackGround(bool withHint)
{
    if (m_pBackground)
        m_pBackground->PaintFrame(BACKGROUND_FRAME, 0.0f, 0.0f, 0);
    if (withHint && m_pHintIconA)
        m_pHintIconA->PaintFrame(HINT_OVERLAY_FRAME, 0.0f, 0.0f, 0);
    if (m_pBottomLeftFigure)
        m_pBottomLeftFigure->Draw();
}

void GSMainMenu::RefreshLua() { ReadClassTuning(g_menuLayoutLoaded, ReadMenuLayout); }
