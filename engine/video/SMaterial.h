#pragma once

#include "core/SColor.h"
#include "core/matrix4.h"
#include "core/vuzString.h"
#include "core/vuzTypes.h"

namespace vuz {
namespace video {

class ITexture;

// Index into the driver's renderer registry. Ids from 27 on are registered
// at run time, so any s32 is a valid value.
enum E_MATERIAL_TYPE : s32 {
    EMT_SOLID = 0,
    EMT_SOLID_2LAYER = 1,
    EMT_SOLID_2LAYER_DECAL = 2,
    EMT_LIGHTMAP = 3,
    EMT_LIGHTMAP_ADD = 4,
    EMT_LIGHTMAP_M2 = 5,
    EMT_LIGHTMAP_M4 = 6,
    EMT_LIGHTMAP_LIGHT = 7,
    EMT_LIGHTMAP_LIGHT_M2 = 8,
    EMT_LIGHTMAP_LIGHT_M4 = 9,
    EMT_DETAIL_MAP = 10,
    EMT_SPHERE_MAP = 11,
    EMT_REFLECTION_2LAYER = 12,
    EMT_TRANS_ADD = 13,
    EMT_TRANS_ALPHACH = 14,
    EMT_TRANS_ALPHACH_REF = 15,
    EMT_TRANS_VERTEX_ALPHA = 16,
    EMT_TRANS_REFLECTION_2LAYER = 17,
    EMT_NORMALMAP_SOLID = 18,
    EMT_NORMALMAP_TRANS_ADD = 19,
    EMT_NORMALMAP_TRANS_VERTEXALPHA = 20,
    EMT_PARALLAXMAP_SOLID = 21,
    EMT_PARALLAXMAP_TRANS_ADD = 22,
    EMT_PARALLAXMAP_TRANS_VERTEXALPHA = 23,
    EMT_ONETEXTURE_BLEND = 24,
    EMT_TRANS_TEXTURE_VERTEX_ALPHA = 25,
    EMT_2D_ALPHA = 26,
};

const u32 BUILT_IN_MATERIAL_TYPE_COUNT = 27;

// Registry names of the built-in types, null-terminated.
inline constexpr const c8* const sBuiltInMaterialTypeNames[BUILT_IN_MATERIAL_TYPE_COUNT + 1] = {
    "solid",
    "solid_2layer",
    "solid_2layer_decal",
    "lightmap",
    "lightmap_add",
    "lightmap_m2",
    "lightmap_m4",
    "lightmap_light",
    "lightmap_light_m2",
    "lightmap_light_m4",
    "detail_map",
    "sphere_map",
    "reflection_2layer",
    "trans_add",
    "trans_alphach",
    "trans_alphach_ref",
    "trans_vertex_alpha",
    "trans_reflection_2layer",
    "normalmap_solid",
    "normalmap_trans_add",
    "normalmap_trans_vertexalpha",
    "parallaxmap_solid",
    "parallaxmap_trans_add",
    "parallaxmap_trans_vertexalpha",
    "onetexture_blend",
    "trans_texture_vertex_alpha",
    "2d_alpha",
    nullptr,
};

// Arguments of setFlag. All but EMF_COLOR_MATERIAL are bits of the flag word.
enum E_MATERIAL_FLAG : u32 {
    EMF_GOURAUD_SHADING = 0x1,
    EMF_LIGHTING = 0x2,
    // The request lives in bit 0 of the sort key; bit 0x4 of the flag word is
    // the derived state (see SMaterial::isColorMaterial).
    EMF_COLOR_MATERIAL = 0x4,
    EMF_NORMALIZE_NORMALS = 0x8,
    EMF_FOG_ENABLE = 0x10,
    EMF_WIREFRAME = 0x20,
    EMF_POINTCLOUD = 0x40,
    EMF_ZBUFFER = 0x80,
    EMF_ZWRITE_ENABLE = 0x100,
    EMF_BACK_FACE_CULLING = 0x200,
    EMF_FRONT_FACE_CULLING = 0x400,
    EMF_2D_USE_VERTEX_ALPHA = 0x800,
    EMF_2D_USE_TEXTURE_ALPHA = 0x1000,
};

// Depth functions of the material's depth word, bits 0-2.
enum E_COMPARISON_FUNC : u32 {
    ECFN_NEVER = 0,
    ECFN_LESS = 1,
    ECFN_EQUAL = 2,
    ECFN_LESSEQUAL = 3,
    ECFN_GREATER = 4,
    ECFN_NOTEQUAL = 5,
    ECFN_GREATEREQUAL = 6,
    ECFN_ALWAYS = 7,
};

// What a write changed, kept until the next key refresh.
enum E_MATERIAL_CHANGE : u32 {
    // Type, a flag below 0x20 or the derived colour-material bit.
    EMC_TYPE_AND_FLAGS = 0x1,
    EMC_TEXTURE = 0x2,
    // Anything else hashed into the key's state part.
    EMC_STATE = 0x4,
    EMC_DIFFUSE = 0x8,
    // Layer i's texture matrix was handed out for writing: 0x10 << i.
    EMC_TEXTURE_MATRIX_0 = 0x10,
    // Bits the key refresh consumes.
    EMC_KEY_PARTS = 0x7,
};

const u32 MATERIAL_MAX_TEXTURES = 4;
const u32 MATERIAL_DEFAULT_FLAGS = 0x387;
// 0x10 to 0x80 are set but never read; the type and texture parts of a new
// material's key stay uncomputed until they change.
const u32 MATERIAL_DEFAULT_CHANGE_BITS = 0xFC;

class SMaterial;

// One texture unit's worth of a material: a texture, referenced while held,
// an optional owned texture matrix, and the name of a texture a file asked for
// that could not be had (owned, absent on every layer that does not need it).
class SMaterialLayer
{
public:
    SMaterialLayer() : Texture(nullptr), TextureMatrix(nullptr), MissingTextureName(nullptr) {}
    SMaterialLayer(const SMaterialLayer& other);
    ~SMaterialLayer();

