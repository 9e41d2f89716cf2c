#pragma once

// A screen handler whose menu sprite draws frame f as one 1 x 1 module at
// source x = f, so that recorded regions tell which frames a screen painted
// and where; and a screen of no kind to paint through.

#include "client/app/LumoraStateHandler.h"
#include "client/graphics/CLumoraASprite.h"
#include "client/screens/LumoraState.h"

#include "online/client/graphics/RecordingGraphics.h"
#include "online/client/graphics/UiSpriteFixture.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace test {

template <typename Graphics = RecordingGraphics>
class FrameHandler : public LumoraStateHandler
{
public:
    explicit FrameHandler(int frames)
    {
        contentgen::UiSprite art;
        for (int f = 0; f < frames; ++f) {
            art.Modules.push_back({f, 0, 1, 1});
            contentgen::UiFrame frame;
            frame.Modules.push_back({f, 0, 0, 0});
            art.Frames.push_back(frame);
        }
        bytes = uiSpriteFile(art);
        menu = std::make_unique<CLumoraASprite>(reinterpret_cast<const char*>(bytes.data()), 0,
                                                static_cast<int>(bytes.size()));
    }
    bool PushLumoraState(LumoraState*) override { return false; }
    bool PopLumoraState(bool) override { return false; }
    LumoraState* GetCurState() override { return nullptr; }
    void TerminateGame() override {}
    void ClearScreen() override {}
    CLumoraFont* GetFont(int) override { return nullptr; }
    lumora::CLumoraGraphics* GetGraphics() override { return &graphics; }
    CLumoraASprite* GetASprite(int index) override { return index == 0 ? menu.get() : nullptr; }
    void DrawButton(lumora::_TouchRect) override {}
    void DrawImage(lumora::CLumoraImage*, int, int, int) override {}

    // Where a frame was drawn, in drawing order.
    std::vector<std::pair<int, int>> placesOf(int frame) const
    {
        std::vector<std::pair<int, int>> places;
        for (const DrawnRegion& region : graphics.regions)
            if (region.sx == frame)
                places.emplace_back(region.dx, region.dy);
        return places;
    }

    std::vector<std::uint8_t> bytes;
    std::unique_ptr<CLumoraASprite> menu;
    Graphics graphics;
};

class PlainScreen : public LumoraState
{
public:
    explicit PlainScreen(LumoraStateHandler* handler) : LumoraState(handler, true) {}
    void SwitchState() override {}
    int State() override { return 99; }
    bool IsProcess() override { return false; }
};

} // namespace test
