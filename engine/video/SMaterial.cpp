/*
 * Holds a material's render state and texture layers and compares materials through a cached
 * 32-bit sort key. Setters skip unchanged values and raise a change bit for the part they touch;
 * refreshSortKey later rebuilds only the raised parts, just before a comparison needs them. The
 * key is a hash, so equal keys are followed by comparisons of the real fields. Layers own their
 * matrix and missing-texture name and hold a counted reference to their texture. The
 * colour-material flag is derived from lighting, the two colours and a separate request kept in
 * bit 0 of the key.
 */
#include "video/SMaterial.h"

#include "video/ITexture.h"

#include <cstdint>
#include <cstring>

namespace vuz {
namespace video {

namespace {

const u32 HASH_SEED = 1973;
const u32 HASH_FACTOR = 13;

// What hashing the bytes of a null pointer does to a hash: HASH_FACTOR to
// the power of the pointer's byte count.
constexpr u32 pointerHashScale()
{
    // Hashing a zero byte is h * 13 + 0, so a null pointer of 8 bytes multiplies the hash by 13
    // eight times. Unsigned wrap-around keeps the single multiplication equal to the eight steps.
    u32 scale = 1;
    for (std::size_t i = 0; i < sizeof(std::uintptr_t); ++i)
        scale *= HASH_FACTOR;
    return scale;
}
const u32 POINTER_HASH_SCALE = pointerHashScale();

// Together the three masks cover bits 1 to 31. Bit 0 is left out because it stores the
// colour-material request, which no rebuild of the key may overwrite.
const u32 KEY_TYPE_AND_FLAGS_MASK = 0xFF000000;
const u32 KEY_TEXTURE_MASK = 0x00FFF000;
const u32 KEY_STATE_MASK = 0x00000FFE;
// Flags 1 to 4 go into key bits 24 to 27.
const u32 KEY_FLAG_BITS = 0x1E;
const u32 KEY_FLAG_SHIFT = 23;
// Flags below 0x20 are part of the key's type-and-flags part; the state hash
// sees the others.
const u32 LOW_FLAGS = 0x1F;

const core::matrix4 IdentityMatrix;

// Takes the low byte first by shifting, so the hash does not depend on the machine's byte order.
// With h = 1973 and word = 1 the first step gives 1973 * 13 + 1 = 25650.
u32 foldWord(u32 h, u32 word)
{
    for (u32 i = 0; i < 4; ++i)
        h = h * HASH_FACTOR + ((word >> (8 * i)) & 0xFF);
    return h;
}

// Copying the bytes reads the float's representation without breaking the aliasing rules, as a
// pointer cast would.
u32 floatBits(f32 value)
{
    u32 bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

void putWord(u8* out, u32 word)
{
    for (u32 i = 0; i < 4; ++i)
        out[i] = static_cast<u8>(word >> (8 * i));
}

} // namespace

// ---------------------------------------------------------------- layer

SMaterialLayer::SMaterialLayer(const SMaterialLayer& other)
    : Texture(other.Texture), TextureMatrix(nullptr), MissingTextureName(nullptr)
{
    // The copy takes its own reference, which its destructor drops; the matrix and the name are
    // duplicated so that neither layer frees the other's.
    if (Texture)
        Texture->grab();
    if (other.TextureMatrix)
        TextureMatrix = new core::matrix4(*other.TextureMatrix);
    if (other.MissingTextureName)
        MissingTextureName = new core::stringc(*other.MissingTextureName);
}

SMaterialLayer::~SMaterialLayer()
{
    delete TextureMatrix;
    delete MissingTextureName;
    if (Texture)
        Texture->drop();
}

SMaterialLayer& SMaterialLayer::operator=(const SMaterialLayer& other)
{
    // Without this test the name would be assigned from its own buffer.
    if (this == &other)
        return *this;
    setTexture(other.Texture);
    copyTextureMatrixFrom(other.TextureMatrix);
    setMissingTextureName(other.MissingTextureName ? other.MissingTextureName->c_str() : nullptr);
    return *this;
}

// A null or empty name forgets the one held.
void SMaterialLayer::setMissingTextureName(const c8* name)
{
    if (!name || !name[0]) {
        delete MissingTextureName;
        MissingTextureName = nullptr;
    } else if (MissingTextureName) {
        *MissingTextureName = name;
    } else {
        MissingTextureName = new core::stringc(name);
    }
}

const core::matrix4& SMaterialLayer::getTextureMatrix() const
{
    return TextureMatrix ? *TextureMatrix : IdentityMatrix;
}

bool SMaterialLayer::hasEqualTextureMatrix(const SMaterialLayer& other) const
{
    if (TextureMatrix == other.TextureMatrix || !TextureMatrix || !other.TextureMatrix)
        return true;
    // Both flagged identity, or all sixteen elements equal.
    return *TextureMatrix == *other.TextureMatrix;
}

bool SMaterialLayer::operator==(const SMaterialLayer& other) const
{
    return Texture == other.Texture && hasEqualTextureMatrix(other);
}

void SMaterialLayer::setTexture(ITexture* texture)
{
    // The new texture is grabbed before the old one is dropped: if both are the same and this
    // layer holds the last reference, the opposite order would destroy it.
    if (texture)
        texture->grab();
    if (Texture)
        Texture->drop();
    Texture = texture;
}

core::matrix4& SMaterialLayer::getOrCreateTextureMatrix()
{
    if (!TextureMatrix)
        TextureMatrix = new core::matrix4();
    return *TextureMatrix;
}

void SMaterialLayer::setTextureMatrix(const core::matrix4& matrix)
{
    getOrCreateTextureMatrix() = matrix;
}

void SMaterialLayer::copyTextureMatrixFrom(const core::matrix4* source)
{
    // A null source frees the matrix and ends any reference handed out by
    // getOrCreateTextureMatrix. Otherwise an existing matrix is overwritten in place and such
    // references stay valid.
    if (!source) {
        delete TextureMatrix;
        TextureMatrix = nullptr;
    } else if (TextureMatrix) {
        *TextureMatrix = *source;
    } else {
        TextureMatrix = new core::matrix4(*source);
    }
}

// ---------------------------------------------------------------- material

SMaterial::SMaterial()
    : SortKey(1), MaterialType(EMT_SOLID), Flags(MATERIAL_DEFAULT_FLAGS), ZBuffer(ECFN_LESSEQUAL),
      AmbientColor(0xFFFFFFFF), EmissiveColor(0), SpecularColor(0xFFFFFFFF), Shininess(0.0f), Thickness(1.0f),
      Param1(0.0f), Param2(0.0f), ConstantAlpha(0.0f), Param4(0.0f), DiffuseColor(0xFFFFFFFF),
      ChangeBits(MATERIAL_DEFAULT_CHANGE_BITS)
{
}

void SMaterial::setMaterialType(E_MATERIAL_TYPE type)
{
    if (MaterialType == type)
        return;
    MaterialType = type;
    raise(EMC_TYPE_AND_FLAGS);
}

ITexture* SMaterial::getTexture(u32 layer) const
{
    return layer < MATERIAL_MAX_TEXTURES ? TextureLayer[layer].Texture : nullptr;
}

void SMaterial::setTexture(u32 layer, ITexture* texture)
{
    if (layer >= MATERIAL_MAX_TEXTURES)
        return;
    // Whoever sets a texture, even none, has decided what the layer shows.
    if (TextureLayer[layer].MissingTextureName)
        TextureLayer[layer].setMissingTextureName(nullptr);
    // This test comes after the name is cleared, so setting null on a layer that is already empty
    // still forgets its missing name.
    if (TextureLayer[layer].Texture == texture)
        return;
    raise(EMC_TEXTURE);
    TextureLayer[layer].setTexture(texture);
}

const c8* SMaterial::getMissingTextureName(u32 layer) const
{
    if (layer >= MATERIAL_MAX_TEXTURES || !TextureLayer[layer].MissingTextureName)
        return nullptr;
    return TextureLayer[layer].MissingTextureName->c_str();
}

// Raises no change bit, because the name takes part in neither the sort key nor the comparisons.
void SMaterial::setMissingTextureName(u32 layer, const c8* name)
{
    if (layer < MATERIAL_MAX_TEXTURES)
        TextureLayer[layer].setMissingTextureName(name);
}

const core::matrix4* SMaterial::getTextureMatrixPointer(u32 layer) const
{
    return layer < MATERIAL_MAX_TEXTURES ? TextureLayer[layer].TextureMatrix : nullptr;
}

const core::matrix4& SMaterial::getTextureMatrix(u32 layer) const
{
    return layer < MATERIAL_MAX_TEXTURES ? TextureLayer[layer].getTextureMatrix() : IdentityMatrix;
}

core::matrix4& SMaterial::getTextureMatrix(u32 layer)
{
    // Layers above 3 get a scratch identity whose writes go nowhere.
    if (layer >= MATERIAL_MAX_TEXTURES) {
        // One object is shared by all such calls and reset each time, so a reference kept from an
        // earlier call loses its contents.
        static core::matrix4 scratch;
        scratch.makeIdentity();
        return scratch;
    }
    // The caller may write through the returned reference unseen, so the change is raised up
    // front. Even a mere read through this overload raises it and creates the layer's matrix.
    raise(EMC_TEXTURE_MATRIX_0 << layer);
    return TextureLayer[layer].getOrCreateTextureMatrix();
}

void SMaterial::setTextureMatrix(u32 layer, const core::matrix4& matrix)
{
    if (layer >= MATERIAL_MAX_TEXTURES)
        return;
    raise(EMC_TEXTURE_MATRIX_0 << layer);
    TextureLayer[layer].setTextureMatrix(matrix);
}

bool SMaterial::getFlag(E_MATERIAL_FLAG flag) const
{
    // Answers with what was requested; the bit in Flags is the derived state and may be on without
    // a request.
    if (flag & EMF_COLOR_MATERIAL)
        return getColorMaterialRequest();
    return (Flags & flag) != 0;
}

void SMaterial::setFlag(E_MATERIAL_FLAG flag, bool value)
{
    if (flag & EMF_COLOR_MATERIAL) {
        if (value == getColorMaterialRequest())
            return;
        // The request is written straight into key bit 0. A change bit is raised only if
        // updateColorMaterial finds that the derived flag flips.
        SortKey = value ? (SortKey | 1u) : (SortKey & ~1u);
        updateColorMaterial();
        return;
    }
    if (((Flags & flag) != 0) == value)
        return;
    // Picks the key part that contains the flag, matching the split by LOW_FLAGS in
    // refreshSortKey.
    raise((flag & LOW_FLAGS) ? EMC_TYPE_AND_FLAGS : EMC_STATE);
    Flags = value ? (Flags | flag) : (Flags & ~static_cast<u32>(flag));
    if (flag & EMF_LIGHTING)
        updateColorMaterial();
}

// Has to run after each change to lighting, the request, or the ambient or diffuse colour. With
// lighting on and no request, ambient 0xFFFFFFFF and diffuse 0xFF0000FF turn the flag off; making
// the two equal turns it on again.
void SMaterial::updateColorMaterial()
{
    const bool derived =
        (Flags & EMF_LIGHTING) == 0 || getColorMaterialRequest() || DiffuseColor == AmbientColor;
    if (derived == isColorMaterial())
        return;
    Flags = derived ? (Flags | EMF_COLOR_MATERIAL) : (Flags & ~static_cast<u32>(EMF_COLOR_MATERIAL));
    raise(EMC_TYPE_AND_FLAGS);
}

void SMaterial::setZBufferFunc(u32 func)
{
    // Only the low three bits are replaced: a ZBuffer of 0x13 and func 9 give 0x10 | 1 = 0x11.
    const u32 word = (ZBuffer & ~7u) | (func & 7u);
    if (word == ZBuffer)
        return;
    ZBuffer = word;
    raise(EMC_STATE);
}

void SMaterial::setAmbientColor(SColor color)
{
    if (AmbientColor == color)
        return;
    AmbientColor = color;
    raise(EMC_STATE);
    updateColorMaterial();
}

void SMaterial::setDiffuseColor(SColor color)
{
    if (DiffuseColor == color)
        return;
    DiffuseColor = color;
    // Diffuse has a change bit of its own because the key leaves it out; the comparisons test it
    // separately.
    raise(EMC_DIFFUSE);
    updateColorMaterial();
}

void SMaterial::setEmissiveColor(SColor color)
{
    if (EmissiveColor == color)
        return;
    EmissiveColor = color;
    raise(EMC_STATE);
}

void SMaterial::setSpecularColor(SColor color)
{
    if (SpecularColor == color)
        return;
    SpecularColor = color;
    raise(EMC_STATE);
}

void SMaterial::setStateFloat(f32& field, f32 value)
{
    // A NaN differs from itself, so setting one stores it and raises the change every time.
    if (field == value)
        return;
    field = value;
    raise(EMC_STATE);
}

void SMaterial::setShininess(f32 value) { setStateFloat(Shininess, value); }
void SMaterial::setThickness(f32 value) { setStateFloat(Thickness, value); }
void SMaterial::setParam1(f32 value) { setStateFloat(Param1, value); }
void SMaterial::setParam2(f32 value) { setStateFloat(Param2, value); }
void SMaterial::setConstantAlpha(f32 value) { setStateFloat(ConstantAlpha, value); }
void SMaterial::setParam4(f32 value) { setStateFloat(Param4, value); }

// Const, yet it writes SortKey and ChangeBits, so comparing two const materials can modify both.
// Concurrent comparisons of a material with raised key bits would need outside locking.
void SMaterial::refreshSortKey() const
{
    if ((ChangeBits & EMC_KEY_PARTS) == 0)
        return;

    if (ChangeBits & EMC_TYPE_AND_FLAGS) {
        const u32 type = static_cast<u32>(MaterialType);
        // Folds the type into four bits: type 3 gives 13 * 3 + 3 = 42, whose low bits are 10. Type
        // 11 gives 154 and also ends in 10, which is why comparisons look at MaterialType as well.
        const u32 typeBits = ((13 * (type & 15) + type) & 0xF) << 28;
        const u32 flagBits = (Flags & KEY_FLAG_BITS) << KEY_FLAG_SHIFT;
        SortKey = (SortKey & ~KEY_TYPE_AND_FLAGS_MASK) | typeBits | flagBits;
    }

    if (ChangeBits & EMC_TEXTURE) {
        // Every byte of each pointer value, low byte first (8 bytes here). The
        // zero bytes of an empty layer only scale the hash, in one step.
        u32 h = HASH_SEED;
        for (u32 layer = 0; layer < MATERIAL_MAX_TEXTURES; ++layer) {
            const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(TextureLayer[layer].Texture);
            if (address == 0) {
                h *= POINTER_HASH_SCALE;
                continue;
            }
            for (u32 i = 0; i < sizeof(address); ++i)
                h = h * HASH_FACTOR + static_cast<u32>((address >> (8 * i)) & 0xFF);
        }
        // Hash bits 8 to 19 become key bits 12 to 23: h = 0x12345678 gives 0x456000. As the input
        // is addresses, the resulting order can differ between runs.
        SortKey = (SortKey & ~KEY_TEXTURE_MASK) | (((h >> 8) & 0xFFF) << 12);
    }

    if (ChangeBits & EMC_STATE) {
        u32 h = HASH_SEED;
        // Each value folded here needs a setter that raises EMC_STATE, or the key goes stale.
        h = foldWord(h, Flags & ~LOW_FLAGS);
        h = foldWord(h, ZBuffer);
        h = foldWord(h, AmbientColor.color);
        h = foldWord(h, EmissiveColor.color);
        h = foldWord(h, SpecularColor.color);
        h = foldWord(h, floatBits(Shininess));
        h = foldWord(h, floatBits(Thickness));
        h = foldWord(h, floatBits(Param1));
        h = foldWord(h, floatBits(Param2));
        h = foldWord(h, floatBits(ConstantAlpha));
        h = foldWord(h, floatBits(Param4));
        // Bit 0 is masked off to spare the request: h = 0x45700 shifts to 0x457 and enters the key
        // as 0x456.
        SortKey = (SortKey & ~KEY_STATE_MASK) | ((h >> 8) & KEY_STATE_MASK);
    }

    // Bits outside the key parts, such as the one for diffuse, stay raised.
    ChangeBits &= ~static_cast<u32>(EMC_KEY_PARTS);
}

bool SMaterial::equalsExceptDiffuseAndLayers(const SMaterial& other) const
{
    // Callers refresh both keys first. The key test rejects most unequal pairs cheaply; it also
    // covers the texture hash and the request bit, so different textures usually fail here
    // already.
    return SortKey == other.SortKey && equalsExceptKeyDiffuseAndLayers(other);
}

bool SMaterial::equalsExceptKeyDiffuseAndLayers(const SMaterial& other) const
{
    return MaterialType == other.MaterialType && AmbientColor == other.AmbientColor &&
           EmissiveColor == other.EmissiveColor && SpecularColor == other.SpecularColor &&
           Shininess == other.Shininess && Thickness == other.Thickness && Flags == other.Flags &&
           ZBuffer == other.ZBuffer && Param1 == other.Param1 && Param2 == other.Param2 &&
           ConstantAlpha == other.ConstantAlpha && Param4 == other.Param4;
}

bool SMaterial::differsOnlyInTexture(const SMaterial& other, u32 layer) const
{
    const u32 keyParts = EMC_TYPE_AND_FLAGS | EMC_STATE;
    // The keys are not refreshed here; a pending type or state change means the key cannot be
    // relied on, and the answer is false. A pending texture change does no harm, as those bits are
    // masked out below.
    if ((ChangeBits & keyParts) != 0 || (other.ChangeBits & keyParts) != 0)
        return false;
    if (((SortKey ^ other.SortKey) & ~KEY_TEXTURE_MASK) != 0 || !equalsExceptKeyDiffuseAndLayers(other) ||
        DiffuseColor != other.DiffuseColor)
        return false;
    for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i) {
        const SMaterialLayer& mine = TextureLayer[i];
        const SMaterialLayer& theirs = other.TextureLayer[i];
        // A texture matrix on either side refuses the match, even if both are equal. The texture
        // at the given layer is not compared, so two identical materials also pass.
        if (mine.TextureMatrix || theirs.TextureMatrix || (i != layer && mine.Texture != theirs.Texture))
            return false;
    }
    return true;
}

// Looser than operator==: diffuse is ignored under colour material, and texture matrices are not
// compared.
bool SMaterial::equalsForBatch(const SMaterial& other) const
{
    refreshSortKey();
    other.refreshSortKey();
    if (!equalsExceptDiffuseAndLayers(other))
        return false;
    // Flags are equal here, so both materials agree on colour material.
    if (!isColorMaterial() && DiffuseColor != other.DiffuseColor)
        return false;
    for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i) {
        if (TextureLayer[i].Texture != other.TextureLayer[i].Texture)
            return false;
    }
    return true;
}

bool SMaterial::equalsFor3DMode(const SMaterial& other) const
{
    return *this == other;
}

bool SMaterial::operator==(const SMaterial& other) const
{
    refreshSortKey();
    other.refreshSortKey();
    if (!equalsExceptDiffuseAndLayers(other) || DiffuseColor != other.DiffuseColor)
        return false;
    // Unlike equalsForBatch, this goes through the layer comparison, which takes texture matrices
    // into account.
    for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i) {
        if (TextureLayer[i] != other.TextureLayer[i])
            return false;
    }
    return true;
}

