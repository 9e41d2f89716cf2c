#pragma once

class AnimObject2D;

// The option pages' slider: a bar, its fill up to the knob, and a knob that
// a finger drags (or the left and right keys move while it is dragged).
// m_nValue is the knob's offset in logic pixels, 0 to GetBarWidth().
class ScrollBar
{
public:
    static constexpr const char* SPRITE_FILE = "data/2d/main_menu2.bsprite";

    ScrollBar();
    ~ScrollBar();

    // Design position of the bar; loads the sprite the first time.
    void Init(int x, int y);
    void Update();
    // In the caller's UI pass.
    void Draw();
    // Logic pixels the knob travels; 0 without the sprite.
    float GetBarWidth() const;
    // The knob's place from the bar's start (0) to as far as it goes (1),
    // and the knob put at such a place: (int)(width x share), held to the bar.
    float GetValueShare() const;
    void SetValueShare(float share);
    void Release();

    // The knob's centre on the logic screen.
    int KnobCenterX() const;
    int KnobCenterY() const;

    int m_nValue;
    // Design units.
    int m_nX;
    int m_nY;
    AnimObject2D* m_pSprite;
    bool m_bDragging;
    // Logic pixels.
    int m_nLastTouchX;

    ScrollBar(const ScrollBar&) = delete;
    ScrollBar& operator=(const ScrollBar&) = delete;

private:
    void AddToValue(int delta);
};
