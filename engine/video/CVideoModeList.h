/*
 * Declares a list of display modes that is filled through addMode and setDesktop and read back
 * through the IVideoModeList getters. The private record supplies the equality and the ordering
 * that the array works with.
 */
#pragma once

#include "core/vuzArray.h"
#include "video/IVideoModeList.h"

namespace vuz {
namespace video {

class CVideoModeList : public IVideoModeList
{
public:
    CVideoModeList();

    // A mode already listed (same size and depth) is not added twice.
    void addMode(const core::dimension2d<s32>& size, s32 depth);
    // Depth comes first here but last in addMode.
    void setDesktop(s32 desktopDepth, const core::dimension2d<s32>& desktopSize);

    s32 getVideoModeCount() const override;
    core::dimension2d<s32> getVideoModeResolution(s32 modeNumber) const override;
    s32 getVideoModeDepth(s32 modeNumber) const override;
    // Refers to the stored desktop record, so a later setDesktop changes what a held reference
    // shows.
    const core::dimension2d<s32>& getDesktopResolution() const override;
    s32 getDesktopDepth() const override;

private:
    struct SVideoMode
    {
        SVideoMode() : depth(0) {}
        SVideoMode(const core::dimension2d<s32>& s, s32 d) : size(s), depth(d) {}

        bool operator==(const SVideoMode& other) const
        {
            return size.Width == other.size.Width && size.Height == other.size.Height && depth == other.depth;
        }

        // Width, then height, then depth.
        bool operator<(const SVideoMode& other) const
        {
            // A later field decides only when the earlier ones tie: 640x480 at depth 32 sorts
            // before 800x600 at 16, but after 640x480 at 16.
            if (size.Width != other.size.Width)
                return size.Width < other.size.Width;
            if (size.Height != other.size.Height)
                return size.Height < other.size.Height;
            return depth < other.depth;
        }

        core::dimension2d<s32> size;
        s32 depth;
    };

    bool isValidIndex(s32 modeNumber) const;

    core::array<SVideoMode> VideoModes;
    SVideoMode Desktop;
};

} // namespace video
} // namespace vuz
