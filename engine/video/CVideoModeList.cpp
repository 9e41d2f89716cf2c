/*
 * Keeps the display modes in one sorted array without duplicates, and the desktop mode in a record
 * beside it. Mode numbers are positions in that array; both per-mode getters put them through the
 * same range check and answer zeros when it fails. Setting the desktop adds nothing to the list.
 */
#include "video/CVideoModeList.h"

namespace vuz {
namespace video {

CVideoModeList::CVideoModeList()
{
    setDebugName("CVideoModeList");
}

void CVideoModeList::addMode(const core::dimension2d<s32>& size, s32 depth)
{
    const SVideoMode mode(size, depth);
    if (VideoModes.linear_search(mode) != -1)
        return;

    VideoModes.push_back(mode);
    // Sorting after an insertion can renumber modes: with 800x600 at 0, adding 640x480 moves it to
    // 1, so a mode number held from before may name another mode.
    VideoModes.sort();
}

void CVideoModeList::setDesktop(s32 desktopDepth, const core::dimension2d<s32>& desktopSize)
{
    Desktop.depth = desktopDepth;
    Desktop.size = desktopSize;
}

s32 CVideoModeList::getVideoModeCount() const
{
    return static_cast<s32>(VideoModes.size());
}

bool CVideoModeList::isValidIndex(s32 modeNumber) const
{
    return modeNumber >= 0 && static_cast<u32>(modeNumber) < VideoModes.size();
}

core::dimension2d<s32> CVideoModeList::getVideoModeResolution(s32 modeNumber) const
{
    if (!isValidIndex(modeNumber))
        return core::dimension2d<s32>(0, 0);
    return VideoModes[static_cast<u32>(modeNumber)].size;
}

s32 CVideoModeList::getVideoModeDepth(s32 modeNumber) const
{
    if (!isValidIndex(modeNumber))
        return 0;
    return VideoModes[static_cast<u32>(modeNumber)].depth;
}

const core::dimension2d<s32>& CVideoModeList::getDesktopResolution() const
{
    return Desktop.size;
}

s32 CVideoModeList::getDesktopDepth() const
{
    return Desktop.depth;
}

} // namespace video
} // namespace vuz
