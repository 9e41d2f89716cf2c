#pragma once

// Sprite files that several lab tests write.

namespace test {

const char* const COCK_SPRITE = "data/2d/lv05/cock.bsprite";

} // namespace test
