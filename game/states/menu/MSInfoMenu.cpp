#include "states/menu/MSInfoMenu.h"

#include "common/draw2d/AnimObject2D.h"
#include "states/GSMainMenu.h"

const char* MSInfoMenu::m_szClassName = "MSInfoMenu";

namespace {
const int TITLE_TEXT = 276;
} // namespace

MSInfoMenu::MSInfoMenu() : MSTitledBackPage(TITLE_TEXT) {}

void MSInfoMenu::DrawFigures() const
{
    if (g_gsMainMenu && g_gsMainMenu->m_pTopRightFigure)
        g_gsMainMenu->m_pTopRightFigure->Draw();
}
