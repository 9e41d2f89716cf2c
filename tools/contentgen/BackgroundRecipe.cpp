/*
 * Turns a background description into blocks of textured quads, then into a level extent and a
 * filled screen grid. Lines take effect in order: the art must come before the first block, and
 * quads go to the latest block, which a new layer closes. Block, Layer and BlockImage carry that
 * state from line to line, while Materials links art images to texture numbers. finish runs last,
 * because the extent and the grid need all quads; it hands over to the grid filling and checks of
 * the writer.
 */
#include "BackgroundRecipe.h"

#include "RecipeText.h"

#include <algorithm>
#include <map>

namespace contentgen {

namespace {

// World coordinates and sizes, in pixels: far beyond any level, yet exact as floats.
const float kMaxWorldCoordinate = 1000000;
// The cap holds for columns and for rows separately. How many quads a block may hold is tested in
// finish, through the grid filling: 256 x 256 tiles give exactly the 65536 allowed.
const long kMaxTiles = 4096;

// Keeps references to the caller's strings, reader and recipe, so it must not outlive them;
// parseBackgroundRecipe uses it as a temporary within one statement.
class DescriptionParser : public RecipeLineReader
{
public:
    DescriptionParser(const std::string& fileName, const std::string& textureFolder, const ReadContentFile& readFile,
                      BackgroundRecipe& recipe)
        : RecipeLineReader(fileName, kMaxWorldCoordinate), TextureFolder(textureFolder), ReadFile(readFile),
          Recipe(recipe)
    {
    }

    bool parse(const std::string& text, std::string& error) { return readAll(text, error); }

private:
    // Exactly count words.
    bool needs(std::size_t count, const char* what)
    {
        // The count includes the leading word, so a cell line with its width and height needs 3.
        // Too few words are reported with what is expected, and noMoreThan turns down extra ones.
        if (Args.size() < count)
            return fail("'" + Args[0].Text + "' needs " + what);
        return noMoreThan(count);
    }

    bool parseLine() override
    {
        // In the branches below, && stops at the first reader that fails, so the error it set is
        // the one reported. Values go straight into Recipe.Grid, and a setting not mentioned keeps
        // its GridOptions default.
        const std::string& word = Args[0].Text;
        if (word == "art")
            return parseArt();
        if (word == "cell")
            return needs(3, "a width and a height") && positive(1, Recipe.Grid.CellWidth, "a cell width")
                && positive(2, Recipe.Grid.CellHeight, "a cell height");
        if (word == "view")
            return needs(3, "a width and a height") && positive(1, Recipe.Grid.ViewWidth, "a view width")
                && positive(2, Recipe.Grid.ViewHeight, "a view height");
        // number accepts negative values, so the sign is tested afterwards. A margin of 0 is
        // allowed, unlike a cell or view size.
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
        // A second art would renumber the images that Materials and BlockImage already refer to,
        // so it is refused.
        if (ArtLine)
            return fail("the art was given on line " + std::to_string(ArtLine));
        std::string text, error;
        if (!ReadFile(Args[1].Text, text))
            return fail("cannot read the art '" + Args[1].Text + "'");
        // The art's own name goes in as the file name, so the reason names a place in the art,
        // while fail adds the place of this line.
        if (!parseSpriteRecipe(text, Args[1].Text, Recipe.Art, error))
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
        // Equal edges are refused too, so a given area has a width and a height above 0.
        if (v[0] >= v[2] || v[1] >= v[3])
            return fail("the area needs left < right and top < bottom");
        // The order left, top, right, bottom is that of GameBounds; finish reorders the values for
        // the extent.
        Area = {v[0], v[1], v[2], v[3]};
        HasArea = true;
        return true;
    }

    // Layers are numbered 0, 1, 2 ... in order, and each holds blocks.
    bool parseLayer()
    {
        long layer;
        if (!needs(2, "its number") || !wholeNumber(1, 0, 255, layer, "a layer"))
            return false;
        // Before any layer or block the next number is 0. A block without a layer line opens layer
        // 0 itself, so the first layer line after it must say 1.
        const long next = Layer < 0 ? 0 : Layer + 1;
        if (layer != next)
            return fail("layer " + Args[1].Text + " comes where layer " + std::to_string(next) + " is next");
        // Layers reach the file only as numbers on blocks. An empty layer would leave a gap in
        // them, which checkBlocks refuses.
        if (Layer >= 0 && !LayerHasBlocks)
            return fail("layer " + std::to_string(Layer) + " has no blocks");
        Layer = static_cast<int>(layer);
        LayerHasBlocks = false;
        LayerLine = Line;
        // Quads after a layer line need a new block; otherwise they would land in the previous
        // layer's last block.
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
        // The search runs to the end, so of several images with the same name the last one counts.
        for (std::size_t i = 0; i < Recipe.Art.Data.Images.size(); ++i)
            if (Recipe.Art.Data.Images[i].Name == Args[1].Text)
                image = static_cast<std::int32_t>(i);
        if (image < 0)
            return fail("the art has no image '" + Args[1].Text + "'");
        // Textures are numbered by first use, and images no block uses are left out. Blocks using
        // images 2, 0 and 2 get materials 0, 1 and 0, with two paths in the list.
        if (!Materials.count(image)) {
            Materials[image] = static_cast<std::int32_t>(Recipe.Data.Materials.size());
            Recipe.Data.Materials.push_back(TextureFolder + Args[1].Text);
        }
        if (Layer < 0)
            Layer = 0;
        LayerHasBlocks = true;
        BackgroundBlock block;
        block.Material = Materials[image];
        block.Layer = Layer;
        Recipe.Data.Blocks.push_back(block);
        // push_back may move the blocks in memory, so the pointer is taken again after each one.
        Block = &Recipe.Data.Blocks.back();
        BlockImage = image;
        return true;
    }