    SMaterialLayer& operator=(const SMaterialLayer& other);

    ITexture* getTexture() const { return Texture; }

    // Null when the layer has no matrix of its own (identity).
    const core::matrix4* getTextureMatrixPointer() const { return TextureMatrix; }

    // The layer's matrix, or the identity when it has none.
    const core::matrix4& getTextureMatrix() const;

    // Same texture, and matrices equal by the material rule: the same object,
    // either absent, both flagged identity, or all 16 elements equal.
    bool operator==(const SMaterialLayer& other) const;
    bool operator!=(const SMaterialLayer& other) const { return !(*this == other); }

    bool hasEqualTextureMatrix(const SMaterialLayer& other) const;

private:
    friend class SMaterial;

    void setTexture(ITexture* texture);
    core::matrix4& getOrCreateTextureMatrix();
    void setTextureMatrix(const core::matrix4& matrix);
    void copyTextureMatrixFrom(const core::matrix4* source);
    void setMissingTextureName(const c8* name);

    ITexture* Texture;
    core::matrix4* TextureMatrix;
    core::stringc* MissingTextureName;
};

// The render-state record handed to the driver. Its sort key is a cache:
// every write records what changed, and comparisons refresh the key.
class SMaterial
{
public:
    SMaterial();
    SMaterial(const SMaterial& other) = default;
    SMaterial& operator=(const SMaterial& other) = default;
    ~SMaterial() = default;

    E_MATERIAL_TYPE getMaterialType() const { return MaterialType; }
    void setMaterialType(E_MATERIAL_TYPE type);

    const SMaterialLayer& getLayer(u32 layer) const { return TextureLayer[layer]; }
    // Null for layers above 3.
    ITexture* getTexture(u32 layer) const;
    // Layers above 3 are ignored; grabs the new texture, drops the old, and
    // forgets a missing texture's name.
    void setTexture(u32 layer, ITexture* texture);

    // The name of a texture that a file gave the layer and that could not be
    // had, kept so that writing the material again names it still; null when
    // there is none. Not part of the render state.
    const c8* getMissingTextureName(u32 layer) const;
    void setMissingTextureName(u32 layer, const c8* name);

    // Null when the layer has no matrix (or for layers above 3).
    const core::matrix4* getTextureMatrixPointer(u32 layer) const;
    // The layer's matrix or the identity.
    const core::matrix4& getTextureMatrix(u32 layer) const;
    // Writable matrix of layers 0-3, made (identity) on first use; raises
    // change bit 0x10 << layer. Layer matrices are not part of the key.
    core::matrix4& getTextureMatrix(u32 layer);
    void setTextureMatrix(u32 layer, const core::matrix4& matrix);

