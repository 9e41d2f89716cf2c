/*
 * Drives a small set of sprites through repeated flashes. Update starts a new flash once no bolt
 * is visible: StartFlash picks the shared wait and length, and Play picks the bolts, their places
 * and their shades. From then on UpdateBolt runs each bolt's own clocks through delay, wait, fade
 * in, full light and fade out, and leaves the tint in m_color for Draw. Init has to run first,
 * since Play does nothing without bolts, and Update has to run before Draw for the colours to be
 * current.
 */
#include "ai/framework/Lightning.h"

#include "common/base/SafeDelete.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/runtime/GameGlobals.h"
#include "core/vuzMath.h"
#include "utility/Math.h"

namespace {
// The long flash that opens a burst waits 1000 ... 2999 ms and lasts
// 100 ... 299 ms; the quick ones that follow last 100 ... 199 ms.
const int BURST_WAIT_MIN = 1000;
const int BURST_WAIT_SPREAD = 2000;
const int LONG_FLASH_MIN = 100;
const int LONG_FLASH_SPREAD = 200;
const int QUICK_FLASH_MIN = 100;
const int QUICK_FLASH_SPREAD = 100;
// A fade takes this part of the flash.
const unsigned FADE_PARTS = 5;
// The second bolt of a pair follows the first by up to 19 ms.
const int PAIR_DELAY_SPREAD = 20;
const int PAIRS = 3;

unsigned WholeMs(float ms)
{
    // The fraction of a frame is dropped: 16.7 ms counts as 16.
    return vuz::core::truncateSaturated<unsigned>(ms);
}
} // namespace

const vuz::u32 Lightning::PALETTE[PALETTE_SIZE] = {0xFF0092FF, 0xFF0049FF, 0xFF0000E5};
unsigned Lightning::FLASH_TIME_TOTAL = 100;
unsigned Lightning::FLASH_TIME_INTERVAL = 200;
// Reads FLASH_TIME_TOTAL, so it has to stay defined after it; 100 / 5 gives 20 ms.
unsigned Lightning::FLASH_TIME_FADE_IN = Lightning::FLASH_TIME_TOTAL / FADE_PARTS;
unsigned Lightning::FLASH_TIME_FADE_OUT = Lightning::FLASH_TIME_TOTAL / FADE_PARTS;

void Lightning::SetFlashTime(unsigned total)
{
    FLASH_TIME_TOTAL = total;
    FLASH_TIME_FADE_IN = total / FADE_PARTS;
    FLASH_TIME_FADE_OUT = total / FADE_PARTS;
}

Lightning::Lightning() : m_colorIndex(), m_flashTime(), m_waitTime(), m_delay(), m_bolts(), m_burstLeft(0)
{
    for (vuz::video::SColor& color : m_color)
        color = vuz::video::SColor(0);
}

Lightning::~Lightning()
{
    Release();
}

bool Lightning::Init()
{
    Release();
    for (int k = 0; k < BOLT_COUNT; ++k) {
        m_bolts[k] = new AnimObject2D();
        // A failure leaves the bolts made so far in place; the next Init or the destructor frees
        // them.
        if (!m_bolts[k]->TryLoad(SPRITE, true) || m_bolts[k]->GetNumAnimations() <= k)
            return false;
        // The bolt shows its animation's first frame and never advances.
        m_bolts[k]->SetAnimation(k, -1, true);
        m_bolts[k]->m_playing = false;
    }
    m_burstLeft = 0;
    return true;
}

void Lightning::Release()
{
    for (AnimObject2D*& bolt : m_bolts)
        SAFE_DELETE(bolt);
}

bool Lightning::IsVisible(int k) const
{
    return m_bolts[k] && m_bolts[k]->m_visible;
}

void Lightning::Update(float ms)
{
    bool anyVisible = false;
    for (int k = 0; k < BOLT_COUNT; ++k)
        anyVisible = anyVisible || IsVisible(k);
    // A bolt counts as visible during its wait as well, while its alpha is 0, so the next flash
    // cannot start early.
    if (!anyVisible)
        StartFlash();
    for (int k = 0; k < BOLT_COUNT; ++k)
        if (m_bolts[k])
            UpdateBolt(k, ms);
}

void Lightning::StartFlash()
{
    // The long flash sets the counter to 10 and ten quick ones without a wait bring it down to 0,
    // so the cycle repeats every eleven flashes.
    if (m_burstLeft <= 0) {
        FLASH_TIME_INTERVAL = static_cast<unsigned>(Math::Rand() % BURST_WAIT_SPREAD + BURST_WAIT_MIN);
        SetFlashTime(static_cast<unsigned>(Math::Rand() % LONG_FLASH_SPREAD + LONG_FLASH_MIN));
        m_burstLeft = BURST_FLASHES;
    } else {
        FLASH_TIME_INTERVAL = 0;
        SetFlashTime(static_cast<unsigned>(Math::Rand() % QUICK_FLASH_SPREAD + QUICK_FLASH_MIN));
        --m_burstLeft;
    }
    Play();
}

