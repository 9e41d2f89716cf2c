#pragma once

// Sprite recipes: the readable text a sprite is made from (content/sprites/
// <name>.sprite becomes data/2d/<name>.bsprite and its PNG sheets). A recipe
// gives the sheets, the modules cut from them with the shapes drawn in each,
// the frames placing modules and child frames, the collision and attack
// rectangles, and the animations. The format is described at the top of
// content/sprites/stick_buttons.sprite.

#include "NativeTexture.h"
#include "SpriteArt.h"
#include "SpriteData.h"

#include <string>
#include <vector>

namespace contentgen {

struct SpriteRecipe
{
    SpriteData Data;
    // The name the sprite file is written under when it is not the recipe's
    // own ("writes <name>.bsprite"); empty otherwise.
    std::string SpriteFile;
    // Pixels per sprite unit of each image.
    std::vector<int> Densities;
    // Per module: where it lies in its image, and what is drawn there.
    std::vector<PixelRect> ModulePixels;
    std::vector<std::vector<PlacedShape>> ModuleArt;
};

// Reads a recipe; false with "<fileName>:<line>: <reason>" in error when the
// recipe is malformed or makes a sprite the game could not load.
bool parseSpriteRecipe(const std::string& text, const std::string& fileName, SpriteRecipe& recipe,
                       std::string& error);

// The recipe's images, one per SpriteData image, with every module drawn in.
std::vector<RgbaImage> drawSpriteSheets(const SpriteRecipe& recipe);

} // namespace contentgen
