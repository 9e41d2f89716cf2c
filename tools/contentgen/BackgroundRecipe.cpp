#include "BackgroundRecipe.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace contentgen {

namespace {

// World coordinates and sizes, in pixels: far beyond any level, yet exact as floats.
const float kMaxCoordinate = 1000000;
const long kMaxTiles = 4096;

class DescriptionParser
{
public:
    DescriptionParser(const std::string& fileName, const std::string& textureFolder, const ReadContentFile& readFile,
                      BackgroundRecipe& recipe)
        : FileName(fileName), TextureFolder(textureFolder), ReadFile(readFile), Recipe(recipe)
    {
    }

    bool parse(const std::string& text, std::string& error)
    {
        std::istringstream in(text);
        std::string line;
        bool ok = true;
        while (ok && std::getline(in, line)) {
            ++Line;
            split(line);
            if (!Args.empty())
                ok = parseLine();
        }
        ok = ok && finish();
        if (!ok)
            error = Error;
        return ok;
    }

private:
    bool fail(const std::string& reason)
    {
        Error = FileName + (Line > 0 ? ":" + std::to_string(Line) : std::string()) + ": " + reason;
        return false;
    }

    // Words up to a '#'.
    void split(const std::string& line)
    {
        Args.clear();
        std::istringstream words(line.substr(0, line.find('#')));
        std::string word;
        while (words >> word)
            Args.push_back(word);
    }

    bool needs(std::size_t count, const char* what)
    {
        if (Args.size() < count)
            return fail("'" + Args[0] + "' needs " + what);
        if (Args.size() > count)
            return fail("unexpected '" + Args[count] + "' after '" + Args[0] + "'");
        return true;
    }

    bool number(std::size_t index, float& value, const char* what)
    {
        const std::string& text = Args[index];
        char* end = nullptr;
        value = std::strtof(text.c_str(), &end);
        if (*end != '\0' || !std::isfinite(value))
            return fail(std::string(what) + " should be a number, not '" + text + "'");
        if (std::fabs(value) > kMaxCoordinate)
            return fail(std::string(what) + " " + text + " lies beyond +-1000000");
        return true;
    }

    bool positive(std::size_t index, float& value, const char* what)
    {
        return number(index, value, what) && (value > 0 || fail(std::string(what) + " must be above 0"));
    }

