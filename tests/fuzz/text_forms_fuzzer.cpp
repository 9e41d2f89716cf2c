// Any bytes as the wide text of a rectangle, point, vector, colour or number,
// as trigger files and the editor hand them over: reading never crashes or
// reads past the text, and what the writers make of the result reads back
// as the same value.

#include "common/text/TextForms.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

[[noreturn]] void broken()
{
    __builtin_trap();
}

// Four bytes a character, little-endian, so characters above U+00FF come
// too; the text ends at its first zero or with the input.
std::vector<wchar_t> wideText(const std::uint8_t* data, std::size_t size)
{
    std::vector<wchar_t> text;
    for (std::size_t i = 0; i + 3 < size; i += 4)
        text.push_back(static_cast<wchar_t>(data[i] | data[i + 1] << 8 | data[i + 2] << 16 |
                                            static_cast<std::uint32_t>(data[i + 3]) << 24));
    text.push_back(L'\0');
    return text;
}

bool closeEnough(float written, float read)
{
    if (std::isnan(written))
        return std::isnan(read);
    if (std::isinf(written))
        return read == written;
    // Three decimals, and the float nearest to them.
    return std::fabs(read - written) <= 0.0006f + std::fabs(written) * 1e-6f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<wchar_t> text = wideText(data, size);
    const wchar_t* t = text.data();

    int fields[4] = {0, 0, 0, 0};
    simple_wscanf(t, static_cast<int>(text.size()), L"%d,%d,%d,%d", &fields[0], &fields[1], &fields[2], &fields[3]);
    const vuz::core::rect<vuz::s32> rect = stringToRect(t);
    if (rect != vuz::core::rect<vuz::s32>(fields[0], fields[1], fields[2], fields[3]))
        broken();
    if (stringToRect(rectToString(rect).c_str()) != rect)
        broken();

    const vuz::core::position2d<vuz::s32> point = stringToPoint2D(t);
    if (stringToPoint2D(point2DToString(point).c_str()) != point)
        broken();

    const vuz::video::SColor color = stringToColor(t);
    if (stringToColor(colorToString(color).c_str()).color != color.color)
        broken();

    const vuz::core::vector3df vector = stringToVector3D(t);
    const vuz::core::vector3df back = stringToVector3D(vector3DToString(vector).c_str());
    if (!closeEnough(vector.X, back.X) || !closeEnough(vector.Y, back.Y) || !closeEnough(vector.Z, back.Z))
        broken();

    volatile float number = stringToFloat(t);
    volatile int whole = stringToInt(t);
    (void)number;
    (void)whole;
    return 0;
}
