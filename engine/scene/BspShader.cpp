/*
 * Looks up shader variables by name, the first match winning, and lets copies of a shader share
 * one counted block, each holding a reference that its destructor gives back.
 */
#include "scene/IBspShader.h"

namespace vuz {
namespace scene {
namespace bspshader {

s32 SVarGroup::getIndex(const c8* name) const
{
    for (u32 i = 0; i < Variables.size(); ++i)
        if (Variables[i].name == name)
            return static_cast<s32>(i);
    return -1;
}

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
    // Grabbing before dropping keeps the block alive when both sides share it, as in
    // self-assignment.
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

} // namespace bspshader
} // namespace scene
} // namespace vuz
