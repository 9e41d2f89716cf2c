#pragma once

#include "video/ITexture.h"

namespace vuz {
namespace video {

// Sends the filters and wraps the texture marked as changed to the texture
// bound on the active unit, then clears its change marks.
void sendChangedTextureParameters(ITexture& texture);

} // namespace video
} // namespace vuz
