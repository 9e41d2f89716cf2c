/*
 * Measures and normalizes 16.16 vectors, with Normalize resting on Length and Length on Length2.
 * The squared length has to stay below 32768.0, so vectors longer than about 181 units wrap and
 * give a wrong length.
 */
#include "client/math/GLTvec3D.h"

#include "client/math/GLTFixed.h"

std::int32_t GLTvec3D::Length2() const
{
    // Summed in 32 bits, as the products wrap there too.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(GLTMul(x, x)) + static_cast<std::uint32_t>(GLTMul(y, y))
                                     + static_cast<std::uint32_t>(GLTMul(z, z)));
}

std::int32_t GLTvec3D::Length() const
{
    const std::int32_t squared = Length2();
    return squared == 0 ? 0 : GLTSqrt(squared);
}

std::int32_t GLTvec3D::Normalize()
{
    const std::int32_t length = Length();
    if (length == 0 || length == GLT_ONE)
        return length;
    const std::int32_t scale = GLTDiv(GLT_ONE, length);
    x = GLTMul(x, scale);
    y = GLTMul(y, scale);
    z = GLTMul(z, scale);
    return length;
}
