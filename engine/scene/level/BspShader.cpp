/*
 * Turns the words of parsed shader scripts into values the renderer can use: waves, blend modes,
 * culling, depth tests and texture lists. The readers share a cursor, pos, which moves past a word
 * and the one separator after it, so calls can be chained along a text. After the last word the
 * cursor stands one past the text's size, and the readers accept that as the end. Word tables are
 * matched by index, and those indices go straight into switches and packed material parameters. A
 * shader's parsed block is shared between copies by reference count.
 */
#include "scene/level/IBspShader.h"

#include "io/FileExtension.h"
#include "io/IFileSystem.h"
#include "video/IVideoDriver.h"
#include "video/SMaterial.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace vuz {
namespace scene {
namespace bspshader {

namespace {

// The order is fixed: an index here is an EBlendName value, and getBlendFunc also packs it into a
// material parameter as the blend factor's code.
const c8* BlendNames[] = {"gl_zero",
                                "gl_one",
                                "gl_dst_color",
                                "gl_one_minus_dst_color",
                                "gl_src_color",
                                "gl_one_minus_src_color",
                                "gl_src_alpha",
                                "gl_one_minus_src_alpha",
                                "gl_dst_alpha",
                                "gl_one_minus_dst_alpha",
                                "gl_src_alpha_sat",
                                "add",
                                "filter",
                                "blend",
                                "ge128",
                                "gt0"};
enum EBlendName : s32 {
    BLEND_ZERO = 0,
    BLEND_ONE = 1,
    BLEND_SRC_COLOR = 4,
    BLEND_SRC_ALPHA = 6,
    BLEND_ONE_MINUS_SRC_ALPHA = 7,
    BLEND_ADD = 11,
    BLEND_FILTER = 12,
    BLEND_BLEND = 13,
    BLEND_GE128 = 14,
    BLEND_GT0 = 15
};

// SModifierFunction::evaluate switches on these indices, so a new wave goes at the end and needs
// its own case there.
const c8* WaveNames[] = {"sin", "cos", "square", "triangle", "sawtooth", "inversesawtooth"};
const c8* CullOffNames[] = {"none", "disable"};
const c8* DepthNames[] = {"lequal", "equal"};
const c8* TextureExtensions[] = {".jpg", ".tga"};

// Takes the list's length from its type, so a table can grow without a count to keep in step.
template <u32 N>
s32 matchWord(const core::stringc& text, u32& pos, const c8* (&list)[N])
{
    return isEqual(text, pos, list, N);
}

// One step of an 8-bit alpha channel.
const f32 Alpha1 = 1.0f / 255.0f;
// The packed value for gl_dst_color, gl_zero and modulate 4.
const f32 FilterPacked = 262656.0f;
// Fraction digits past the table of powers are cut.
const u32 MaxFractionDigits = 15;

bool isDigit(c8 c) { return c >= '0' && c <= '9'; }

// The stem of a texture name: up to its last '.', empty when that is its first byte.
core::stringc stemOf(const core::stringc& piece)
{
    const s32 dot = piece.findLast('.');
    if (dot < 0)
        return piece;
    return piece.subString(0, dot);
}

// Tries ".jpg" before ".tga", whatever extension the script gave. A file that exists but yields no
// texture does not end the search; the next spelling is tried. Null means that none worked, or
// that there is no file system or driver.
video::ITexture* findTexture(const core::stringc& stem, io::IFileSystem* fileSystem, video::IVideoDriver* driver)
{
    if (!fileSystem || !driver)
        return nullptr;
    // A level's loose textures often carry upper-case extensions.
    for (const c8* extension : TextureExtensions) {
        for (const std::string& spelling : io::extensionSpellings(extension)) {
            const core::stringc name = stem + spelling.c_str();
            if (!fileSystem->existFile(name))
                continue;
            if (video::ITexture* texture = driver->getTexture(name))
                return texture;
        }
    }
    return nullptr;
}

} // namespace

// Finds the first variable of that name. Names may repeat within a group, so a caller that needs
// all of them has to walk Variables itself.
s32 SVarGroup::getIndex(const c8* name) const
{
    for (u32 i = 0; i < Variables.size(); ++i)
        if (Variables[i].name == name)
            return static_cast<s32>(i);
    return -1;
}

// A missing name gives the shared empty string, so callers need no test of their own. Otherwise
// the reference points into Variables and lasts no longer than that entry.
const core::stringc& SVarGroup::get(const c8* name) const
{
    const s32 index = getIndex(name);
    return index < 0 ? vuzEmptyStringc : Variables[static_cast<u32>(index)].content;
}

SShader::SShader(const SShader& other) : id(other.id), name(other.name), Block(other.Block)
{
    if (Block)
        Block->grab();
}

SShader& SShader::operator=(const SShader& other)
{
    // The new block is grabbed before the old one is dropped. On self-assignment the other order
    // could free the block while it is still needed.
    if (other.Block)
        other.Block->grab();
    if (Block)
        Block->drop();
    id = other.id;
    name = other.name;
    Block = other.Block;
    return *this;
}

SShader::~SShader()
{
    if (Block)
        Block->drop();
}

// Matches a whole word at pos, case-sensitively, and returns its index, or -2 with pos unchanged.
// For "gl_one gl_zero" the first call on BlendNames returns 1 and sets pos to 7; the second
// returns 0 and sets pos to 15, one past the size of 14.
s32 isEqual(const core::stringc& text, u32& pos, const c8** list, u32 listSize)
{
    // A cursor past the end must stop here, as the subtraction below is unsigned and would wrap.
    if (!list || listSize == 0 || pos > text.size())
        return -2;
    const u32 left = text.size() - pos;
    for (u32 i = 0; i < listSize; ++i) {
        const u32 length = static_cast<u32>(std::strlen(list[i]));
        if (length > left || std::memcmp(text.c_str() + pos, list[i], length) != 0)
            continue;
        // A word has to end at a space or at the text's end; otherwise "gl_one" would match the
        // start of "gl_one_minus_src_alpha".
        const c8 after = text[pos + length];
        if (after != 0 && after != ' ')
            continue;
        pos += length + 1;
        return static_cast<s32>(i);
    }
    return -2;
}

f32 getAsFloat(const core::stringc& text, u32& pos)
{
    static const f32 fractions[MaxFractionDigits + 1] = {1.0f,    0.1f,    0.01f,    0.001f,    0.0001f,    1e-5f,
                                                         1e-6f,   1e-7f,   1e-8f,    1e-9f,     1e-10f,     1e-11f,
                                                         1e-12f,  1e-13f,  1e-14f,   1e-15f};
    // Nothing past the text is read.
    if (pos >= text.size())
        return 0.0f;
    const c8* in = text.c_str();
    u32 i = pos;
    const bool negative = in[i] == '-';
    if (negative)
        ++i;

    u32 whole = 0;
    while (isDigit(in[i]))
        whole = whole * 10 + static_cast<u32>(in[i++] - '0');
    f32 value = static_cast<f32>(whole);

    if (in[i] == '.') {
        ++i;
        u64 fraction = 0;
        u32 digits = 0;
        for (; isDigit(in[i]); ++i) {
            if (digits < MaxFractionDigits) {
                fraction = fraction * 10 + static_cast<u64>(in[i] - '0');
                ++digits;
            }
        }
        // The digit count picks the power, so leading zeros count: ".05" is 5 with two digits, 5 x
        // 0.01.
        value += static_cast<f32>(fraction) * fractions[digits];

        if (in[i] == 'e') {
            // Zero stays zero whatever the exponent.
            ++i;
            const bool negativeExponent = in[i] == '-';
            if (negativeExponent)
                ++i;
            u32 exponent = 0;
            for (; isDigit(in[i]); ++i) {
                // Far past any f32: the value is 0 or infinite either way.
                if (exponent < 1000)
                    exponent = exponent * 10 + static_cast<u32>(in[i] - '0');
            }
            const f64 power = std::pow(10.0, negativeExponent ? -static_cast<f64>(exponent) : exponent);
            // A large exponent makes the power infinite, and zero times infinity would be NaN.
            const f64 scaled = value == 0.0f ? 0.0 : static_cast<f64>(value) * power;
            // The range is tested first because converting a double beyond f32's range is
            // undefined.
            value = scaled > std::numeric_limits<f32>::max() ? std::numeric_limits<f32>::infinity()
                                                              : static_cast<f32>(scaled);
        }
    }
    pos = i + 1;
    return negative ? -value : value;
}

// Reads a wave name and then base, amp, phase and freq, in that order. "sin 0.5 0.25 0 2" fills
// all five fields; numbers missing at the end become 0, and an empty text leaves f as it was.
void getModifierFunc(SModifierFunction& f, const core::stringc& text, u32& pos)
{
    if (text.empty())
        return;
    const s32 wave = matchWord(text, pos, WaveNames);
    f.func = wave < 0 ? 0 : wave;
    f.base = getAsFloat(text, pos);
    f.amp = getAsFloat(text, pos);
    f.phase = getAsFloat(text, pos);
    f.freq = getAsFloat(text, pos);
}

f32 SModifierFunction::evaluate(f32 t) const
{
    f32 x = (t + phase) * freq;
    // Keeps the part within one period. With phase 0 and freq 2, t = 1.25 gives 2.5 and so 0.5;
    // floor also brings negative times into range, -0.25 becoming 0.75.
    x -= std::floor(x);
    f32 value = 0.0f;
    switch (func) {
    case 0:
        value = static_cast<f32>(std::sin(2.0 * core::PI64 * x));
        break;
    case 1:
        value = static_cast<f32>(std::cos(2.0 * core::PI64 * x));
        break;
    case 2:
        value = x < 0.5f ? 1.0f : -1.0f;
        break;
    case 3:
        value = x < 0.5f ? 2.0f * x - 1.0f : 2.0f - 2.0f * x;
        break;
    case 4:
        value = x;
        break;
    case 5:
        value = 1.0f - x;
        break;
    default:
        break;
    }
    return base + value * amp;
}

// Overwrites blend only when the text starts with a known word, so a caller can run it for several
// variables in turn and the last one recognised wins. Solid and additive results leave param0 as
// the caller set it.
void getBlendFunc(const core::stringc& text, SBlendFunc& blend)
{
    if (text.empty())
        return;
    u32 pos = 0;
    const s32 first = matchWord(text, pos, BlendNames);
    if (first < 0)
        return;
    const s32 second = matchWord(text, pos, BlendNames);

    switch (first) {
    case BLEND_ONE:
        if (second == BLEND_ZERO) {
            blend.type = video::EMT_SOLID;
            blend.isTransparent = false;
            return;
        }
        if (second == BLEND_ONE) {
            blend.type = video::EMT_TRANS_ADD;
            blend.isTransparent = true;
            return;
        }
        break;
    case BLEND_SRC_ALPHA:
        if (second == BLEND_ONE_MINUS_SRC_ALPHA) {
            blend.type = video::EMT_TRANS_ALPHACH;
            blend.param0 = Alpha1;
            blend.isTransparent = true;
            return;
        }
        break;
    // From here on one word stands for the whole mode, and a second word is ignored.
    case BLEND_ADD:
        blend.type = video::EMT_TRANS_ADD;
        blend.isTransparent = true;
        return;
    case BLEND_FILTER:
        blend.type = video::EMT_ONETEXTURE_BLEND;
        blend.param0 = FilterPacked;
        blend.isTransparent = false;
        return;
    case BLEND_BLEND:
        blend.type = video::EMT_TRANS_ALPHACH;
        blend.param0 = Alpha1;
        blend.isTransparent = true;
        return;
    case BLEND_GE128:
        blend.type = video::EMT_TRANS_ALPHACH_REF;
        blend.param0 = 0.5f;
        blend.isTransparent = true;
        return;
    case BLEND_GT0:
        blend.type = video::EMT_TRANS_ALPHACH_REF;
        blend.param0 = Alpha1;
        blend.isTransparent = true;
        return;
    default:
        break;
    }
    // Any other pair: source and destination factors packed for the one-texture blend.
    blend.type = video::EMT_ONETEXTURE_BLEND;
    // Modulate sits above bit 16, the source factor above bit 8 and the destination factor below.
    // With modulate 4, "gl_dst_color gl_src_color" packs to 262144 + 512 + 4 = 262660.
    blend.param0 = static_cast<f32>((blend.modulate << 16) | (first << 8) | second);
    blend.isTransparent = !(first == BLEND_SRC_COLOR && second == BLEND_ZERO);
}

// True when the text does not start with "none" or "disable", an empty text included. The result
// can therefore serve directly as the back-face culling flag: culling stays on unless the script
// turns it off.
bool isDisabled(const core::stringc& text)
{
    u32 pos = 0;
    return matchWord(text, pos, CullOffNames) < 0;
}

s32 getDepthFunction(const core::stringc& text)
{
    u32 pos = 0;
    // "lequal" is the material's own default; "equal" keeps a stage to the
    // pixels an earlier stage of the same face left at its depth.
    return matchWord(text, pos, DepthNames) == 1 ? video::ECFN_EQUAL : video::ECFN_LESSEQUAL;
}

// Adds one entry per space-separated name, null where no texture was found, so positions match the
// text. "a.tga b.jpg" looks up the stems "a" and "b" and leaves pos at 12.
void getTextures(core::array<video::ITexture*>& textures, const core::stringc& text, u32& pos,
                 io::IFileSystem* fileSystem, video::IVideoDriver* driver)
{
    textures.clear();
    // A cursor already past the end still yields one entry, so the array is not empty after a
    // call.
    if (pos > text.size()) {
        textures.push_back(findTexture(core::stringc(), fileSystem, driver));
        return;
    }
    bool last = false;
    while (!last) {
        const s32 space = text.findNext(' ', pos);
        u32 end = text.size();
        last = space < 0;
        if (!last)
            end = static_cast<u32>(space);
        const core::stringc piece = text.subString(pos, static_cast<s32>(end - pos));
        pos = end + 1;
        textures.push_back(findTexture(stemOf(piece), fileSystem, driver));
    }
}

} // namespace bspshader
} // namespace scene
} // namespace vuz
