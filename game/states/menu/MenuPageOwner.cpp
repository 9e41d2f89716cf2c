/*
 * Lets an option page work the same in either menu by looking at the two global menu pointers on
 * each call. The pause menu wins where both exist. BeginDraw and EndDraw enclose a page's own
 * drawing and must be called as a pair.
 */
#include "states/menu/MenuPageOwner.h"

#include "common/runtime/Root.h"
#include "states/BackButton.h"
#include "states/GSIGMMenu.h"
#include "states/GSMainMenu.h"
#include "states/GSManager.h"
#include "states/GameState.h"
#include "states/menu/ScrollBar.h"

namespace {

// Gives -1 when there is no manager or no running state.
int CurrentStateId()
{
    GSManager* states = GSManager::Instance();
    const GameState* state = states ? states->GetCurrentState() : nullptr;
    return state ? static_cast<int>(state->GetStateId()) : -1;
}

} // namespace

CMenuStateMachine* MenuPageOwner::Machine()
{
    if (g_gsIGMMenu)
        return g_gsIGMMenu;
    return g_gsMainMenu;
}

// This tells that the pause menu exists, not that it is the running state; IsPauseMenuCurrent asks
// for that.
bool MenuPageOwner::InPauseMenu() { return g_gsIGMMenu != nullptr; }

bool MenuPageOwner::InMainMenu() { return g_gsMainMenu != nullptr; }

bool MenuPageOwner::IsMenuCurrent()
{
    const int id = CurrentStateId();
    return id == GSManager::GS_MAIN_MENU || id == GSManager::GS_IGM_MENU;
}

bool MenuPageOwner::IsPauseMenuCurrent() { return CurrentStateId() == GSManager::GS_IGM_MENU; }

Font::FontAlign MenuPageOwner::TitleAlign() { return InPauseMenu() ? Font::ALIGN_CENTER : Font::ALIGN_LEFT; }

AnimObject2D* MenuPageOwner::ItemSprite(bool actionPending)
{
    if (g_gsIGMMenu)
        return actionPending ? g_gsIGMMenu->m_pItemSpriteB : g_gsIGMMenu->m_pItemSpriteA;
    if (g_gsMainMenu)
        return actionPending ? g_gsMainMenu->m_pHighlightChoosing : g_gsMainMenu->m_pHighlight;
    return nullptr;
}

void MenuPageOwner::BeginDraw()
{
    if (g_gsIGMMenu) {
        g_gsIGMMenu->DrawLevelDimmed();
        // No GFX_StartUIRender on this path, though EndDraw closes a pass here too:
        // DrawLevelDimmed has to leave one open.
        return;
    }
    GFX_StartUIRender();
    if (g_gsMainMenu)
        g_gsMainMenu->DrawBackGround(true);
}

void MenuPageOwner::EndDraw(BackButton* back, ScrollBar* barA, ScrollBar* barB)
{
    if (back)
        back->Draw(false);
    // Null sliders are skipped, so a page may pass none, one or two.
    for (ScrollBar* bar : {barA, barB})
        if (bar)
            bar->Draw();
    GFX_EndUIRender();
}
