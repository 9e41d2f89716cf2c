#pragma once

// The USB snake in tests: its sheet, its tuning, and a perch loaded as the
// level loads it.

#include "ai/elect/snake/CUsbSnake.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/LuaTuning.h"
#include "common/runtime/LuaScript.h"
#include "lua/LuaTinker.h"

#include "game/ai/elect/ElectTestSupport.h"

#include <memory>
#include <vector>

namespace test {

// The snake's box, 40 x 20 standing on its position, for the perch and the
// snake alike.
const vuz::core::rect<int> SNAKE_BOX(-20, -20, 20, 0);

// Three looping animations of frame 0.
inline contentgen::SpriteData snakeSprite(int anims = 3)
{
    return framesSprite("snake.bmp", 1, SNAKE_BOX, std::vector<std::vector<int>>(static_cast<size_t>(anims), {0, 0}));
}

const char* const SNAKE_SCRIPT = R"(
function maxhp_reduce_percent() return { easy = 1, normal = 1, hard = 1, original = 1 } end
function actor_maxhp() return { SPIDER = 100, VENOM = 1, USB_SNAKE_MAX_HP = 50 } end
function usbsnake_params() return { time_from_awake_to_fall = 2000 } end
)";

// A perch built from its record as the level builds it, its tuning read
// afresh; null (and a failure) when it does not load.
inline std::unique_ptr<CUsbSnake> makeSnake(const std::vector<short>& fields)
{
    g_bForceRefreshLua = true;
    std::unique_ptr<CUsbSnake> perch(new CUsbSnake());
    const bool loaded = perch->Init(fields.data()) && perch->LoadRes();
    g_bForceRefreshLua = false;
    EXPECT_TRUE(loaded);
    if (!loaded)
        perch.reset();
    return perch;
}

} // namespace test
