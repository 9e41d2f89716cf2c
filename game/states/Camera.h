#pragma once

// The level camera: which part of the level is seen. The level holds one by
// value. So far only its position is kept; nothing moves it yet.
class Camera
{
public:
    Camera() : m_x(0.0f), m_y(0.0f) {}

    // The world point shown at the centre of the picture, in pixels, y down.
    float m_x;
    float m_y;
};
