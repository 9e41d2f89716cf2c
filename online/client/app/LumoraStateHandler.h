#pragma once

// What every screen of the client holds of the client: the screen stack,
// the end of the client, and the shared fonts, sprites and graphics. Never
// deleted through this interface.

class LumoraState;
class CLumoraFont;
class CLumoraASprite;

namespace lumora {
class CLumoraGraphics;
class CLumoraImage;
struct _TouchRect;
} // namespace lumora

class LumoraStateHandler
{
public:
    virtual bool PushLumoraState(LumoraState* state) = 0;
    // The argument asks the screen uncovered by the pop to refresh itself.
    virtual bool PopLumoraState(bool refresh) = 0;
    // The top screen, or null.
    virtual LumoraState* GetCurState() = 0;
    virtual void TerminateGame() = 0;
    // The whole 480 x 320 screen in opaque black.
    virtual void ClearScreen() = 0;
    // Font index 0..13.
    virtual CLumoraFont* GetFont(int index) = 0;
    virtual lumora::CLumoraGraphics* GetGraphics() = 0;
    // 0 the "menu" sprite, 1 the "flag" sprite.
    virtual CLumoraASprite* GetASprite(int index) = 0;
    // The rectangle in opaque blue.
    virtual void DrawButton(lumora::_TouchRect rect) = 0;
    virtual void DrawImage(lumora::CLumoraImage* image, int x, int y, int anchor) = 0;

protected:
    ~LumoraStateHandler() = default;
};
