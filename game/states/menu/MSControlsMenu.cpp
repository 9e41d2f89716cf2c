/*
 * Shows a page with no items and no back button, and closes it on a new press of button 0 or of a
 * leave key. Update finds the press and calls OnBack, which plays two sounds and pops the page
 * from the current menu machine.
 */
#include "states/menu/MSControlsMenu.h"

#include "common/input/Keyboard.h"
#include "common/input/Mouse.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"
#include "states/CMenuStateMachine.h"
#include "states/menu/MenuPageOwner.h"

const char* MSControlsMenu::m_szClassName = "MSControlsMenu";

namespace {
// The whip key and the device's back key.
const int LEAVE_KEYS = GAME_KEY_WHIP | 0x200;
} // namespace

MSControlsMenu::MSControlsMenu() {}

MSControlsMenu::~MSControlsMenu() {}

void MSControlsMenu::Enter(bool) { m_nSelected = -1; }

void MSControlsMenu::Update()
{
    Root* root = Root::GetSingleton();
    const Mouse* mouse = root->GetMouse();
    const Keyboard* keys = root->GetKeyBoard();
    // Either device may be null and then simply counts as not pressed.
    if ((mouse && mouse->WasButtonPressed(0)) || (keys && keys->WasKeyPressed(LEAVE_KEYS)))
        OnBack();
}

void MSControlsMenu::Draw(const CMenuStateMachine*) const
{
    MenuPageOwner::BeginDraw();
    MenuPageOwner::EndDraw(nullptr);
}

void MSControlsMenu::OnBack()
{
    CSoundManager* sound = CSoundManager::GetSingleton();
    sound->PlaySound("SFX/BROWSE", 0, true);
    sound->PlaySound("SFX/WORMHOP2", 0, true);
    if (CMenuStateMachine* machine = MenuPageOwner::Machine())
        machine->PopState();
}
