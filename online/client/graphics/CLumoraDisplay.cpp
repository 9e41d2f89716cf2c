#include "client/graphics/CLumoraDisplay.h"

#include "client/graphics/CLumoraImage.h"

#include <algorithm>
#include <cstdint>

namespace lumora {

const ScreenSize kScreenSize[1] = {{480, 320}};

namespace {
// The orientation that turns the screen by half a turn.
const int ORIENTATION_UPSIDE_DOWN = 4;
} // namespace

CLumoraDisplay::~CLumoraDisplay()
{
    delete m_screenImages[0];
}

CLumoraImage* CLumoraDisplay::GetScreenImage(int index) const
{
    return index == 0 || index == 1 ? m_screenImages[index] : nullptr;
}

void CLumoraDisplay::UpdateOrientation()
{
    m_mode = GetDisplayMode();
    CLumoraImage* screen = m_screenImages[m_mode];
    if (m_orientation != ORIENTATION_UPSIDE_DOWN || !screen || !screen->GetPixelData())
        return;
    // Only a 16-bit image that holds the whole screen is turned.
    const long count = static_cast<long>(kScreenSize[m_mode].width) * kScreenSize[m_mode].height;
    const bool fits = screen->GetBitsPerPixel() == 16 && screen->GetPitch() == 2 * kScreenSize[m_mode].width
                      && screen->GetHeight() >= kScreenSize[m_mode].height;
    if (!fits)
        return;
    auto* pixels = static_cast<std::uint16_t*>(screen->GetPixelData());
    std::reverse(pixels, pixels + count);
}

} // namespace lumora