    bool count(std::size_t index, long& value, const char* what)
    {
        const std::string& text = Args[index];
        char* end = nullptr;
        value = std::strtol(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0' || value < 1 || value > kMaxTiles)
            return fail(std::string(what) + " should be a whole number from 1 to 4096, not '" + text + "'");
        return true;
    }

    bool parseLine()
    {
        const std::string& word = Args[0];
        if (word == "art")
            return parseArt();
        if (word == "cell")
            return needs(3, "a width and a height") && positive(1, Recipe.Grid.CellWidth, "a cell width")
                && positive(2, Recipe.Grid.CellHeight, "a cell height");
        if (word == "view")
            return needs(3, "a width and a height") && positive(1, Recipe.Grid.ViewWidth, "a view width")
                && positive(2, Recipe.Grid.ViewHeight, "a view height");
        if (word == "margin")
            return needs(2, "a width") && number(1, Recipe.Grid.Margin, "a margin")
                && (Recipe.Grid.Margin >= 0 || fail("a margin cannot be negative"));
        if (word == "area")
            return parseArea();
        if (word == "layer")
            return parseLayer();
        if (word == "block")
            return parseBlock();
        if (word == "quad" || word == "tile")
            return Block ? (word == "quad" ? parseQuad() : parseTile()) : fail("'" + word + "' belongs in a block");
        return fail("unknown word '" + word + "'");
    }

    bool parseArt()
    {
        if (!needs(2, "a sprite recipe file"))
            return false;
        if (ArtLine)
            return fail("the art was given on line " + std::to_string(ArtLine));
        std::string text, error;
        if (!ReadFile(Args[1], text))
            return fail("cannot read the art '" + Args[1] + "'");
        if (!parseSpriteRecipe(text, Args[1], Recipe.Art, error))
            return fail(error);
        ArtLine = Line;
        return true;
    }

    bool parseArea()
    {
        float v[4];
        static const char* const names[4] = {"a left", "a top", "a right", "a bottom"};
        if (!needs(5, "a left, a top, a right and a bottom"))
            return false;
        for (int i = 0; i < 4; ++i)
            if (!number(1 + i, v[i], names[i]))
                return false;
        if (v[0] >= v[2] || v[1] >= v[3])
            return fail("the area needs left < right and top < bottom");
        Area = {v[0], v[1], v[2], v[3]};
        HasArea = true;
        return true;
    }

    // Layers are numbered 0, 1, 2 ... in order, and each holds blocks.
    bool parseLayer()
    {
        long layer;
        if (!needs(2, "its number"))
            return false;
        char* end = nullptr;
        layer = std::strtol(Args[1].c_str(), &end, 10);
        const long next = Layer < 0 ? 0 : Layer + 1;
        if (*end != '\0' || layer != next)
            return fail("layer '" + Args[1] + "' comes where layer " + std::to_string(next) + " is next");
        if (Layer >= 0 && !LayerHasBlocks)
            return fail("layer " + std::to_string(Layer) + " has no blocks");
        if (layer > 255)
            return fail("a background holds at most 256 layers");
        Layer = static_cast<int>(layer);
        LayerHasBlocks = false;
        LayerLine = Line;
        Block = nullptr;
        return true;
    }

    // block <image>: quads drawn with that image of the art.
    bool parseBlock()
    {
        if (!needs(2, "an image of the art"))
            return false;
        if (!ArtLine)
            return fail("'block' comes before the 'art' line that gives its images");
        std::int32_t image = -1;
        for (std::size_t i = 0; i < Recipe.Art.Data.Images.size(); ++i)
            if (Recipe.Art.Data.Images[i].Name == Args[1])
                image = static_cast<std::int32_t>(i);
        if (image < 0)
            return fail("the art has no image '" + Args[1] + "'");
        if (!Materials.count(image)) {
            Materials[image] = static_cast<std::int32_t>(Recipe.Data.Materials.size());
            Recipe.Data.Materials.push_back(TextureFolder + Args[1]);
        }
        if (Layer < 0)
            Layer = 0;
        LayerHasBlocks = true;
        BackgroundBlock block;
        block.Material = Materials[image];
        block.Layer = Layer;
        Recipe.Data.Blocks.push_back(block);
        Block = &Recipe.Data.Blocks.back();
        BlockImage = image;
        return true;
    }

    bool module(std::size_t index, const SpriteModule*& found)
    {
        found = nullptr;
        const std::u16string name(Args[index].begin(), Args[index].end());
        for (const SpriteModule& m : Recipe.Art.Data.Modules)
            if (m.Desc == name)
                found = &m;
        if (!found)
            return fail("the art has no module '" + Args[index] + "'");
        if (found->Image != BlockImage)
            return fail("module '" + Args[index] + "' is not cut from the block's image");
        return true;
    }

    // The module's texture rectangle over the game rectangle at (x, y) of size
    // (w, h), y down; background y is negated.
    void addQuad(const SpriteModule& m, float x, float y, float w, float h, bool flipX, bool flipY)
    {
        const float u0 = flipX ? m.UMax : m.UMin, u1 = flipX ? m.UMin : m.UMax;
        const float v0 = flipY ? m.VMax : m.VMin, v1 = flipY ? m.VMin : m.VMax;
        BackgroundQuad quad;
        quad.Corners[0] = {x, -y, u0, v0};
        quad.Corners[1] = {x + w, -y, u1, v0};
        quad.Corners[2] = {x + w, -(y + h), u1, v1};
        quad.Corners[3] = {x, -(y + h), u0, v1};
        Block->Quads.push_back(quad);
    }

    // quad <module> <x> <y> [<w> <h>] [flip-x] [flip-y]
    bool parseQuad()
    {
        const SpriteModule* m;
        float x, y;
        if (Args.size() < 4)
            return fail("'quad' needs a module, an x and a y");
        if (!module(1, m) || !number(2, x, "an x") || !number(3, y, "a y"))
            return false;
        float w = m->SizeX, h = m->SizeY;
        std::size_t next = 4;
        if (next < Args.size() && Args[next] != "flip-x" && Args[next] != "flip-y") {
            if (next + 1 >= Args.size())
                return fail("a quad's size needs a width and a height");
            if (!positive(next, w, "a width") || !positive(next + 1, h, "a height"))
                return false;
            next += 2;
        }
        bool flipX = false, flipY = false;
        for (; next < Args.size(); ++next) {
            if (Args[next] == "flip-x")
                flipX = true;
            else if (Args[next] == "flip-y")
                flipY = true;
            else
                return fail("'" + Args[next] + "' is not flip-x or flip-y");
        }
        addQuad(*m, x, y, w, h, flipX, flipY);
        return true;
    }

    // tile <module> <x> <y> <columns> <rows>: module-sized quads side by side.
    bool parseTile()
    {
        const SpriteModule* m;
        float x, y;
        long columns, rows;
        if (!needs(6, "a module, an x, a y, columns and rows") || !module(1, m) || !number(2, x, "an x")
            || !number(3, y, "a y") || !count(4, columns, "a column count") || !count(5, rows, "a row count"))
            return false;
        for (long r = 0; r < rows; ++r)
            for (long c = 0; c < columns; ++c)
                addQuad(*m, x + c * m->SizeX, y + r * m->SizeY, m->SizeX, m->SizeY, false, false);
        return true;
    }

    // Faults of the whole description name no line.
    bool finish()
    {
        Line = 0;
        if (!ArtLine)
            return fail("no 'art' line gives the textures");
        if (Recipe.Data.Blocks.empty())
            return fail("a background needs at least one block");
        if (!LayerHasBlocks) {
            Line = LayerLine;
            return fail("layer " + std::to_string(Layer) + " has no blocks");
        }
        BackgroundData& data = Recipe.Data;
        if (!HasArea) {
            bool any = false;
            for (const BackgroundBlock& block : data.Blocks)
                for (const BackgroundQuad& quad : block.Quads) {
                    const GameBounds b = quadBounds(quad);
                    Area = any ? GameBounds{std::min(Area.Left, b.Left), std::min(Area.Top, b.Top),
                                            std::max(Area.Right, b.Right), std::max(Area.Bottom, b.Bottom)}
                               : b;
                    any = true;
                }
        }
        data.Extent[0] = Area.Left / kLevelAreaFactor;
        data.Extent[1] = Area.Right / kLevelAreaFactor;
        data.Extent[2] = Area.Top / kLevelAreaFactor;
        data.Extent[3] = Area.Bottom / kLevelAreaFactor;
        std::string fault = fillBackgroundGrid(data, Recipe.Grid);
        if (fault.empty())
            fault = checkBackground(data);
        return fault.empty() || fail(fault);
    }

    const std::string& FileName;
    const std::string& TextureFolder;
    const ReadContentFile& ReadFile;
    BackgroundRecipe& Recipe;
    std::string Error;
    int Line = 0;
    std::vector<std::string> Args;

    int ArtLine = 0;
    int Layer = -1;
    int LayerLine = 0;
    bool LayerHasBlocks = false;
    BackgroundBlock* Block = nullptr;
    std::int32_t BlockImage = -1;
    std::map<std::int32_t, std::int32_t> Materials;
    bool HasArea = false;
    GameBounds Area;
};

} // namespace

bool parseBackgroundRecipe(const std::string& text, const std::string& fileName, const std::string& textureFolder,
                           const ReadContentFile& readFile, BackgroundRecipe& recipe, std::string& error)
{
    recipe = BackgroundRecipe();
    return DescriptionParser(fileName, textureFolder, readFile, recipe).parse(text, error);
}

} // namespace contentgen
