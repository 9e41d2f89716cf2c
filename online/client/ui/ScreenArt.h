#pragma once

// What the screens and boxes paint with: the handler's sprites, the dimming
// laid over what lies behind a box, the menu sprite's frames that several
// screens paint, and the anchors pictures and texts are placed by.

// The handler's sprites (LumoraStateHandler::GetASprite).
const int MENU_SPRITE = 0;
const int FLAG_SPRITE = 1;

// This frame of the menu sprite in this colour dims the screen behind a box.
const int DIM_FRAME = 0;
const unsigned DIM_COLOUR = 0x80000000u;

// Frames of the menu sprite.
const int FRAME_BACKGROUND = 0;
const int FRAME_THUMB = 98;
// The waiting ring: LOADING_FRAMES frames from FRAME_LOADING on.
const int FRAME_LOADING = 232;
const int LOADING_FRAMES = 8;
const int FRAME_TROPHY_MARK = 268;

// Anchors, made of the bits 1 horizontal centre, 2 vertical centre, 4 left,
// 8 right, 16 top and 32 bottom.
const int ANCHOR_MIDDLE = 2;
const int ANCHOR_CENTRE = 3;
const int ANCHOR_LEFT_MIDDLE = 6;
const int ANCHOR_RIGHT_MIDDLE = 10;
const int ANCHOR_TOP_CENTRE = 17;
const int ANCHOR_TOP_LEFT = 20;
const int ANCHOR_TOP_RIGHT = 24;
const int ANCHOR_BOTTOM_CENTRE = 33;
const int ANCHOR_BOTTOM_LEFT = 36;
const int ANCHOR_BOTTOM_RIGHT = 40;
