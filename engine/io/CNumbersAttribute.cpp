/*
 * Stores an attribute as a short list of numbers, either floats or integers, and converts between
 * that list and colours, vectors, boxes, matrices and text. The count and the number kind are
 * fixed at construction, and the active array has Count entries from then on. Getters read through
 * valueF and valueI, and most setters call reset and then storeF or storeI, which handle the range
 * and the number kind. The classes at the end choose a count and a kind, and override the
 * conversions where their numbers mean something special.
 */
#include "io/CNumbersAttribute.h"

#include "core/fast_atof.h"
#include "io/AttributeConversions.h"

#include <cmath>
#include <cstdio>

namespace vuz {
namespace io {

namespace {

// Channel scale of the colour kinds' integer form and constructor.
const f32 INV_255 = 1.0f / 255.0f;

// component x 255 truncated, negatives 0, then the low 8 bits. Defined for
// every float: infinity saturates and NaN gives 0.
u32 channelOf(f32 component)
{
    // 1.0 gives 255 and 0.5 gives 127. A value above 1 wraps instead of saturating: 2.0 becomes
    // 510, and 510 modulo 256 is 254.
    const f64 scaled = static_cast<f64>(component) * 255.0;
    // Written as a negated comparison so that NaN, which compares false with everything, ends here
    // too.
    if (!(scaled > 0.0))
        return 0;
    // fmod of infinity is NaN, which must not reach the cast to an integer.
    if (std::isinf(scaled))
        return 255;
    return static_cast<u32>(std::fmod(scaled, 256.0));
}

bool startsNumber(c8 c) { return (c >= '0' && c <= '9') || c == '-'; }

} // namespace

CNumbersAttribute::CNumbersAttribute(const char* name, u32 count, bool holdsFloats, bool extraFlag)
    : Count(count), HoldsFloats(holdsFloats)
{
    Name = name;
    ExtraFlag = extraFlag;
    // Sizes the active array, so the derived constructors may write its elements directly.
    reset();
}

// --- storage

f32 CNumbersAttribute::valueF(u32 i) const
{
    // A number beyond the list reads as 0. Getters can therefore ask for more than there is:
    // getVector on a two-number attribute gives Z as 0.
    if (i >= Count)
        return 0.0f;
    return HoldsFloats ? Floats[i] : static_cast<f32>(Ints[i]);
}

s32 CNumbersAttribute::valueI(u32 i) const
{
    if (i >= Count)
        return 0;
    return HoldsFloats ? truncateToS32(Floats[i]) : Ints[i];
}

// Zeroes the active array only. Setters call it first so that numbers they do not write are 0 and
// not left over from the previous value.
void CNumbersAttribute::reset()
{
    if (HoldsFloats) {
        Floats.set_used(Count);
        for (u32 i = 0; i < Count; ++i)
            Floats[i] = 0.0f;
    } else {
        Ints.set_used(Count);
        for (u32 i = 0; i < Count; ++i)
            Ints[i] = 0;
    }
}

void CNumbersAttribute::storeF(u32 i, f32 v)
{
    // Writes beyond the list are dropped, so a setter may offer more numbers than the attribute
    // has.
    if (i >= Count)
        return;
    if (HoldsFloats)
        Floats[i] = v;
    else
        Ints[i] = truncateToS32(v);
}

void CNumbersAttribute::storeI(u32 i, s32 v)
{
    if (i >= Count)
        return;
    if (HoldsFloats)
        Floats[i] = static_cast<f32>(v);
    else
        Ints[i] = v;
}

s32 CNumbersAttribute::getPackedColor() { return static_cast<s32>(getColor().toA8R8G8B8()); }

void CNumbersAttribute::setPackedColor(s32 argb)
{
    // Unsigned, so that the shift by 24 brings down alpha without copies of the sign bit.
    const u32 packed = static_cast<u32>(argb);
    reset();
    // The packed form has alpha on top, the list has it last. 0x80FF0000 is stored as red 1, green
    // 0, blue 0 and alpha 128/255, about 0.502.
    storeF(0, static_cast<f32>((packed >> 16) & 0xFF) * INV_255);
    storeF(1, static_cast<f32>((packed >> 8) & 0xFF) * INV_255);
    storeF(2, static_cast<f32>(packed & 0xFF) * INV_255);
    storeF(3, static_cast<f32>(packed >> 24) * INV_255);
}

// --- getters

s32 CNumbersAttribute::getInt() { return valueI(0); }
f32 CNumbersAttribute::getFloat() { return valueF(0); }

video::SColorf CNumbersAttribute::getColorf()
{
    f32 c[4];
    // Integers are taken as channels of 0 to 255, floats as they are. With fewer than four numbers
    // the missing channels, alpha among them, are 0.
    for (u32 i = 0; i < 4; ++i)
        c[i] = HoldsFloats ? valueF(i) : static_cast<f32>(valueI(i) / 255.0);
    return video::SColorf(c[0], c[1], c[2], c[3]);
}

video::SColor CNumbersAttribute::getColor()
{
    const video::SColorf c = getColorf();
    // SColor takes alpha first, unlike the stored order.
    return video::SColor(channelOf(c.a), channelOf(c.r), channelOf(c.g), channelOf(c.b));
}

// Joins the numbers with a comma and a space, a form that the setString below can split again.
core::stringc CNumbersAttribute::getString()
{
    core::stringc text;
    for (u32 i = 0; i < Count; ++i) {
        if (i > 0)
            text.append(", ");
        text.append(HoldsFloats ? formatFloat(Floats[i]) : formatInt(Ints[i]));
    }
    return text;
}

core::stringw CNumbersAttribute::getStringW() { return core::stringw(getString()); }

// True as soon as one number differs from zero, so a vector of (0, 0, 1) is true.
bool CNumbersAttribute::getBool()
{
    for (u32 i = 0; i < Count; ++i)
        if (HoldsFloats ? Floats[i] != 0.0f : Ints[i] != 0)
            return true;
    return false;
}

core::vector3df CNumbersAttribute::getVector() { return core::vector3df(valueF(0), valueF(1), valueF(2)); }
core::position2di CNumbersAttribute::getPosition() { return core::position2di(valueI(0), valueI(1)); }

core::rect<s32> CNumbersAttribute::getRect()
{
    core::rect<s32> r;
    r.UpperLeftCorner.X = valueI(0);
    r.UpperLeftCorner.Y = valueI(1);
    // Missing corner numbers repeat the upper left ones instead of reading as 0, so the pair 5, 7
    // gives an empty rectangle at (5, 7).
    r.LowerRightCorner.X = Count > 2 ? valueI(2) : r.UpperLeftCorner.X;
    r.LowerRightCorner.Y = Count > 3 ? valueI(3) : r.UpperLeftCorner.Y;
    return r;
}

core::quaternion CNumbersAttribute::getQuaternion()
{
    return core::quaternion(valueF(0), valueF(1), valueF(2), valueF(3));
}

core::matrix4 CNumbersAttribute::getMatrix()
{
    core::matrix4 m;
    // Writing through [] clears the identity flag, as it should once a value is in.
    for (u32 k = 0; k < Count && k < 16; ++k)
        m[k] = valueF(k);
    return m;
}

core::triangle3df CNumbersAttribute::getTriangle()
{
    // Three numbers for each corner, in the order setTriangle writes them.
    return core::triangle3df(core::vector3df(valueF(0), valueF(1), valueF(2)),
                             core::vector3df(valueF(3), valueF(4), valueF(5)),
                             core::vector3df(valueF(6), valueF(7), valueF(8)));
}

core::line2df CNumbersAttribute::getLine2d() { return core::line2df(valueF(0), valueF(1), valueF(2), valueF(3)); }

core::line3df CNumbersAttribute::getLine3d()
{
    return core::line3df(valueF(0), valueF(1), valueF(2), valueF(3), valueF(4), valueF(5));
}

core::aabbox3df CNumbersAttribute::getBBox()
{
    return core::aabbox3df(valueF(0), valueF(1), valueF(2), valueF(3), valueF(4), valueF(5));
}

core::plane3df CNumbersAttribute::getPlane()
{
    // The normal comes first, then the distance.
    return core::plane3df(core::vector3df(valueF(0), valueF(1), valueF(2)), valueF(3));
}

// --- setters

void CNumbersAttribute::setInt(s32 intValue)
{
    // The one value goes into every number: 5 on a three-number attribute gives (5, 5, 5). The
    // colour classes override this and read the value as a packed colour.
    for (u32 i = 0; i < Count; ++i)
        storeI(i, intValue);
}

void CNumbersAttribute::setFloat(f32 floatValue)
{
    for (u32 i = 0; i < Count; ++i)
        storeF(i, floatValue);
}

// Numbers are whatever starts with a digit or '-'; every other character
// separates them, so "1, 2, 3", "(1 2 3)" and "x=1;y=2;z=3" all read alike.
void CNumbersAttribute::setString(const char* text)
{
    reset();
    // Null reads like empty text, which leaves every number 0.
    const c8* p = text ? text : "";
    for (u32 i = 0; i < Count; ++i) {
        while (*p && !startsNumber(*p))
            ++p;
        // Text that runs out early leaves the rest at 0: "1, 2" on three numbers gives 1, 2, 0.
        if (!*p)
            break;
        f32 value;
        // Always moves on: at least the '-' or one digit is read.
        p = core::fast_atof_move(p, value);
        storeF(i, value);
    }
}

void CNumbersAttribute::setColor(video::SColorf color)
{
    reset();
    // Integer lists hold channels of 0 to 255, so components are scaled up before storing; float
    // lists keep them as they are.
    const f32 scale = HoldsFloats ? 1.0f : 255.0f;
    storeF(0, color.r * scale);
    storeF(1, color.g * scale);
    storeF(2, color.b * scale);
    storeF(3, color.a * scale);
}

void CNumbersAttribute::setColor(video::SColor color)
{
    reset();
    const u32 channels[4] = {color.getRed(), color.getGreen(), color.getBlue(), color.getAlpha()};
    // The counterpart for whole channels: 255 is stored as 1.0 in a float list and as 255 in an
    // integer list.
    for (u32 i = 0; i < 4; ++i) {
        if (HoldsFloats)
            storeF(i, static_cast<f32>(channels[i] / 255.0));
        else
            storeI(i, static_cast<s32>(channels[i]));
    }
}

void CNumbersAttribute::setBool(bool boolValue) { setInt(boolValue ? 1 : 0); }

void CNumbersAttribute::setVector(core::vector3df v)
{
    reset();
    storeF(0, v.X);
    storeF(1, v.Y);
    storeF(2, v.Z);
}

void CNumbersAttribute::setPosition(core::position2di v)
{
    reset();
    storeI(0, v.X);
    storeI(1, v.Y);
}

void CNumbersAttribute::setRect(core::rect<s32> v)
{
    reset();
    storeI(0, v.UpperLeftCorner.X);
    storeI(1, v.UpperLeftCorner.Y);
    storeI(2, v.LowerRightCorner.X);
    storeI(3, v.LowerRightCorner.Y);
}

void CNumbersAttribute::setQuaternion(core::quaternion v)
{
    reset();
    storeF(0, v.X);
    storeF(1, v.Y);
    storeF(2, v.Z);
    storeF(3, v.W);
}

void CNumbersAttribute::setMatrix(core::matrix4 v)
{
    // All 16 elements are offered; a shorter list keeps only its first Count.
    reset();
    for (u32 k = 0; k < 16; ++k)
        storeF(k, v.pointer()[k]);
}

void CNumbersAttribute::setTriangle(core::triangle3df v)
{
    reset();
    const core::vector3df points[3] = {v.pointA, v.pointB, v.pointC};
    for (u32 p = 0; p < 3; ++p) {
        // Corner p fills numbers 3p to 3p + 2, so the last corner lands in 6, 7 and 8.
        storeF(3 * p, points[p].X);
        storeF(3 * p + 1, points[p].Y);
        storeF(3 * p + 2, points[p].Z);
    }
}

void CNumbersAttribute::setVector2d(core::vector2df v)
{
    reset();
    storeF(0, v.X);
    storeF(1, v.Y);
}

void CNumbersAttribute::setVector2d(core::vector2di v)
{
    reset();
    storeI(0, v.X);
    storeI(1, v.Y);
}

void CNumbersAttribute::setLine2d(core::line2df v)
{
    reset();
    storeF(0, v.start.X);
    storeF(1, v.start.Y);
    storeF(2, v.end.X);
    storeF(3, v.end.Y);
}

void CNumbersAttribute::setLine2d(core::line2di v)
{
    reset();
    storeI(0, v.start.X);
    storeI(1, v.start.Y);
    storeI(2, v.end.X);
    storeI(3, v.end.Y);
}

void CNumbersAttribute::setLine3d(core::line3df v)
{
    reset();
    storeF(0, v.start.X);
    storeF(1, v.start.Y);
    storeF(2, v.start.Z);
    storeF(3, v.end.X);
    storeF(4, v.end.Y);
    storeF(5, v.end.Z);
}

void CNumbersAttribute::setDimension2d(core::dimension2d<s32> v)
{
    reset();
    storeI(0, v.Width);
    storeI(1, v.Height);
}

void CNumbersAttribute::setBBox(core::aabbox3df v)
{
    // Without this, a list of more than six numbers would keep its old tail behind the box.
    reset();
    storeF(0, v.MinEdge.X);
    storeF(1, v.MinEdge.Y);
    storeF(2, v.MinEdge.Z);
    storeF(3, v.MaxEdge.X);
    storeF(4, v.MaxEdge.Y);
    storeF(5, v.MaxEdge.Z);
}

void CNumbersAttribute::setPlane(core::plane3df v)
{
    reset();
    storeF(0, v.Normal.X);
    storeF(1, v.Normal.Y);
    storeF(2, v.Normal.Z);
    storeF(3, v.D);
}

// --- list access

core::array<f32> CNumbersAttribute::getFloatArray()
{
    // An integer attribute uses its otherwise idle Floats array for the converted numbers. It is
    // refilled on each call, because setters change only Ints.
    if (!HoldsFloats) {
        Floats.set_used(Count);
        for (u32 i = 0; i < Count; ++i)
            Floats[i] = static_cast<f32>(Ints[i]);
    }
    return Floats;
}

core::array<s32> CNumbersAttribute::getIntArray()
{
    // The mirror case: the idle Ints array is refilled from the floats, which remain the
    // attribute's value.
    if (HoldsFloats) {
        Ints.set_used(Count);
        for (u32 i = 0; i < Count; ++i)
            Ints[i] = truncateToS32(Floats[i]);
    }
    return Ints;
}

void CNumbersAttribute::setBoundingBox(core::aabbox3df v) { setBBox(v); }
void CNumbersAttribute::setTriangle3d(core::triangle3df v) { setTriangle(v); }

void CNumbersAttribute::setFloatArray(core::array<f32>& values)
{
    reset();
    // A short array leaves the remaining numbers 0, and a long one is cut at Count.
    for (u32 i = 0; i < values.size() && i < Count; ++i)
        storeF(i, values[i]);
}

void CNumbersAttribute::setIntArray(core::array<s32>& values)
{
    reset();
    for (u32 i = 0; i < values.size() && i < Count; ++i)
        storeI(i, values[i]);
}

bool CNumbersAttribute::isNumberList() { return true; }
bool CNumbersAttribute::isFloat() { return HoldsFloats; }

// --- colorf

CColorfAttribute::CColorfAttribute(const char* name, video::SColorf value, bool extraFlag)
    : CNumbersAttribute(name, 4, true, extraFlag)
{
    // In range because the base constructor has already sized Floats to four.
    Floats[0] = value.r;
    Floats[1] = value.g;
    Floats[2] = value.b;
    Floats[3] = value.a;
}

s32 CColorfAttribute::getInt() { return getPackedColor(); }
// Goes through u32 so that a colour with alpha of 128 or more does not turn negative: 0xFF000000
// gives 4278190080, not -16777216. A float holds about 24 significant bits, so the low bits of
// other colours may be rounded.
f32 CColorfAttribute::getFloat() { return static_cast<f32>(static_cast<u32>(getPackedColor())); }
void CColorfAttribute::setInt(s32 intValue) { setPackedColor(intValue); }
void CColorfAttribute::setFloat(f32 floatValue) { setInt(truncateToS32(floatValue)); }

// --- color

CColorAttribute::CColorAttribute(const char* name, video::SColor value, bool extraFlag)
    : CNumbersAttribute(name, 4, true, extraFlag)
{
    // Channels are stored as fractions, red first, which is the order getColorf reads.
    Floats[0] = static_cast<f32>(value.getRed()) * INV_255;
    Floats[1] = static_cast<f32>(value.getGreen()) * INV_255;
    Floats[2] = static_cast<f32>(value.getBlue()) * INV_255;
    Floats[3] = static_cast<f32>(value.getAlpha()) * INV_255;
}

s32 CColorAttribute::getInt() { return getPackedColor(); }
f32 CColorAttribute::getFloat() { return static_cast<f32>(static_cast<u32>(getPackedColor())); }
void CColorAttribute::setInt(s32 intValue) { setPackedColor(intValue); }
void CColorAttribute::setFloat(f32 floatValue) { setInt(truncateToS32(floatValue)); }

core::stringw CColorAttribute::getStringW()
{
    // Eight hex digits and the terminator fit easily. Opaque red comes out as "ffff0000".
    c8 text[16];
    std::snprintf(text, sizeof(text), "%08x", static_cast<unsigned>(getPackedColor()));
    return core::stringw(text);
}

// Text without a hex number at its start leaves the colour as it was.
void CColorAttribute::setString(const char* text)
{
    unsigned argb = 0;
    // At most eight hex digits are read. "ff00ff00" gives opaque green, while the shorter "ff"
    // gives 0x000000ff, blue with alpha 0.
    if (!text || std::sscanf(text, "%8x", &argb) != 1)
        return;
    setColor(video::SColor::fromA8R8G8B8(argb));
}

// --- geometry

CVector3DAttribute::CVector3DAttribute(const char* name, core::vector3df value, bool extraFlag)
    : CNumbersAttribute(name, 3, true, extraFlag)
{
    // The base's setter is named in full, so no override takes part while the object is being
    // built.
    CNumbersAttribute::setVector(value);
}

core::matrix4 CVector3DAttribute::getMatrix()
{
    // The vector becomes the translation part of the matrix. The base version would put its three
    // numbers into elements 0 to 2 instead.
    core::matrix4 m;
    m[12] = valueF(0);
    m[13] = valueF(1);
    m[14] = valueF(2);
    return m;
}

CPosition2DAttribute::CPosition2DAttribute(const char* name, core::position2di value, bool extraFlag)
    : CNumbersAttribute(name, 2, false, extraFlag)
{
    // Two integers, X then Y, so float values given to this attribute later lose their fractions.
    CNumbersAttribute::setPosition(value);
}

CRectAttribute::CRectAttribute(const char* name, core::rect<s32> value, bool extraFlag)
    : CNumbersAttribute(name, 4, false, extraFlag)
{
    CNumbersAttribute::setRect(value);
}

CMatrixAttribute::CMatrixAttribute(const char* name, const core::matrix4& value, bool extraFlag)
    : CNumbersAttribute(name, 16, true, extraFlag)
{
    CNumbersAttribute::setMatrix(value);
}

// Converts the rotation from the whole matrix, where the base would take the first four elements
// for a quaternion.
core::quaternion CMatrixAttribute::getQuaternion() { return core::quaternion(getMatrix()); }

CQuaternionAttribute::CQuaternionAttribute(const char* name, core::quaternion value, bool extraFlag)
    : CNumbersAttribute(name, 4, true, extraFlag)
{
    CNumbersAttribute::setQuaternion(value);
}

// Converts the rotation, where the base would copy the four numbers into the first elements of a
// matrix.
core::matrix4 CQuaternionAttribute::getMatrix() { return getQuaternion().getMatrix(); }

CBBoxAttribute::CBBoxAttribute(const char* name, core::aabbox3df value, bool extraFlag)
    : CNumbersAttribute(name, 6, true, extraFlag)
{
    CNumbersAttribute::setBBox(value);
}

CPlaneAttribute::CPlaneAttribute(const char* name, core::plane3df value, bool extraFlag)
    : CNumbersAttribute(name, 4, true, extraFlag)
{
    CNumbersAttribute::setPlane(value);
}

CTriangleAttribute::CTriangleAttribute(const char* name, core::triangle3df value, bool extraFlag)
    : CNumbersAttribute(name, 9, true, extraFlag)
{
    CNumbersAttribute::setTriangle(value);
}

core::plane3df CTriangleAttribute::getPlane()
{
    const core::triangle3df t = getTriangle();
    // Builds the plane through the three corners; the base would read the first corner as a normal
    // and the next number as the distance.
    return core::plane3df(t.pointA, t.pointB, t.pointC);
}

CLine2dAttribute::CLine2dAttribute(const char* name, core::line2df value, bool extraFlag)
    : CNumbersAttribute(name, 4, true, extraFlag)
{
    CNumbersAttribute::setLine2d(value);
}

CLine3dAttribute::CLine3dAttribute(const char* name, core::line3df value, bool extraFlag)
    : CNumbersAttribute(name, 6, true, extraFlag)
{
    // Start point in numbers 0 to 2, end point in 3 to 5, as getLine3d reads them.
    CNumbersAttribute::setLine3d(value);
}

} // namespace io
} // namespace vuz
