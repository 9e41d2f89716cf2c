#pragma once

// A client stand-in for drawing tests: every font is one even font of
// 5 x 10 glyphs, drawing is recorded, and there are no UI sprites.

#include "client/app/LumoraStateHandler.h"
#include "client/graphics/CLumoraASprite.h"
#include "client/graphics/CLumoraFont.h"

#include "online/client/graphics/RecordingGraphics.h"
#include "online/client/graphics/UiSpriteFixture.h"

#include <memory>
#include <vector>

namespace test {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 10;

class FontHandler : public LumoraStateHandler
{
public:
    FontHandler()
    {
        const std::vector<std::uint8_t> bytes = test::uiSpriteFile(test::evenFontSprite(kGlyphWidth, kGlyphHeight));
        sprite = std::make_unique<CLumoraASprite>(reinterpret_cast<const char*>(bytes.data()), 0,
                                                  static_cast<int>(bytes.size()));
        font.SetSprite(sprite.get());
    }
    bool PushLumoraState(LumoraState*) override { return false; }
    bool PopLumoraState(bool) override { return false; }
    LumoraState* GetCurState() override { return nullptr; }
    void TerminateGame() override {}
    void ClearScreen() override {}
    CLumoraFont* GetFont(int) override { return &font; }
    lumora::CLumoraGraphics* GetGraphics() override { return &graphics; }
    // The box's frames are not part of the font's sprite.
    CLumoraASprite* GetASprite(int) override { return nullptr; }
    void DrawButton(lumora::_TouchRect) override {}
    void DrawImage(lumora::CLumoraImage*, int, int, int) override {}

    std::unique_ptr<CLumoraASprite> sprite;
    CLumoraFont font;
    test::RecordingGraphics graphics;
};

} // namespace test
