#pragma once

#include "nodes/BCLevelSceneNode.h"
#include "states/GSIGMMenu.h"
#include "states/GSLevel.h"
#include "states/tqDialogBox.h"

// The pause menu's quit question over the demo level: the level's background
// node loads the generated background and draws it in a world pass the way
// the level does, then the dialog draws in its own screen pass, its texts in
// the generated fonts of the game's language. A finger rests on the dialog's
// second button, which shows its selected picture.
class DialogOverLevel
{
public:
    static constexpr const char* BACKGROUND_FILE = "data/level/demo/background.bin";

    DialogOverLevel();
    ~DialogOverLevel();

    // False, with a message, when the background or the dialog cannot be set up.
    bool SetUp();
    // One frame of the scene, between the driver's begin and end.
    void Draw();

    DialogOverLevel(const DialogOverLevel&) = delete;
    DialogOverLevel& operator=(const DialogOverLevel&) = delete;

private:
    void RestFingerOnButton(int button);

    GSLevel m_level;
    // The dialog sits over the pause menu, whose presence centres its title.
    GSIGMMenu m_pauseMenu;
    tqDialogBox m_dialog;
    BCLevelSceneNode* m_background;
};
