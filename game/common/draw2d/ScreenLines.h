#pragma once

#include "video/IVideoDriver.h"

// The driver's own 2D drawing (lines and rectangles in pixels of the turned
// logic screen) from inside a world or screen pass of Graphics, whose
// transforms would otherwise move it: the driver's 2D scene is opened for
// the scope's life and closed again, the pass's transforms put back.
class ScreenLines
{
public:
    explicit ScreenLines(vuz::video::IVideoDriver* driver) : m_driver(driver && driver->beginScene2D() ? driver : nullptr)
    {
    }
    ~ScreenLines()
    {
        if (m_driver)
            m_driver->endScene2D();
    }
    // Null when there is nothing to draw with.
    vuz::video::IVideoDriver* Driver() const { return m_driver; }

    ScreenLines(const ScreenLines&) = delete;
    ScreenLines& operator=(const ScreenLines&) = delete;

private:
    vuz::video::IVideoDriver* m_driver;
};
