/*
 * Reads a font recipe line by line into a FontRecipe, checking each value against its limits
 * before the font is made. The first word of a line picks its parser. Words that set one thing may
 * appear once, while 'face', 'characters' and 'fixed' may be repeated and add to lists. What no
 * single line can show, that there is a face and a size, is checked at the end. The parser writes
 * straight into the caller's recipe, so after a failure it holds whatever the earlier lines gave.
 */
#include "FontRecipe.h"

#include "RecipeText.h"
#include "StringTable.h"
#include "Utf8.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace contentgen {

namespace {

const long kMaxSize = 512;       // units per em
const float kMaxOutline = 16;    // units
const float kMaxBold = 8;        // units
const long kMaxShadowOffset = 16;
const std::size_t kMaxFaces = 8;
// A range is for a script's block (the kana, say), not for a whole plane.
const long kMaxRange = 4096;
const long kMaxFrame = 65535;

// Accepts a bare file name only: neither a slash nor a space passes, so a recipe cannot name a
// folder. Five characters are the least that leave one before the ending, and the ending must be
// in lower case.
bool isFaceFileName(const std::string& text)
{
    if (text.size() < 5 || text.size() > 128)
        return false;
    const std::string ending = text.substr(text.size() - 4);
    if (ending != ".ttf" && ending != ".otf" && ending != ".ttc")
        return false;
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-' || c == '.'; });
}

// A frame description holds one 16-bit unit, so characters stay in the
// basic plane; below the space there is nothing to draw.
bool isFontCharacter(char32_t c)
{
    // U+D800 to U+DFFF are halves of UTF-16 pairs and stand for no character by themselves.
    return c >= 0x20 && c <= 0xFFFF && (c < 0xD800 || c > 0xDFFF);
}

class FontRecipeParser : public RecipeLineReader
{
public:
    FontRecipeParser(const std::string& fileName, FontRecipe& recipe) : RecipeLineReader(fileName), Recipe(recipe) {}

private:
    bool parseLine() override
    {
        const std::string& word = Args[0].Text;
        // The check runs before the parser, so a repeated word is refused before it can overwrite
        // the first line's values.
        if (word == "design")
            return once(DesignLine) && parseDesign();
        if (word == "face")
            return parseFace();
        if (word == "size")
            return once(SizeLine) && parseSize();
        if (word == "fill")
            return once(FillLine) && parseFill();
        if (word == "outline")
            return once(OutlineLine) && parseOutline();
        if (word == "shadow")
            return once(ShadowLine) && parseShadow();
        if (word == "characters")
            return parseCharacters();
        if (word == "fixed")
            return parseFixed();
        return fail("unknown word '" + word + "'");
    }

    // Zero means the word has not been seen. Otherwise seenOn holds the line that gave it, which
    // the message for the second one names.
    bool once(int& seenOn)
    {
        if (seenOn != 0)
            return fail("'" + Args[0].Text + "' was given on line " + std::to_string(seenOn));
        seenOn = Line;
        return true;
    }

    bool parseDesign()
    {
        // Both numbers are read before either is stored, so a bad line does not leave one new side
        // beside one default.
        long width, height;
        if (!wholeNumber(1, 1, 32767, width, "a design width") || !wholeNumber(2, 1, 32767, height, "a design height")
            || !noMoreThan(3))
            return false;
        Recipe.DesignWidth = static_cast<int>(width);
        Recipe.DesignHeight = static_cast<int>(height);
        return true;
    }

