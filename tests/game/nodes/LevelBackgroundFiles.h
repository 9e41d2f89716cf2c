#pragma once

// Level backgrounds for the background node's tests: made with the content
// generator's background writer (encodeBackground for damaged ones), and a
// level that records the node's layer calls and whose camera a test moves.

#include "contentgen/BackgroundWriter.h"
#include "nodes/ILevelBackgroundOwner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace test {

typedef std::vector<std::uint8_t> Bytes;

class RecordingLevel : public ILevelBackgroundOwner
{
public:
    void RenderLayer(int layer, bool last) const override
    {
        Calls.push_back({layer, last});
        if (OnLayer)
            OnLayer(layer, last);
    }
    vuz::core::vector2df GetCameraCentre() const override { return Camera; }

    mutable std::vector<std::pair<int, bool>> Calls;
    std::function<void(int, bool)> OnLayer;
    vuz::core::vector2df Camera;
};

// One block per layer given, each with one 100 x 100 quad at the origin, all
// with texture 0; the grid derived for the default view.
inline contentgen::BackgroundData blocksInLayers(const std::vector<int>& layers)
{
    contentgen::BackgroundData background;
    background.Materials = {"data/bg.png"};
    for (int layer : layers) {
        contentgen::BackgroundBlock block;
        block.Layer = layer;
        block.Quads = {contentgen::gameRectQuad(0, 0, 100, 100)};
        background.Blocks.push_back(block);
    }
    contentgen::fillBackgroundGrid(background, contentgen::GridOptions());
    return background;
}

inline Bytes backgroundBytes(const contentgen::BackgroundData& background)
{
    std::string error;
    Bytes bytes = contentgen::writeBackground(background, &error);
    EXPECT_FALSE(bytes.empty()) << error;
    return bytes;
}

} // namespace test
