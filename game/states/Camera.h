#pragma once

// The level camera: which part of the level is seen. The level holds one by
// value. So far it keeps its position and answers for the visible size;
// nothing moves it yet.
class Camera
{
public:
    Camera() : m_x(0.0f), m_y(0.0f) {}

    // The visible world size in whole pixels: the camera's view divided by
    // the 2D world scale, which zooming changes.
    int GetCameraWidth() const;
    int GetCameraHeight() const;

    // The world point shown at the centre of the picture, in pixels, y down.
    float m_x;
    float m_y;
};
