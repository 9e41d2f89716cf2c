#pragma once

#include "core/IReferenceCounted.h"
#include "core/vuzArray.h"
#include "core/vuzString.h"

namespace vuz {

namespace io {
class IFileSystem;
} // namespace io

namespace video {
class ITexture;
class IVideoDriver;
} // namespace video

namespace scene {
namespace bspshader {

// One keyword line of a script block, lower-cased by the parser.
struct SVariable
{
    core::stringc name;
    core::stringc content;
};

// One brace level of a block.
struct SVarGroup
{
    core::array<SVariable> Variables;

    // The first variable of exactly that name, or -1.
    s32 getIndex(const c8* name) const;
    // Its content, or the empty text.
    const core::stringc& get(const c8* name) const;
};

// A parsed block: group 0 the lines before its brace, group 1 its body,
// groups 2 on its stages.
class SVarGroupList : public IReferenceCounted
{
public:
    core::array<SVarGroup> Groups;
};

// A shader or an entity: a name and its block, grabbed.
struct SShader
{
    SShader() = default;
    SShader(const SShader& other);
    SShader& operator=(const SShader& other);
    ~SShader();

    bool operator<(const SShader& other) const { return name < other.name; }

    u32 id = 0;
    core::stringc name;
    SVarGroupList* Block = nullptr;
};

struct SBlendFunc
{
    s32 type = 0;
    s32 modulate = 4;
    f32 param0 = 0.0f;
    bool isTransparent = false;
};

struct SModifierFunction
{
    s32 masterfunc0 = -2;
    s32 masterfunc1 = 0;
    s32 func = 0;
    s32 tcgen = 8;
    f32 base = 0.0f;
    f32 amp = 1.0f;
    f32 phase = 0.0f;
    f32 freq = 1.0f;
    f32 wave = 1.0f;

    f32 evaluate(f32 t) const;
};

s32 isEqual(const core::stringc& text, u32& pos, const c8** list, u32 listSize);
f32 getAsFloat(const core::stringc& text, u32& pos);
void getModifierFunc(SModifierFunction& f, const core::stringc& text, u32& pos);
void getBlendFunc(const core::stringc& text, SBlendFunc& blend);
bool isDisabled(const core::stringc& text);
s32 getDepthFunction(const core::stringc& text);
void getTextures(core::array<video::ITexture*>& textures, const core::stringc& text, u32& pos,
                 io::IFileSystem* fileSystem, video::IVideoDriver* driver);

} // namespace bspshader
} // namespace scene
} // namespace vuz
