#pragma once

#include "core/vuzTypes.h"

namespace vuz {
namespace video {

// Counts of the driver's costlier GL calls, so tests can see that unchanged
// state is not sent again. The driver bumps them at its own GL call sites,
// material renderers through GLRendererCalls.h.
struct GLCallCounter
{
    u32 draws = 0;              // glDrawArrays / glDrawElements
    u32 textureBinds = 0;       // glBindTexture
    u32 clientStateToggles = 0; // glEnableClientState / glDisableClientState
    u32 texParameters = 0;      // glTexParameter*
    u32 materialApplications = 0; // material renderer OnSetMaterial runs
    u32 clears = 0;             // glClear
    u32 viewports = 0;          // glViewport
    u32 textureEnvironments = 0; // glTexEnv* of material renderers
    u32 blendStates = 0;        // glBlendFunc and GL_BLEND switches of material renderers

    void reset() { *this = GLCallCounter(); }
};

// The one counter of the process (the driver runs on the main thread only).
inline GLCallCounter& glCallCounter()
{
    static GLCallCounter counter;
    return counter;
}

} // namespace video
} // namespace vuz
