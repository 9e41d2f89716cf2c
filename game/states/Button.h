#pragma once

#include "core/vuzTypes.h"

// An on-screen button of the menus. Initialize once, then each frame Draw
// (inside the menu's own UI pass) and Update; OnClick when a tap is released
// on it.
class Button
{
public:
    Button() : m_posX(0), m_posY(0), m_initialized(false), m_drawEnabled(true), m_inputEnabled(true) {}
    virtual ~Button() {}

    virtual void Initialize() = 0;
    virtual void Release() = 0;
    virtual void Update() = 0;
    // With ownPass the button opens a UI pass of its own.
    virtual void Draw(bool ownPass) = 0;
    virtual void OnClick() = 0;

    // Where the button's frame is painted, in design coordinates.
    vuz::s32 m_posX;
    vuz::s32 m_posY;
    bool m_initialized;
    bool m_drawEnabled;
    bool m_inputEnabled;
};
