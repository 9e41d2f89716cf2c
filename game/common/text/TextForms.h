#pragma once

#include "core/SColor.h"
#include "core/position2d.h"
#include "core/rect.h"
#include "core/vector3d.h"
#include "core/vuzString.h"

// The text forms of rectangles, points, vectors and colours that trigger
// files and the level editor use. Readers preset their result and keep the
// presets from the first field the text does not match; a null text is the
// empty text. Numbers are read and written the same in every locale.

// Scans the low byte of each character of text with the format: %d, %u and
// %f (each skipping blanks first, %*d and the like read without storing),
// %% and literal characters, blanks in the format matching any run of blanks.
// Numbers beyond their type saturate. Always 0, so callers preset what they
// scan into; the length is not consulted (the text ends at its terminator).
int simple_wscanf(const wchar_t* text, int len, const wchar_t* format, ...);

// "left,top,right,bottom".
vuz::core::rect<vuz::s32> stringToRect(const wchar_t* text);
vuz::core::stringw rectToString(const vuz::core::rect<vuz::s32>& r);
// "x,y".
vuz::core::position2d<vuz::s32> stringToPoint2D(const wchar_t* text);
vuz::core::stringw point2DToString(const vuz::core::position2d<vuz::s32>& p);
// "x,y,z", written with three decimals whatever the precision asked.
vuz::core::vector3df stringToVector3D(const wchar_t* text);
vuz::core::stringw vector3DToString(const vuz::core::vector3df& v, vuz::u16 precision = 3);
// "alpha,blue,green,red", each the low byte of its field; a missing red is 255.
vuz::video::SColor stringToColor(const wchar_t* text);
vuz::core::stringw colorToString(const vuz::video::SColor& c);
// 0 when the text holds no number.
float stringToFloat(const wchar_t* text);
int stringToInt(const wchar_t* text);
