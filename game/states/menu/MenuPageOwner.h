#pragma once

#include "common/text/Font.h"

class AnimObject2D;
class BackButton;
class CMenuStateMachine;
class ScrollBar;

// What the option pages ask of the menu they run in, the main menu or the
// pause menu: its page machine, and the drawing around a page.
class MenuPageOwner
{
public:
    // The pause menu's machine while it exists, else the main menu's; null
    // outside both.
    static CMenuStateMachine* Machine();
    static bool InPauseMenu();
    static bool InMainMenu();
    // Whether the game state now running is the main menu or the pause menu.
    static bool IsMenuCurrent();
    static bool IsPauseMenuCurrent();
    // Centred over the level, from the left over the main menu's backdrop.
    static Font::FontAlign TitleAlign();
    // The highlight beside the rows: the owner's first item sprite, its
    // second while a chosen row slides out.
    static AnimObject2D* ItemSprite(bool actionPending);

    // The level first in the pause menu, then a UI pass with the owner's
    // backdrop, left open for the page.
    static void BeginDraw();
    // The back button, then the sliders there are, and the UI pass closed.
    static void EndDraw(BackButton* back, ScrollBar* barA = nullptr, ScrollBar* barB = nullptr);
};
