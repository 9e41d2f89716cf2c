#pragma once

#include "states/Button.h"

class AnimObject2D;
class Mouse;

// The back arrow in the bottom-left corner of the menus: a click leaves the
// current menu page.
class BackButton : public Button
{
public:
    static constexpr const char* MENU_SPRITE_FILE = "data/2d/menu_resource.bsprite";
    static constexpr int FRAME_RELEASED = 0;
    static constexpr int FRAME_PRESSED = 1;

    BackButton();
    ~BackButton() override;

    void Initialize() override;
    void Release() override;
    // After a click, asks every menu there is to leave its current page, on
    // each call until the page is left and the button deleted with it.
    void Update() override;
    void Draw(bool ownPass) override;
    // Ignored while a menu slider is dragged.
    void OnClick() override;

    // Whether a finger leaving the logic screen there taps the button: the
    // pages' own corner, a row shorter than where it shows pressed.
    static bool IsInTapCorner(int x, int y);
    // Clicks the button when the first finger was released in its corner.
    void ClickIfTapped(const Mouse* mouse);

    // Owned.
    AnimObject2D* m_pMenuSprite;
    bool m_clicked;

    BackButton(const BackButton&) = delete;
    BackButton& operator=(const BackButton&) = delete;
};