    // face <file> [bold <units>]
    bool parseFace()
    {
        if (Args.size() < 2 || !isFaceFileName(Args[1].Text))
            return fail("'face' needs a font file name of letters, digits, '_', '-' and '.', ending in .ttf, .otf"
                        " or .ttc");
        float bold = 0;
        if (Args.size() > 2) {
            if (Args[2].Text != "bold")
                return fail("'face' takes a file name and then only 'bold <units>'");
            if (!positive(3, bold, "a bold width") || !noMoreThan(4))
                return false;
            if (bold > kMaxBold)
                return fail("a face is drawn at most 8 units bolder");
        }
        // Only the name is compared, so the same file with another bold width is refused as well.
        if (std::find(Recipe.Faces.begin(), Recipe.Faces.end(), Args[1].Text) != Recipe.Faces.end())
            return fail("face '" + Args[1].Text + "' is given twice");
        if (Recipe.Faces.size() >= kMaxFaces)
            return fail("a font asks at most " + std::to_string(kMaxFaces) + " faces");
        // The two lists grow together, after all checks, so that entry i of FaceBold always
        // belongs to entry i of Faces. Their order is the order in which faces are asked for a
        // character.
        Recipe.Faces.push_back(Args[1].Text);
        Recipe.FaceBold.push_back(bold);
        return true;
    }

    bool parseSize()
    {
        long size;
        if (!wholeNumber(1, 4, kMaxSize, size, "a size (units per em)") || !noMoreThan(2))
            return false;
        Recipe.Size = static_cast<int>(size);
        return true;
    }

    // fill <colour> | fill vertical <top> <bottom>
    bool parseFill()
    {
        GlyphStyle& style = Recipe.Style;
        // Has to be tested first, as the plain form would try to read 'vertical' as a colour.
        if (Args.size() > 1 && Args[1].Text == "vertical")
            return colour(2, style.FillTop) && colour(3, style.FillBottom) && noMoreThan(4);
        if (!colour(1, style.FillTop) || !noMoreThan(2))
            return false;
        // A plain fill is a vertical one with the same colour at both ends, so drawing needs no
        // second case.
        style.FillBottom = style.FillTop;
        return true;
    }

    bool parseOutline()
    {
        GlyphStyle& style = Recipe.Style;
        if (!colour(1, style.Outline) || !positive(2, style.OutlineWidth, "an outline width") || !noMoreThan(3))
            return false;
        // A width of exactly 16 passes; above it, fail records the reason and its false becomes
        // the result.
        return style.OutlineWidth <= kMaxOutline || fail("an outline is at most 16 units wide");
    }

    bool parseShadow()
    {
        GlyphStyle& style = Recipe.Style;
        long x, y;
        // Offsets may be negative, which puts the shadow on the other side of the letter.
        if (!colour(1, style.Shadow) || !wholeNumber(2, -kMaxShadowOffset, kMaxShadowOffset, x, "a shadow x")
            || !wholeNumber(3, -kMaxShadowOffset, kMaxShadowOffset, y, "a shadow y") || !noMoreThan(4))
            return false;
        style.ShadowX = static_cast<int>(x);
        style.ShadowY = static_cast<int>(y);
        return true;
    }

    // U+XXXX, a character a font can hold.
    bool code(std::size_t index, char32_t& value, const char* what)
    {
        if (index >= Args.size())
            return fail(std::string("'") + Args[0].Text + "' needs " + what);
        const std::string& text = Args[index].Text;
        char* end = nullptr;
        // At most six digits are let through, so the number cannot overflow. The first must be a
        // hex digit because strtoul would otherwise skip a space or accept a sign, as in U+-41.
        const bool shaped = text.size() > 2 && text.size() <= 8 && text.compare(0, 2, "U+") == 0
            && std::isxdigit(static_cast<unsigned char>(text[2]));
        const unsigned long number = shaped ? std::strtoul(text.c_str() + 2, &end, 16) : 0;
        // The order matters: end is set only when the text was shaped right, and stays null
        // otherwise. A character left over after the digits is refused here.
        if (!shaped || *end != '\0' || Args[index].Quoted)
            return fail(std::string(what) + " should be written U+XXXX, not '" + text + "'");
        value = static_cast<char32_t>(number);
        // U+0041 gives 65 and passes. U+1F600 is written correctly but lies above U+FFFF, so it
        // gets the second message.
        return isFontCharacter(value)
            || fail(text + " cannot be a glyph: descriptions hold U+0020 to U+FFFF, surrogates excepted");
    }

