#pragma once

// The kinds of line of the line physics, one bit each; the meaning of each
// belongs to the actors that use it.
enum LINE_TYPE
{
    LINE_TYPE_1 = 1,
    LINE_TYPE_2 = 2,
    LINE_TYPE_4 = 4,
    LINE_TYPE_8 = 8,
    LINE_TYPE_16 = 16,
    LINE_TYPE_32 = 32,
    LINE_TYPE_64 = 64,
};
