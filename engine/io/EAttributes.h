#pragma once

namespace vuz {
namespace io {

// Kind numbers of attributes. The numbers are stable: 9 and 24 are unused and
// EAT_UNKNOWN is what a list answers for an absent attribute.
enum E_ATTRIBUTE_TYPE
{
    EAT_INT = 0,
    EAT_FLOAT = 1,
    EAT_STRING = 2,
    EAT_BOOL = 3,
    EAT_ENUM = 4,
    EAT_COLOR = 5,
    EAT_COLORF = 6,
    EAT_VECTOR3D = 7,
    EAT_POSITION2D = 8,
    EAT_RECT = 10,
    EAT_MATRIX = 11,
    EAT_QUATERNION = 12,
    EAT_BBOX = 13,
    EAT_PLANE = 14,
    EAT_TRIANGLE3D = 15,
    EAT_LINE2D = 16,
    EAT_LINE3D = 17,
    EAT_STRINGWARRAY = 18,
    EAT_FLOATARRAY = 19,
    EAT_INTARRAY = 20,
    EAT_BINARY = 21,
    EAT_TEXTURE = 22,
    EAT_USER_POINTER = 23,
    EAT_UNKNOWN = 25
};

} // namespace io
} // namespace vuz
