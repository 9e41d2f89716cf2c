#pragma once

#include "core/vuzTypes.h"

namespace vuz {
namespace video {
class IVideoDriver;
} // namespace video
} // namespace vuz

// Material types of the game's renderers: the numbers a GL driver hands out
// after its 27 built-in ones. The game uses them as constants.
enum E_GAME_MATERIAL_TYPE : vuz::s32 {
    // Nearly every game quad: sprites, UI, text layers, backgrounds.
    GMT_VERTEX_ALPHA_TRANS = 27,
    // Glyphs of fonts with a second image.
    GMT_FONT = 28,
    GMT_SHOOT = 29,
    GMT_SUNLIGHT = 30,
};

// Registers the game's material renderers with a GL driver (types 10 to 12);
// other drivers get none. False for a missing driver, and for one that
// reports a GL type without being a GL driver.
bool InitVideoDriver(vuz::video::IVideoDriver* driver);
