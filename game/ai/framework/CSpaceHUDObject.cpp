/*
 * Draws the space race display: a progress ruler with markers for the heroes and the rival, a
 * bonus counter and a shield counter. Draw checks the level and the heroes, then calls the three
 * Paint methods, which take race distances from the current level and the counts from this
 * object's arrays. The layout depends on the number of heroes, since two of them get half the
 * screen each for their counters. The Paint methods share one RenderFX and one font, so each sets
 * the scale it needs before painting.
 */
#include "ai/framework/CSpaceHUDObject.h"

#include "ai/framework/CActor.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/ISpaceRacer.h"
#include "common/base/SafeDelete.h"
#include "common/runtime/GameGlobals.h"
#include "common/text/Font.h"
#include "common/text/FontManager.h"

#include <algorithm>

float HUD_WHOLE_DISTANCE = -37000.0f;
int HUD_ROOK_DISTANCE_TO_LEFT_EDGE = 116;
int HUD_BONUS_DISTANCE_TO_TOP_EDGE = 104;
int HUD_RULER_TOP = 74;
// The division is in integers: 1280 / 6 is 213, so the value is 329.
int HUD_BONUS_LEFT = 1280 / 6 + 116;
int HUD_SHEILD_RIGHT = 1280 - 146;

namespace {
const int FOREVER = -1;
const int GAP = 5;
const int ICON_SHIFT = 8;
const int TEXT_RAISE = 5;
const int SECOND_SHIELD_SHIFT = 48;
// A quarter turn about the view axis: the upright bar drawn lying.
const float QUARTER_TURN = 0.7071068f;
const int NUMBER_BUFFER = 32;

AnimObject2D* MakeIcon(AnimObject2D*& icon, int anim)
{
    // Stored in the caller's member before loading, so that Release also deletes an icon whose
    // load failed.
    icon = new AnimObject2D();
    if (!icon->TryLoad(CSpaceHUDObject::SPRITE_FILE, true))
        return nullptr;
    icon->SetAnimation(anim, FOREVER, true);
    icon->m_playing = true;
    icon->m_visible = true;
    return icon;
}

Font* NumbersFont() { return FontManager::GetSingleton()->GetFont(FontManager::FONT_SPACE_NUMBERS); }

void DrawIcon(AnimObject2D* icon, float scale, int x, int y)
{
    if (!icon)
        return;
    icon->GetRenderFX()->SetScale(scale, scale);
    icon->m_pos = vuz::core::vector3df(static_cast<float>(x), static_cast<float>(y), 0.0f);
    icon->Draw();
}
} // namespace

CSpaceHUDObject::CSpaceHUDObject()
    : m_bonusCount{0, 0}, m_shieldCount{0, 0}, m_heroProgress{0.0f, 0.0f}, m_rivalProgress(0.0f),
      m_pBonusIcon(nullptr), m_pShieldIcon(nullptr)
{
    m_playing = true;
}

CSpaceHUDObject::~CSpaceHUDObject() { Release(); }

bool CSpaceHUDObject::Init()
{
    // When the bonus icon fails, the shield icon is not tried and stays null; Update and DrawIcon
    // skip a null icon.
    return MakeIcon(m_pBonusIcon, ANIM_BONUS_ICON) && MakeIcon(m_pShieldIcon, ANIM_SHIELD_ICON);
}

void CSpaceHUDObject::Release()
{
    SAFE_DELETE(m_pBonusIcon);
    SAFE_DELETE(m_pShieldIcon);
}

void CSpaceHUDObject::Update(float ms)
{
    if (m_pBonusIcon)
        m_pBonusIcon->Update(ms);
    if (m_pShieldIcon)
        m_pShieldIcon->Update(ms);
}

int CSpaceHUDObject::HeroCount()
{
    IActorLevel* level = IActorLevel::Current();
    // Clamped because the count bounds the loops over the per-hero arrays.
    return level ? std::min(std::max(level->GetMainPlayerCount(), 0), PLAYER_COUNT) : 0;
}

const ISpaceRacer* CSpaceHUDObject::Hero(int index)
{
    IActorLevel* level = IActorLevel::Current();
    // Null when there is no such player or it is not an ISpaceRacer, so callers must test the
    // result.
    return level ? dynamic_cast<const ISpaceRacer*>(level->GetMainPlayer(index)) : nullptr;
}

const ISpaceRacer* CSpaceHUDObject::Rival()
{
    IActorLevel* level = IActorLevel::Current();
    return level ? level->GetSpaceRival() : nullptr;
}

// Turns a race distance into pixels along the ruler. On a ruler of 400, half the finish distance
// gives 200, and one and a half times it gives 600, cut to 400.
float CSpaceHUDObject::Progress(float distance, int rulerLength)
{
    const float finish = DISTANCE_PER_DEPTH * HUD_WHOLE_DISTANCE;
    // A finish at 0 (a broken tuning) leaves every marker at the start.
    if (finish == 0.0f)
        return 0.0f;
    // Capped at the ruler's end; no lower bound, as the race has it.
    return std::min(static_cast<float>(rulerLength), static_cast<float>(rulerLength) * distance / finish);
}

