#pragma once

// Sprite files that several thorn tests write.

namespace test {

const char* const BEE_SPRITE = "data/2d/lv_thron/bee.bsprite";
const char* const BLOOD_SPRITE = "data/2d/lv_thron/blood.bsprite";

} // namespace test