float Lightning::Brightness(unsigned t)
{
    // With a total of 100 and fades of 20, t = 10 gives 0.5, 20 to 79 gives 1 and 90 gives 0.5;
    // from 100 on the flash is over.
    if (t < FLASH_TIME_FADE_IN)
        return static_cast<float>(t) / static_cast<float>(FLASH_TIME_FADE_IN);
    if (t < FLASH_TIME_TOTAL - FLASH_TIME_FADE_OUT)
        return 1.0f;
    if (t < FLASH_TIME_TOTAL)
        return static_cast<float>(FLASH_TIME_TOTAL - t) / static_cast<float>(FLASH_TIME_FADE_OUT);
    return -1.0f;
}

void Lightning::UpdateBolt(int k, float ms)
{
    AnimObject2D* bolt = m_bolts[k];
    bolt->Update(ms);
    // The delay holds back the bolt's wait clock too, so its whole flash comes later than its
    // partner's. At 16 ms a frame a delay of 19 goes to 3, then to -13, and the bolt turns visible
    // in the second frame.
    if (m_delay[k] > 0) {
        bolt->m_visible = false;
        m_delay[k] = vuz::core::truncateSaturated<int>(static_cast<float>(m_delay[k]) - ms);
        if (m_delay[k] <= 0)
            bolt->m_visible = true;
        return;
    }
    if (!bolt->m_visible)
        return;
    m_waitTime[k] += WholeMs(ms);
    float a = 0.0f;
    if (m_waitTime[k] < FLASH_TIME_INTERVAL) {
        m_flashTime[k] = 0;
    } else {
        a = Brightness(m_flashTime[k] + WholeMs(ms));
        if (a < 0.0f) {
            m_flashTime[k] = 0;
            m_waitTime[k] = 0;
            bolt->m_visible = false;
            a = 0.0f;
        }
        m_flashTime[k] += WholeMs(ms);
    }
    const vuz::video::SColor tint = vuz::video::SColor::fromA8R8G8B8(PALETTE[m_colorIndex[k]]);
    // At a = 0.5 a full value of 146 becomes 73.
    const auto channel = [a](vuz::u32 full) {
        const vuz::u32 value = vuz::core::truncateSaturated<vuz::u32>(a * static_cast<float>(full));
        return value < 255u ? value : 255u;
    };
    // Sprites blend by their vertex alpha: an opaque tint of no brightness
    // would draw a dark bolt, so the alpha fades with the colour.
    m_color[k] = vuz::video::SColor(channel(tint.getAlpha()), channel(tint.getRed()), channel(tint.getGreen()),
                                    channel(tint.getBlue()));
}

void Lightning::ShowBolt(int k, float x, float y, bool visible, int delay)
{
    m_bolts[k]->m_pos = vuz::core::vector3df(x, y, 0.0f);
    m_bolts[k]->m_visible = visible;
    m_delay[k] = delay;
}

void Lightning::Play()
{
    // Init fills the bolts in order, so the last one exists only if all do.
    if (!m_bolts[BOLT_COUNT - 1])
        return;
    const int n = Math::Rand() % PAIRS + 1;
    for (int k = 0; k < BOLT_COUNT; ++k) {
        m_delay[k] = 0;
        m_bolts[k]->m_visible = false;
    }
    const int pattern = Math::Rand() % PAIRS;
    for (int i = 0; i < n; ++i) {
        const float x = static_cast<float>(-(SCREEN_WIDTH / 2) + Math::Rand() % SCREEN_WIDTH);
        const float y = static_cast<float>(-(SCREEN_HEIGHT / 2) + Math::Rand() % SCREEN_HEIGHT);
        // n is at most the number of pairs, so no pair comes up twice in one flash. Pattern 1 with
        // n = 3 gives first = 2, 4, 0 and so lights bolts 3, 5 and 1.
        const int first = 2 * ((i + pattern) % PAIRS);
        if (pattern < 2) {
            // One bolt of the pair, two shades of blue.
            const int k = first + pattern;
            ShowBolt(k, x, y, true, 0);
            Math::Rand();
            m_colorIndex[k] = Math::Rand() % 2 + 1;
            continue;
        }
        // Both bolts at one place, the second a little later and one shade
        // darker; a delay of 0 shows it with the first.
        ShowBolt(first, x, y, true, 0);
        const int r = Math::Rand();
        // Only 0 or 1 here, since the partner takes the next index and the palette ends at 2.
        m_colorIndex[first] = Math::Rand() % 2;
        const int delay = r % PAIR_DELAY_SPREAD;
        ShowBolt(first + 1, x, y, delay == 0, delay);
        Math::Rand();
        m_colorIndex[first + 1] = m_colorIndex[first] + 1;
    }
}

void Lightning::Draw()
{
    for (int k = 0; k < BOLT_COUNT; ++k) {
        if (!m_bolts[k])
            continue;
        const vuz::u32 argb = m_color[k].toA8R8G8B8();
        m_bolts[k]->GetRenderFX()->SetColors(argb, argb, argb, argb);
        m_bolts[k]->Draw();
    }
}
