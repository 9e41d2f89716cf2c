#pragma once

// The display mode and the device orientation of the client. Only mode 0
// exists: the 480 x 320 landscape screen.

namespace lumora {

class CLumoraImage;

enum DisplayMode { DISPLAY_MODE_0 = 0 };

struct ScreenSize
{
    int width;
    int height;
};

// Screen size per display mode.
extern const ScreenSize kScreenSize[1];

class CLumoraDisplay
{
public:
    CLumoraDisplay() : m_orientation(1), m_screenImages{nullptr, nullptr}, m_mode(0) {}
    ~CLumoraDisplay();

    int InitializeScreen() { return 1; }
    void UpdateScreen(int) {}
    void ResetScreen(int, int) {}
    static int GetDisplayMode() { return DISPLAY_MODE_0; }
    int GetCurrentMode() const { return m_mode; }
    void SetDeviceOrientation(int orientation) { m_orientation = orientation; }
    int GetDeviceOrientation() const { return m_orientation; }
    // Screen image 0 or 1, or null.
    CLumoraImage* GetScreenImage(int index) const;
    // Takes the display mode; orientation 4 turns the mode's 16-bit screen
    // image by half a turn.
    void UpdateOrientation();

    CLumoraDisplay(const CLumoraDisplay&) = delete;
    CLumoraDisplay& operator=(const CLumoraDisplay&) = delete;

private:
    int m_orientation;
    CLumoraImage* m_screenImages[2];
    int m_mode;
};

} // namespace lumora
