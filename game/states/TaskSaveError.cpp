#include "states/TaskSaveError.h"

#include "common/input/Keyboard.h"
#include "common/input/Mouse.h"
#include "common/runtime/Root.h"

TaskSaveError::TaskSaveError(const char* text) : GameTaskInterface(TASK_SAVE_ERROR), m_text(text ? text : "") {}

bool TaskSaveError::DoWork()
{
    Root* root = Root::GetSingleton();
    Keyboard* keyboard = root->GetKeyBoard();
    Mouse* mouse = root->GetMouse();
    const bool answered = (keyboard && keyboard->WasKeyPressed(GAME_KEY_JUMP)) || (mouse && mouse->IsButtonDown(0));
    if (!answered)
        return false;
    // The answering press must not reach the game as well.
    if (keyboard)
        keyboard->ClearAllKeys();
    return true;
}