void CSpaceHUDObject::Draw()
{
    IActorLevel* level = IActorLevel::Current();
    if (!level || level->GetLevelType() != LEVEL_TYPE_SPACE_RACE)
        return;
    // Gone once every hero has crossed the finish.
    const int heroes = HeroCount();
    // Stays true when there are no heroes, so nothing is drawn then either.
    bool allArrived = true;
    for (int i = 0; i < heroes; ++i) {
        const ISpaceRacer* hero = Hero(i);
        // A hero that is missing or no racer counts as not arrived and keeps the display up.
        allArrived = allArrived && hero && hero->HasArrivedAtFinish();
    }
    if (allArrived)
        return;
    PaintProgressor();
    PaintBonus();
    PaintShield();
    GetRenderFX()->SetScale(1.0f, 1.0f);
}

void CSpaceHUDObject::PaintProgressor()
{
    RenderFX* fx = GetRenderFX();
    fx->SetScale(1.0f, 1.0f);
    const int w0 = GetFrameWidth(FRAME_RULER), h0 = GetFrameHeight(FRAME_RULER);
    const int w1 = GetFrameWidth(FRAME_RIVAL_MARKER), h1 = GetFrameHeight(FRAME_RIVAL_MARKER);
    const int w2 = GetFrameWidth(FRAME_HERO_MARKER), h2 = GetFrameHeight(FRAME_HERO_MARKER);
    // The ruler starts one rival marker's height lower, so that a rival at full progress has its
    // top edge exactly at HUD_RULER_TOP.
    const int top = HUD_RULER_TOP + h1;
    const int heroes = HeroCount();

    const ISpaceRacer* rival = Rival();
    m_rivalProgress = Progress(rival ? rival->GetRaceDistance() : 0.0f, h0);
    for (int i = 0; i < heroes; ++i) {
        const ISpaceRacer* hero = Hero(i);
        m_heroProgress[i] = Progress(hero ? hero->GetRaceDistance() : 0.0f, h0);
    }
    const float bottom = static_cast<float>(top + h0);
    // Progress is subtracted because y grows downwards. With a ruler of 400 and a marker of 20,
    // top is 74 + 20 = 94 and bottom 494, so a progress of 100 puts the marker at 494 - 20 - 100 =
    // 374.
    const float rivalY = bottom - static_cast<float>(h1) - m_rivalProgress;

    int rulerX, rivalX, hero0X, hero1X = 0;
    // With two heroes the ruler is centred, the rival and the first hero share its left side and
    // the second hero takes the right. With one, rival, ruler and hero follow each other from the
    // left edge.
    if (heroes > 1) {
        rulerX = SCREEN_WIDTH / 2 - w0 / 2;
        rivalX = rulerX - GAP - w1;
        hero0X = rulerX - GAP - w2;
        hero1X = rulerX + w0 + GAP;
    } else {
        rivalX = HUD_ROOK_DISTANCE_TO_LEFT_EDGE;
        rulerX = rivalX + w1 + GAP;
        hero0X = rulerX + w0 + GAP;
    }

    fx->m_pivotX = static_cast<float>(rulerX);
    fx->m_pivotY = static_cast<float>(top);
    // Stays on for the markers as well as the ruler, until it is reset after the last frame.
    fx->SetRotate(vuz::core::quaternion(0.0f, 0.0f, QUARTER_TURN, QUARTER_TURN));
    if (heroes > 1)
        PaintFrame(FRAME_HERO2_MARKER, static_cast<float>(hero1X), bottom - static_cast<float>(h2) - m_heroProgress[1],
                   0);
    if (rival)
        PaintFrame(FRAME_RIVAL_MARKER, static_cast<float>(rivalX), rivalY, 0);
    PaintFrame(FRAME_RULER, static_cast<float>(rulerX), static_cast<float>(top), 0);
    PaintFrame(FRAME_HERO_MARKER, static_cast<float>(hero0X), bottom - static_cast<float>(h2) - m_heroProgress[0], 0);
    // The identity rotation, so that later painting through the same RenderFX is not turned.
    fx->SetRotate(vuz::core::quaternion(0.0f, 0.0f, 0.0f, 1.0f));
}

