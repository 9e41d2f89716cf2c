#pragma once

#include "core/SColor.h"

class AnimObject2D;

// Lightning in the far sky: bolts flash at random places of the screen in
// bursts, fading in and out quickly, tinted in shades of blue. Positions are
// design pixels about the screen's centre; times are ms.
class Lightning
{
public:
    static constexpr int BOLT_COUNT = 6;
    static constexpr int PALETTE_SIZE = 3;
    // 0xAARRGGBB, lighter to darker.
    static const vuz::u32 PALETTE[PALETTE_SIZE];
    static constexpr const char* SPRITE = "data/2d/lv_thron/effect_lightening.bsprite";
    // Flashes after the long one that opens a burst.
    static constexpr int BURST_FLASHES = 10;

    // The timing every Lightning shares: the wait before a flash, its length
    // and its fades, ms. Compared as unsigned numbers.
    static unsigned FLASH_TIME_TOTAL;
    static unsigned FLASH_TIME_INTERVAL;
    static unsigned FLASH_TIME_FADE_IN;
    static unsigned FLASH_TIME_FADE_OUT;
    // Sets the flash length and the fades that follow from it.
    static void SetFlashTime(unsigned total);

    Lightning();
    ~Lightning();
    Lightning(const Lightning&) = delete;
    Lightning& operator=(const Lightning&) = delete;

    // Loads bolt k as animation k of the sprite, shown still; false when the
    // sprite does not load or lacks a bolt's animation.
    bool Init();
    void Update(float ms);
    // One flash of one to three bolts.
    void Play();
    void Draw();
    void Release();

    bool IsVisible(int k) const;

    int m_colorIndex[BOLT_COUNT];
    vuz::video::SColor m_color[BOLT_COUNT];
    unsigned m_flashTime[BOLT_COUNT];
    unsigned m_waitTime[BOLT_COUNT];
    int m_delay[BOLT_COUNT];
    AnimObject2D* m_bolts[BOLT_COUNT];
    int m_burstLeft;

private:
    void StartFlash();
    void UpdateBolt(int k, float ms);
    // Brightness 0 ... 1 of a visible bolt this far into its flash, ms;
    // below 0 once the flash is over.
    static float Brightness(unsigned t);
    void ShowBolt(int k, float x, float y, bool visible, int delay);
};