bool SMaterial::operator<(const SMaterial& other) const
{
    refreshSortKey();
    other.refreshSortKey();
    // Different keys decide at once, which groups materials by type, then flags, then textures,
    // then state.
    if (SortKey != other.SortKey)
        return SortKey < other.SortKey;

    const u32 mine = (Flags & LOW_FLAGS) | (static_cast<u32>(MaterialType) << 4);
    const u32 theirs = (other.Flags & LOW_FLAGS) | (static_cast<u32>(other.MaterialType) << 4);
    if (mine != theirs)
        return static_cast<s32>(mine - theirs) < 0;

    // Kept: any lower texture decides, a higher one does not end the test.
    for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i) {
        if (reinterpret_cast<std::uintptr_t>(TextureLayer[i].Texture) <
            reinterpret_cast<std::uintptr_t>(other.TextureLayer[i].Texture))
            return true;
    }

    // Byte order of the flag word through the parameters, as stored
    // little-endian; diffuse joins only when this material has no colour
    // material.
    auto serialise = [](const SMaterial& m, u8* out) {
        // Diffuse has to stay the last word so that the shorter comparison can leave it out.
        const u32 words[12] = {m.Flags,
                               m.ZBuffer,
                               m.AmbientColor.color,
                               m.EmissiveColor.color,
                               m.SpecularColor.color,
                               floatBits(m.Shininess),
                               floatBits(m.Thickness),
                               floatBits(m.Param1),
                               floatBits(m.Param2),
                               floatBits(m.ConstantAlpha),
                               floatBits(m.Param4),
                               m.DiffuseColor.color};
        for (u32 i = 0; i < 12; ++i)
            putWord(out + 4 * i, words[i]);
    };
    u8 a[48];
    u8 b[48];
    serialise(*this, a);
    serialise(other, b);
    const std::size_t bytes = isColorMaterial() ? 44 : 48;
    // Bytes are compared lowest first, so the order is not numeric: 0x100 is stored as 00 01 and
    // sorts before 0x001, stored as 01 00.
    return std::memcmp(a, b, bytes) < 0;
}

} // namespace video
} // namespace vuz