void CSpaceHUDObject::PaintBonus()
{
    // At least 1, as the scale and the left edge are divided by it.
    const int heroes = std::max(HeroCount(), 1);
    // The cap is written back to the member, so the excess over MAX_COUNT is gone for good and not
    // just hidden in the text.
    for (int& count : m_bonusCount)
        count = std::min(count, MAX_COUNT);
    // One hero gives a scale of 0.5, two give 0.25.
    const float s = 0.5f / static_cast<float>(heroes);
    GetRenderFX()->SetScale(s, s);
    const int h3 = GetFrameHeight(FRAME_BONUS_SIZE);
    const int w3 = GetFrameWidth(FRAME_BONUS_SIZE);
    // With HUD_BONUS_LEFT at 329, two heroes give 164; the second hero's counter is then moved on
    // by half a screen.
    const int left = static_cast<int>(static_cast<float>(HUD_BONUS_LEFT) / static_cast<float>(heroes));
    const int top = HUD_BONUS_DISTANCE_TO_TOP_EDGE;
    for (int i = 0; i < heroes; ++i)
        DrawIcon(m_pBonusIcon, s, left - ICON_SHIFT + i * SCREEN_WIDTH / 2, top);

    Font* font = NumbersFont();
    if (!font)
        return;
    font->SetScale(1.0f / static_cast<float>(heroes));
    const int cw = font->GetCharWidth(L'x');
    const int ch = font->GetCharHeight(L'x');
    // The size reference is scaled twice, as the layout has it.
    const int textX = left + static_cast<int>(static_cast<float>(w3) * s) / 2;
    const int textY = top - TEXT_RAISE + static_cast<int>(static_cast<float>(h3) * s) / 2 - ch;
    for (int i = 0; i < heroes; ++i)
        PaintString(textX + i * SCREEN_WIDTH / 2, textY);
    // Each number starts one character width after its "x".
    for (int i = 0; i < heroes; ++i)
        PaintNumber(textX + cw + i * SCREEN_WIDTH / 2, textY, m_bonusCount[i], Font::ALIGN_LEFT);
    // The font belongs to the FontManager singleton, so its scale is put back for whoever draws
    // with it next.
    font->SetScale(1.0f);
}

void CSpaceHUDObject::PaintShield()
{
    // The whole shield counter is hidden while neither hero has a shield; below, a hero whose own
    // count is 0 is left out.
    if (m_shieldCount[0] == 0 && m_shieldCount[1] == 0)
        return;
    for (int& count : m_shieldCount)
        count = std::min(count, MAX_COUNT);
    const int heroes = std::max(HeroCount(), 1);
    const float s = 0.5f / static_cast<float>(heroes);
    GetRenderFX()->SetScale(s, s);
    const int h108 = GetFrameHeight(FRAME_SHIELD_SIZE);
    const int w = static_cast<int>(static_cast<float>(GetFrameWidth(FRAME_SHIELD_SIZE)) * s);
    const int right = HUD_SHEILD_RIGHT - w + (heroes > 1 ? SECOND_SHIELD_SHIFT : 0);
    const int top = HUD_BONUS_DISTANCE_TO_TOP_EDGE;
    // With two heroes the unshifted place is the second hero's, and the first hero's counter goes
    // half a screen to its left. With one hero the shift is 0.
    const int shift = (heroes - 1) * SCREEN_WIDTH / 2;
    const bool first = m_shieldCount[0] != 0;
    // The second count is not painted in a race with one hero, even if it is set.
    const bool second = heroes > 1 && m_shieldCount[1] != 0;
    if (first)
        DrawIcon(m_pShieldIcon, s, right - ICON_SHIFT - shift, top);
    if (second)
        DrawIcon(m_pShieldIcon, s, right - ICON_SHIFT, top);

    Font* font = NumbersFont();
    if (!font)
        return;
    // Set only after the null check, so the early return leaves no scale to undo.
    font->SetScale(1.0f / static_cast<float>(heroes));
    const int cw = font->GetCharWidth(L'x');
    const int ch = font->GetCharHeight(L'x');
    const int textX = right + w / 2;
    const int textY = top - TEXT_RAISE + static_cast<int>(static_cast<float>(h108) * s) / 2 - ch;
    if (first)
        PaintString(textX - shift, textY);
    if (second)
        PaintString(textX, textY);
    if (first)
        PaintNumber(textX + cw - shift, textY, m_shieldCount[0], Font::ALIGN_LEFT);
    if (second)
        PaintNumber(textX + cw, textY, m_shieldCount[1], Font::ALIGN_LEFT);
    font->SetScale(1.0f);
}

void CSpaceHUDObject::PaintNumber(int x, int y, int value, int align)
{
    Font* font = NumbersFont();
    if (!font)
        return;
    // Roomy enough for a 32-bit value, which takes at most 11 characters, as in -2147483648, and
    // the terminator.
    wchar_t text[NUMBER_BUFFER];
    Font::Vswprintf(text, NUMBER_BUFFER, L"%d", value);
    font->DrawText(text, x, y, static_cast<Font::FontAlign>(align), -1, nullptr, 0);
}

void CSpaceHUDObject::PaintString(int x, int y)
{
    Font* font = NumbersFont();
    if (!font)
        return;
    wchar_t text[NUMBER_BUFFER];
    Font::Vswprintf(text, NUMBER_BUFFER, L"%ls", L"x");
    font->DrawText(text, x, y, Font::ALIGN_LEFT, -1, nullptr, 0);
}
