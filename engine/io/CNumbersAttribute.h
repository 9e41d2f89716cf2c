#pragma once

// The attribute kinds that hold a fixed count of numbers: colours, vectors,
// positions, rectangles, matrices, quaternions, boxes, planes, triangles and
// lines. One base stores them as ints or floats and converts between every
// geometric value type, numbers and text; each kind fixes the count and the
// storage and adds at most a conversion or two of its own.

#include "io/IAttribute.h"

namespace vuz {
namespace io {

class CNumbersAttribute : public IAttribute
{
public:
    s32 getInt() override;
    f32 getFloat() override;
    video::SColorf getColorf() override;
    video::SColor getColor() override;
    core::stringc getString() override;
    core::stringw getStringW() override;
    bool getBool() override;
    core::vector3df getVector() override;
    core::position2di getPosition() override;
    core::rect<s32> getRect() override;
    core::quaternion getQuaternion() override;
    core::matrix4 getMatrix() override;
    core::triangle3df getTriangle() override;
    core::line2df getLine2d() override;
    core::line3df getLine3d() override;
    core::aabbox3df getBBox() override;
    core::plane3df getPlane() override;

    void setInt(s32 intValue) override;
    void setFloat(f32 floatValue) override;
    using IAttribute::setString;
    void setString(const char* text) override;
    void setColor(video::SColorf color) override;
    void setColor(video::SColor color) override;
    void setBool(bool boolValue) override;
    void setVector(core::vector3df v) override;
    void setPosition(core::position2di v) override;
    void setRect(core::rect<s32> v) override;
    void setQuaternion(core::quaternion v) override;
    void setMatrix(core::matrix4 v) override;
    void setTriangle(core::triangle3df v) override;
    void setVector2d(core::vector2df v) override;
    void setVector2d(core::vector2di v) override;
    void setLine2d(core::line2df v) override;
    void setLine2d(core::line2di v) override;
    using IAttribute::setLine3d;
    void setLine3d(core::line3df v) override;
    void setDimension2d(core::dimension2d<s32> v) override;
    void setBBox(core::aabbox3df v) override;
    void setPlane(core::plane3df v) override;

    // Only the kinds fix these; a bare list reports itself by its storage.
    E_ATTRIBUTE_TYPE getType() const override { return HoldsFloats ? EAT_FLOATARRAY : EAT_INTARRAY; }
    const wchar_t* getTypeString() const override { return HoldsFloats ? L"floatlist" : L"intlist"; }

    // Both rebuild the array not in use from the one in use.
    virtual core::array<f32> getFloatArray();
    virtual core::array<s32> getIntArray();
    virtual void setBoundingBox(core::aabbox3df v);
    virtual void setTriangle3d(core::triangle3df v);
    // Values beyond the array's length become 0; surplus entries are dropped.
    virtual void setFloatArray(core::array<f32>& values);
    virtual void setIntArray(core::array<s32>& values);
    virtual bool isNumberList();
    virtual bool isFloat();

    core::array<s32> Ints;
    core::array<f32> Floats;
    u32 Count;
    bool HoldsFloats;

protected:
    CNumbersAttribute(const char* name, u32 count, bool holdsFloats, bool extraFlag);

    // Value i as a float or truncated to an int; 0 for i >= Count.
    f32 valueF(u32 i) const;
    s32 valueI(u32 i) const;

    // Every setter starts from all zeros, then stores its components in order.
    void reset();
    void storeF(u32 i, f32 v);
    void storeI(u32 i, s32 v);

    // The colour kinds' integer form, 0xAARRGGBB.
    s32 getPackedColor();
    void setPackedColor(s32 argb);
};

class CColorfAttribute : public CNumbersAttribute
{
public:
    CColorfAttribute(const char* name, video::SColorf value, bool extraFlag);

    s32 getInt() override;
    f32 getFloat() override;
    void setInt(s32 intValue) override;
    void setFloat(f32 floatValue) override;