    // EMF_COLOR_MATERIAL reads the request bit, other flags the flag word.
    bool getFlag(E_MATERIAL_FLAG flag) const;
    void setFlag(E_MATERIAL_FLAG flag, bool value);
    u32 getFlags() const { return Flags; }
    // The derived colour-material state (flag word bit 0x4): lighting off, or
    // the request, or diffuse equal to ambient.
    bool isColorMaterial() const { return (Flags & EMF_COLOR_MATERIAL) != 0; }

    // Low three bits of the depth word.
    E_COMPARISON_FUNC getZBufferFunc() const { return static_cast<E_COMPARISON_FUNC>(ZBuffer & 7); }
    void setZBufferFunc(u32 func);
    // The whole depth word; only its low three bits are ever written.
    u32 getZBufferWord() const { return ZBuffer; }

    SColor getAmbientColor() const { return AmbientColor; }
    void setAmbientColor(SColor color);
    SColor getEmissiveColor() const { return EmissiveColor; }
    void setEmissiveColor(SColor color);
    SColor getSpecularColor() const { return SpecularColor; }
    void setSpecularColor(SColor color);
    SColor getDiffuseColor() const { return DiffuseColor; }
    void setDiffuseColor(SColor color);

    f32 getShininess() const { return Shininess; }
    void setShininess(f32 value);
    // Point size and line width.
    f32 getThickness() const { return Thickness; }
    void setThickness(f32 value);
    f32 getParam1() const { return Param1; }
    void setParam1(f32 value);
    f32 getParam2() const { return Param2; }
    void setParam2(f32 value);
    // The game's whole-draw alpha; no built-in renderer reads it.
    f32 getConstantAlpha() const { return ConstantAlpha; }
    void setConstantAlpha(f32 value);
    f32 getParam4() const { return Param4; }
    void setParam4(f32 value);

    u32 getSortKey() const { return SortKey; }
    u32 getChangeBits() const { return ChangeBits; }
    // Brings the key up to date from the change bits.
    void refreshSortKey() const;

    // Whether a pending 2D batch may keep drawing with other instead of this:
    // diffuse is ignored under colour material and layer matrices are not
    // compared. Refreshes both keys.
    bool equalsForBatch(const SMaterial& other) const;
    // Whether the renderer must be told of a change: the batch rule, with
    // diffuse always compared and layer matrices compared. Refreshes both keys.
    bool equalsFor3DMode(const SMaterial& other) const;

    // Whether this material is other but for layer's texture, so that a copy
    // of other with a new texture there may be made by setting the texture
    // alone: the same fields, the keys' type-and-flags and state parts
    // computed and alike, the same textures on the other layers, and no layer
    // matrix on either. The key's texture part is not compared.
    bool differsOnlyInTexture(const SMaterial& other, u32 layer) const;

    bool operator==(const SMaterial& other) const;
    bool operator!=(const SMaterial& other) const { return !(*this == other); }
    // The scene manager's sort order. Refreshes both keys.
    bool operator<(const SMaterial& other) const;

private:
    void raise(u32 bits) { ChangeBits |= bits; }
    bool getColorMaterialRequest() const { return (SortKey & 1) != 0; }
    void updateColorMaterial();
    bool equalsExceptDiffuseAndLayers(const SMaterial& other) const;
    bool equalsExceptKeyDiffuseAndLayers(const SMaterial& other) const;
    void setStateFloat(f32& field, f32 value);

    // Colour-material request in bit 0.
    mutable u32 SortKey;
    E_MATERIAL_TYPE MaterialType;
    SMaterialLayer TextureLayer[MATERIAL_MAX_TEXTURES];
    u32 Flags;
    u32 ZBuffer;
    SColor AmbientColor;
    SColor EmissiveColor;
    SColor SpecularColor;
    f32 Shininess;
    f32 Thickness;
    f32 Param1;
    f32 Param2;
    f32 ConstantAlpha;
    f32 Param4;
    SColor DiffuseColor;
    mutable u32 ChangeBits;
};

} // namespace video
} // namespace vuz