    bool module(std::size_t index, const SpriteModule*& found)
    {
        found = nullptr;
        // Each byte becomes one 16-bit unit without any decoding, so plain ASCII names match the
        // module's Desc.
        const std::u16string name(Args[index].Text.begin(), Args[index].Text.end());
        for (const SpriteModule& m : Recipe.Art.Data.Modules)
            if (m.Desc == name)
                found = &m;
        if (!found)
            return fail("the art has no module '" + Args[index].Text + "'");
        // A block is drawn with one texture, and a module's u and v are fractions of its own
        // image; on another image they would show the wrong part.
        if (found->Image != BlockImage)
            return fail("module '" + Args[index].Text + "' is not cut from the block's image");
        return true;
    }

    // The module's texture rectangle over the game rectangle, mirrored as asked.
    void addQuad(const SpriteModule& m, float x, float y, float w, float h, bool flipX, bool flipY)
    {
        // Mirroring swaps the texture edges and leaves the corners in place. With u from 0.25 to
        // 0.5, flip-x puts 0.5 on the left and 0.25 on the right.
        Block->Quads.push_back(gameRectQuad(x, y, w, h, flipX ? m.UMax : m.UMin, flipY ? m.VMax : m.VMin,
                                            flipX ? m.UMin : m.UMax, flipY ? m.VMin : m.VMax));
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
        // The size is optional, so a word here that is not a flip is read as the width. "quad m 0
        // 0 flip-x" keeps the module's size; "quad m 0 0 64 32 flip-x" goes on with the flips at
        // word 6.
        if (next < Args.size() && Args[next].Text != "flip-x" && Args[next].Text != "flip-y") {
            if (next + 1 >= Args.size())
                return fail("a quad's size needs a width and a height");
            if (!positive(next, w, "a width") || !positive(next + 1, h, "a height"))
                return false;
            next += 2;
        }
        bool flipX = false, flipY = false;
        for (; next < Args.size(); ++next) {
            if (Args[next].Text == "flip-x")
                flipX = true;
            else if (Args[next].Text == "flip-y")
                flipY = true;
            else
                return fail("'" + Args[next].Text + "' is not flip-x or flip-y");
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
            || !number(3, y, "a y") || !wholeNumber(4, 1, kMaxTiles, columns, "a column count")
            || !wholeNumber(5, 1, kMaxTiles, rows, "a row count"))
            return false;
        // Row by row, left to right, which is also the quads' order in the block. A 32 x 16 module
        // at (100, 50) with 3 columns and 2 rows gives x of 100, 132 and 164, at y 50 and then 66.
        for (long r = 0; r < rows; ++r)
            for (long c = 0; c < columns; ++c)
                addQuad(*m, x + c * m->SizeX, y + r * m->SizeY, m->SizeX, m->SizeY, false, false);
        return true;
    }

    // Faults of the whole description name no line.
    bool finish() override
    {
        Line = 0;
        if (!ArtLine)
            return fail("no 'art' line gives the textures");
        if (Recipe.Data.Blocks.empty())
            return fail("a background needs at least one block");
        // parseLayer has already turned down earlier empty layers, so this can only be the last
        // one. It has a line to blame, so Line is set again.
        if (!LayerHasBlocks) {
            Line = LayerLine;
            return fail("layer " + std::to_string(Layer) + " has no blocks");
        }
        BackgroundData& data = Recipe.Data;
        if (!HasArea) {
            // The first quad's bounds start the union. Starting from the zeroed Area would always
            // draw the point (0, 0) in. Without quads the area stays all 0.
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
        // Stored as left, right, top, bottom, unlike the order in Area. A right edge at 1600 is
        // stored as about 700, which times the factor gives 1600 again.
        data.Extent[0] = Area.Left / kLevelAreaFactor;
        data.Extent[1] = Area.Right / kLevelAreaFactor;
        data.Extent[2] = Area.Top / kLevelAreaFactor;
        data.Extent[3] = Area.Bottom / kLevelAreaFactor;
        // The grid comes first, because checkBackground expects cell lists for each block.
        std::string fault = fillBackgroundGrid(data, Recipe.Grid);
        if (fault.empty())
            fault = checkBackground(data);
        return fault.empty() || fail(fault);
    }

    const std::string& TextureFolder;
    const ReadContentFile& ReadFile;
    BackgroundRecipe& Recipe;

    // 0 until an art has been read successfully; parseBlock relies on it to know that there are
    // images to search.
    int ArtLine = 0;
    // -1 until the first layer line or block.
    int Layer = -1;
    int LayerLine = 0;
    bool LayerHasBlocks = false;
    // Points into Recipe.Data.Blocks; null when no block is open.
    BackgroundBlock* Block = nullptr;
    std::int32_t BlockImage = -1;
    // From an image's index in the art to its index in Recipe.Data.Materials.
    std::map<std::int32_t, std::int32_t> Materials;
    bool HasArea = false;
    GameBounds Area;
};

} // namespace

bool parseBackgroundRecipe(const std::string& text, const std::string& fileName, const std::string& textureFolder,
                           const ReadContentFile& readFile, BackgroundRecipe& recipe, std::string& error)
{
    // Clears what an earlier call left and restores the default grid options. After a failure the
    // recipe may be partly filled.
    recipe = BackgroundRecipe();
    return DescriptionParser(fileName, textureFolder, readFile, recipe).parse(text, error);
}

} // namespace contentgen