    E_ATTRIBUTE_TYPE getType() const override { return EAT_COLORF; }
    const wchar_t* getTypeString() const override { return L"colorf"; }
};

// Its text form is the packed number in hex; the 8-bit getString is still the
// list of floats, which setString cannot read back.
class CColorAttribute : public CNumbersAttribute
{
public:
    CColorAttribute(const char* name, video::SColor value, bool extraFlag);

    s32 getInt() override;
    f32 getFloat() override;
    void setInt(s32 intValue) override;
    void setFloat(f32 floatValue) override;
    core::stringw getStringW() override;
    using CNumbersAttribute::setString;
    void setString(const char* text) override;

    E_ATTRIBUTE_TYPE getType() const override { return EAT_COLOR; }
    const wchar_t* getTypeString() const override { return L"color"; }
};

class CVector3DAttribute : public CNumbersAttribute
{
public:
    CVector3DAttribute(const char* name, core::vector3df value, bool extraFlag);

    core::matrix4 getMatrix() override;

    E_ATTRIBUTE_TYPE getType() const override { return EAT_VECTOR3D; }
    const wchar_t* getTypeString() const override { return L"vector3d"; }
};

class CPosition2DAttribute : public CNumbersAttribute
{
public:
    CPosition2DAttribute(const char* name, core::position2di value, bool extraFlag);

    E_ATTRIBUTE_TYPE getType() const override { return EAT_POSITION2D; }
    const wchar_t* getTypeString() const override { return L"position"; }
};

class CRectAttribute : public CNumbersAttribute
{
public:
    CRectAttribute(const char* name, core::rect<s32> value, bool extraFlag);

    E_ATTRIBUTE_TYPE getType() const override { return EAT_RECT; }
    const wchar_t* getTypeString() const override { return L"rect"; }
};

class CMatrixAttribute : public CNumbersAttribute
{
public:
    CMatrixAttribute(const char* name, const core::matrix4& value, bool extraFlag);

    core::quaternion getQuaternion() override;

    E_ATTRIBUTE_TYPE getType() const override { return EAT_MATRIX; }
    const wchar_t* getTypeString() const override { return L"matrix"; }
};

class CQuaternionAttribute : public CNumbersAttribute
{
public:
    CQuaternionAttribute(const char* name, core::quaternion value, bool extraFlag);

    core::matrix4 getMatrix() override;

    E_ATTRIBUTE_TYPE getType() const override { return EAT_QUATERNION; }
    const wchar_t* getTypeString() const override { return L"quaternion"; }
};

class CBBoxAttribute : public CNumbersAttribute
{
public:
    CBBoxAttribute(const char* name, core::aabbox3df value, bool extraFlag);

    E_ATTRIBUTE_TYPE getType() const override { return EAT_BBOX; }
    const wchar_t* getTypeString() const override { return L"box3d"; }
};

class CPlaneAttribute : public CNumbersAttribute
{
public:
    CPlaneAttribute(const char* name, core::plane3df value, bool extraFlag);

    E_ATTRIBUTE_TYPE getType() const override { return EAT_PLANE; }
    const wchar_t* getTypeString() const override { return L"plane"; }
};

class CTriangleAttribute : public CNumbersAttribute
{
public:
    CTriangleAttribute(const char* name, core::triangle3df value, bool extraFlag);

    core::plane3df getPlane() override;

    E_ATTRIBUTE_TYPE getType() const override { return EAT_TRIANGLE3D; }
    const wchar_t* getTypeString() const override { return L"triangle"; }
};

class CLine2dAttribute : public CNumbersAttribute
{
public:
    CLine2dAttribute(const char* name, core::line2df value, bool extraFlag);

    E_ATTRIBUTE_TYPE getType() const override { return EAT_LINE2D; }
    const wchar_t* getTypeString() const override { return L"line2d"; }
};

class CLine3dAttribute : public CNumbersAttribute
{
public:
    CLine3dAttribute(const char* name, core::line3df value, bool extraFlag);

    E_ATTRIBUTE_TYPE getType() const override { return EAT_LINE3D; }
    const wchar_t* getTypeString() const override { return L"line3d"; }
};

} // namespace io
} // namespace vuz
