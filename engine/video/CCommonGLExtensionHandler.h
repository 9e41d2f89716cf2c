#pragma once

#include "core/vuzTypes.h"

namespace vuz {
namespace video {

// GL extensions the driver knows by name. Nothing reads the GL extension
// string, so every bit stays clear and the driver keeps to plain ES 1.1.
enum EOpenGLFeatures {
    EOGLF_3DFX_multisample = 0,
    EOGLF_ARB_texture_non_power_of_two,
    EOGLF_EXT_framebuffer_object,
    EOGLF_OES_framebuffer_object,
    EOGLF_OES_texture_npot,
    EOGLF_QCOM_performance_monitor_global_mode,

    EOGLF_COUNT
};

extern const char* const OpenGLFeatureStrings[EOGLF_COUNT];

// The driver's feature table; the constructor sets every value.
class CCommonGLExtensionHandler
{
public:
    CCommonGLExtensionHandler();

    // Deliberately empty: see EOpenGLFeatures.
    void initExtensions(bool stencilBuffer);
    bool queryOpenGLFeature(EOpenGLFeatures feature) const
    {
        return (FeatureBits[feature / 32] >> (feature % 32)) & 1u;
    }
    // One log line per known extension: its name and " true" or " false".
    void dump() const;

    // Multi-texture calls are always issued.
    static constexpr bool MultiTextureExtension = true;

protected:
    bool StencilBuffer;
    bool Flag1;
    bool Flag2;
    u32 MaxTextureUnits;
    u32 MaxLights;
    u32 MaxUserClipPlanes;
    u32 FeatureBits[(EOGLF_COUNT + 31) / 32];
};

} // namespace video
} // namespace vuz
