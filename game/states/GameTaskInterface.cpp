#include "states/GameTaskInterface.h"

#include "common/input/Keyboard.h"
#include "common/input/Mouse.h"
#include "common/runtime/Root.h"

namespace {
// The finger that ended a task, until it is lifted.
bool s_fingerHeld = false;
} // namespace

bool GameTaskInterface::TakeFinishingPress()
{
    Root* root = Root::GetSingleton();
    Keyboard* keyboard = root->GetKeyBoard();
    Mouse* mouse = root->GetMouse();
    const bool jumped = keyboard && keyboard->WasKeyPressed(GAME_KEY_JUMP);
    const bool touched = mouse && mouse->IsButtonDown(Mouse::TOUCH_BUTTON);
    if (!jumped && !touched)
        return false;
    if (keyboard)
        keyboard->ClearAllKeys();
    if (touched) {
        mouse->ClearAllButtons();
        s_fingerHeld = true;
    }
    return true;
}

// The game takes taps on their lift: a finger that ended a notice would
// otherwise tap whatever lies under it once lifted (a difficulty, a page
// whose exit saves again and brings the notice back).
void GameTaskInterface::KeepHeldFingerFromGame()
{
    if (!s_fingerHeld)
        return;
    Mouse* mouse = Root::GetSingleton()->GetMouse();
    const bool lifted = !mouse || !mouse->IsButtonDown(Mouse::TOUCH_BUTTON);
    if (mouse)
        mouse->ClearAllButtons();
    if (lifted)
        s_fingerHeld = false;
}

void GameTaskInterface::ForgetHeldFinger()
{
    s_fingerHeld = false;
}
