#pragma once

// Sprite files that several bungee tests write.

namespace test {

const char* const BUNGEE_HERO_SPRITE = "data/2d/lv_bungee/qel_fly.bsprite";

} // namespace test
