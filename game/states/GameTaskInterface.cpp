#include "states/GameTaskInterface.h"

#include "common/input/Keyboard.h"
#include "common/input/Mouse.h"
#include "common/runtime/Root.h"

bool GameTaskInterface::TakeFinishingPress()
{
    Root* root = Root::GetSingleton();
    Keyboard* keyboard = root->GetKeyBoard();
    const Mouse* mouse = root->GetMouse();
    const bool pressed =
        (keyboard && keyboard->WasKeyPressed(GAME_KEY_JUMP)) || (mouse && mouse->IsButtonDown(Mouse::TOUCH_BUTTON));
    if (pressed && keyboard)
        keyboard->ClearAllKeys();
    return pressed;
}
