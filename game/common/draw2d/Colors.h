#pragma once

#include "core/vuzTypes.h"

// Colour words, alpha first, that the drawing code shares.
const vuz::u32 OPAQUE_WHITE = 0xFFFFFFFFu;
