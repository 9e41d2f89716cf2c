#pragma once

namespace vuz {
namespace video {

// What a driver may be asked about through queryFeature. The null driver
// keeps one switch per value (disableFeature); the GL driver answers from its
// extension table.
enum E_VIDEO_DRIVER_FEATURE {
    EVDF_RENDER_TO_TARGET = 0,
    EVDF_HARDWARE_TL,
    EVDF_MULTITEXTURE,
    EVDF_BILINEAR_FILTER,
    EVDF_MIP_MAP,
    EVDF_MIP_MAP_AUTO_UPDATE,
    EVDF_STENCIL_BUFFER,
    EVDF_VERTEX_SHADER_1_1,
    EVDF_VERTEX_SHADER_2_0,
    EVDF_VERTEX_SHADER_3_0,
    EVDF_PIXEL_SHADER_1_1,
    EVDF_PIXEL_SHADER_1_2,
    EVDF_PIXEL_SHADER_1_3,
    EVDF_PIXEL_SHADER_1_4,
    EVDF_PIXEL_SHADER_2_0,
    EVDF_PIXEL_SHADER_3_0,
    EVDF_ARB_VERTEX_PROGRAM_1,
    EVDF_ARB_FRAGMENT_PROGRAM_1,
    EVDF_ARB_GLSL,
    EVDF_HLSL,
    EVDF_VERTEX_BUFFER_OBJECT,
    // Textures whose sides are not powers of two.
    EVDF_TEXTURE_NPOT,
    // Render targets through frame-buffer objects.
    EVDF_FRAMEBUFFER_OBJECT,
    EVDF_TEXTURE_MATRIX,

    EVDF_COUNT
};

} // namespace video
} // namespace vuz
