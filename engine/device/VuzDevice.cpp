/*
 * Counts the living devices so that the first one sizes the shared process-buffer heap and the
 * last one gives it up, logging the blocks still allocated.
 */
#include "device/VuzDevice.h"

#include "core/os.h"
#include "video/CProcessBufferHeap.h"

namespace vuz {

namespace {
const u32 FIRST_DEVICE_HEAP_BYTES = 0x4000;
const s32 HEAP_BLOCKS_LEFT = 1;
} // namespace

s32 VuzDevice::DeviceCount = 0;

VuzDevice::VuzDevice()
{
    // Tested before the increment, so a second device leaves the heap alone.
    if (DeviceCount == 0)
        setProcessBufferHeapSize(FIRST_DEVICE_HEAP_BYTES);
    ++DeviceCount;
}

VuzDevice::~VuzDevice()
{
    --DeviceCount;
    if (DeviceCount == 0 && setProcessBufferHeapSize(0) == HEAP_BLOCKS_LEFT) {
        os::Printer::log("Failed to free process buffer heap due to the following allocated blocks:", ELL_ERROR);
        dumpProcessBufferAllocations(os::Printer::Logger, ELL_ERROR);
    }
}

} // namespace vuz
