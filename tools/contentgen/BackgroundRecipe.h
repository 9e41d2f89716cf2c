#pragma once

// Level background descriptions: the readable text a level's background is
// made from (content/levels/<name>/background.txt becomes
// data/level/<name>/background.bin). Its textures are the images of a sprite
// recipe beside it, whose modules name the texture rectangles the quads show;
// the images are written beside the background file. The format is described
// at the top of content/levels/demo/background.txt.

#include "BackgroundData.h"
#include "BackgroundWriter.h"
#include "SpriteRecipe.h"

#include <functional>
#include <string>
#include <vector>

namespace contentgen {

// The level area's left and top are the background's extent [0] and [2]
// times this (other factors belong to a few boss levels only).
constexpr float kLevelAreaFactor = 2.2857144f;

struct BackgroundRecipe
{
    // Grid and cell lists filled in.
    BackgroundData Data;
    SpriteRecipe Art;
    GridOptions Grid;
};

// Reads a file named relative to the description's folder; false when it
// cannot.
using ReadContentFile = std::function<bool(const std::string& name, std::string& text)>;

// Reads a description; textures are named textureFolder + image name (for
// instance "data/level/demo/" + "tiles.png"). False with
// "<fileName>:<line>: <reason>" in error when it is malformed or makes a
// background the game could not load.
bool parseBackgroundRecipe(const std::string& text, const std::string& fileName, const std::string& textureFolder,
                           const ReadContentFile& readFile, BackgroundRecipe& recipe, std::string& error);

} // namespace contentgen