    // characters ascii | strings [en fr it de es jp] | range U+X U+Y | text "..."
    bool parseCharacters()
    {
        // With no second word the kind is empty, matches nothing below and ends in the last
        // message.
        const std::string kind = Args.size() > 1 ? Args[1].Text : std::string();
        if (kind == "ascii") {
            Recipe.Ascii = true;
            return noMoreThan(2);
        }
        if (kind == "strings")
            return parseLanguages();
        if (kind == "range") {
            char32_t first, last;
            if (!code(2, first, "a first character") || !code(3, last, "a last character") || !noMoreThan(4))
                return false;
            // The order is tested first because the subtraction is unsigned and would wrap. U+3040
            // to U+403F differ by 4095, which makes 4096 characters and is the longest range
            // allowed.
            if (first > last || long(last - first) >= kMaxRange)
                return fail("a range runs from its first character to its last, at most 4096 of them");
            // Surrogates inside a range are passed over without an error: U+D7FF to U+E000 adds
            // just its two ends.
            for (char32_t c = first; c <= last; ++c)
                if (isFontCharacter(c))
                    Recipe.Extra += c;
            return true;
        }
        if (kind == "text") {
            if (Args.size() < 3 || !Args[2].Quoted)
                return fail("'characters text' needs its characters in quotes");
            std::u32string decoded;
            std::string problem;
            if (!decodeUtf8(Args[2].Text, decoded, problem))
                return fail(problem);
            // The whole text is checked before any of it is added. Repeats are not removed, so
            // Extra can hold a character more than once when lines overlap.
            for (char32_t c : decoded)
                if (!isFontCharacter(c))
                    return fail("the text holds a character a glyph cannot stand for");
            Recipe.Extra += decoded;
            return noMoreThan(3);
        }
        return fail("'characters' takes ascii, strings, range or text");
    }

    // All six languages unless some are named.
    bool parseLanguages()
    {
        // Two arguments mean 'characters strings' with nothing after it.
        if (Args.size() == 2) {
            for (int language = 0; language < kLanguageCount; ++language)
                Recipe.Languages.push_back(language);
            return true;
        }
        for (std::size_t i = 2; i < Args.size(); ++i) {
            int found = -1;
            for (int language = 0; language < kLanguageCount; ++language)
                if (Args[i].Text == languageSuffix(language))
                    found = language;
            if (found < 0)
                return fail("'" + Args[i].Text + "' is not a language: en, fr, it, de, es or jp");
            // Stored as the language's index, not its suffix. As with Extra, a language named
            // twice is listed twice.
            Recipe.Languages.push_back(found);
        }
        return true;
    }

    bool parseFixed()
    {
        long frame;
        char32_t c;
        if (!wholeNumber(1, 0, kMaxFrame, frame, "a frame") || !code(2, c, "a character") || !noMoreThan(3))
            return false;
        // Frames and characters are paired one to one. After 'fixed 5 U+0041', both 'fixed 5
        // U+0042' and 'fixed 9 U+0041' fail.
        for (const auto& fixed : Recipe.Fixed) {
            if (fixed.first == frame)
                return fail("frame " + Args[1].Text + " is fixed twice");
            if (fixed.second == c)
                return fail(Args[2].Text + " is fixed to frame " + std::to_string(fixed.first) + " already");
        }
        Recipe.Fixed.emplace_back(static_cast<int>(frame), c);
        return true;
    }

    // These two have no default that works, as the face list starts empty and the size at 0. The
    // design size keeps its defaults when its line is left out.
    bool finish() override
    {
        if (Recipe.Faces.empty())
            return failFile("a font needs at least one 'face'");
        if (SizeLine == 0)
            return failFile("a font needs its 'size'");
        return true;
    }

    // The caller's object, filled in place, so it must outlive the parser.
    FontRecipe& Recipe;
    // The line each once-only word was given on, or 0 while it has not appeared.
    int DesignLine = 0, SizeLine = 0, FillLine = 0, OutlineLine = 0, ShadowLine = 0;
};

} // namespace

bool parseFontRecipe(const std::string& text, const std::string& fileName, FontRecipe& recipe, std::string& error)
{
    // Most lines append to lists, so without this reset a recipe object used before would keep its
    // old faces and characters.
    recipe = FontRecipe();
    return FontRecipeParser(fileName, recipe).readAll(text, error);
}

} // namespace contentgen
