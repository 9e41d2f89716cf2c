/*
 * Holds the table of GL extension names and the default feature values, and logs whether each
 * feature bit is set.
 */
#include "video/CCommonGLExtensionHandler.h"

#include "core/os.h"
#include "core/vuzString.h"

namespace vuz {
namespace video {

// Indexed by EOpenGLFeatures, so the order must match the enum; dump pairs name and bit by the
// same index.
const char* const OpenGLFeatureStrings[EOGLF_COUNT] = {
    "GL_3DFX_multisample",
    "GL_ARB_texture_non_power_of_two",
    "GL_EXT_framebuffer_object",
    "GL_OES_framebuffer_object",
    "GL_OES_texture_npot",
    "GL_QCOM_performance_monitor_global_mode",
};

// FeatureBits{} clears every bit, so queries answer false.
CCommonGLExtensionHandler::CCommonGLExtensionHandler()
    : StencilBuffer(false), Flag1(false), Flag2(false), MaxTextureUnits(2), MaxLights(1), MaxUserClipPlanes(0),
      FeatureBits{}
{
}

void CCommonGLExtensionHandler::initExtensions(bool) {}

void CCommonGLExtensionHandler::dump() const
{
    for (u32 i = 0; i < EOGLF_COUNT; ++i) {
        core::stringc line(OpenGLFeatureStrings[i]);
        line += queryOpenGLFeature(static_cast<EOpenGLFeatures>(i)) ? " true" : " false";
        os::Printer::log(line.c_str(), ELL_INFORMATION);
    }
}

} // namespace video
} // namespace vuz
