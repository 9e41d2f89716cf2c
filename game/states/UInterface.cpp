/*
 * Draws a player's heads-up display and the loading screen, and runs the hero's death sequence. An
 * object serves the player m_id: Load makes its sprites, Update turns the hero's state into blink
 * flags and gauge animations, and Draw reads those; Game::m_curLevelType picks the variant in
 * each. Places come from a Lua table through RefreshLua, which has to run before Load, since Load
 * puts the icons there. The loading screen, the credits, the hint button and the death sequence
 * are statics shared by all objects, so the Release of one object drops them for the others too.
 */
#include "states/UInterface.h"

#include "ai/framework/CActor.h"
#include "ai/framework/CSpaceHUDObject.h"
#include "ai/framework/IBungeeHero.h"
#include "ai/framework/ISubmarine.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/TQMessageTag.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/hero/CWormBase.h"
#include "common/base/GameAssert.h"
#include "common/base/LoadFault.h"
#include "common/base/SafeDelete.h"
#include "common/draw2d/ASprite.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/draw2d/FadeInOut.h"
#include "common/draw2d/Graphics.h"
#include "common/input/Mouse.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"
#include "common/text/Font.h"
#include "common/text/LangMgr.h"
#include "core/SColor.h"
#include "core/rect.h"
#include "core/vuzMath.h"
#include "states/GSLevel.h"
#include "states/Game.h"
#include "states/LoopCounts.h"
#include "states/MSCreditsMenu.h"
#include "states/menu/MenuLayout.h"
#include "utility/Math.h"
#include "video/IVideoDriver.h"

#include <cmath>
#include <cwchar>

// All zeros until ReadLayout has filled it, so sprites placed earlier would stand in the top left
// corner.
UInterface::Layout UInterface::ms_layout = {};
AnimObject2D* UInterface::m_animQelDie = nullptr;
FadeInOut* UInterface::m_inOutFader = nullptr;
AnimObject2D* UInterface::ms_animQel = nullptr;
AnimObject2D* UInterface::ms_animBlueCircle = nullptr;
AnimObject2D* UInterface::ms_animComplete = nullptr;
MSCreditsMenu* UInterface::ms_credits = nullptr;
bool UInterface::m_showCredits = false;
AnimObject2D* UInterface::msBossHint = nullptr;
AnimObject2D* UInterface::msBackButton = nullptr;
float UInterface::ms_fAlpha = 0.0f;
int UInterface::ms_nTextTimer = 0;
int UInterface::ms_nTextTimerLimit = 60;
bool UInterface::ms_bDrawLoadingOver = false;
int UInterface::ms_nTextColorIndexArray[UInterface::TEXT_COLOR_COUNT] = {};
int UInterface::ms_hintTextId = -1;

namespace {

bool g_layoutLoaded = false;

// Animations of the bonus sprite.
const int ANIM_HP_ICON = 1;
const int ANIM_PLASMA_ICON = 4;
const int ANIM_LIFE_ICON = 8;
const int ANIM_GUN_ICON = 9;
// Of the bungee hero's sprite: the gauge of damage stage 0 (one per stage
// up to 9), and the hit flash, which plays twice.
const int ANIM_BUNGEE_GAUGE = 13;
// 13 + 8: a rise to stage 8 or lower starts the hit flash, a higher stage only changes the gauge.
const int ANIM_BUNGEE_FLASH_LAST_GAUGE = 21;
const int ANIM_BUNGEE_FLASH = 24;
const int BUNGEE_FLASH_LOOPS = 2;
// Of the bungee monster's sprite: full health, then one more per ninth lost.
const int ANIM_MONSTER_GAUGE = 16;
// Nine steps make ten pictures, animations 16 (full) to 25 (empty).
const int MONSTER_GAUGE_STEPS = 9;
const int BUNGEE_MONSTER_CLASS_ID = 44;

// Blinking groups: hidden in the second half of each cycle, a cycle being the
// gun's normal refill interval.
const int BLINK_CYCLE_MS = CWeaponInfo::AUTO_REFILL_INTERVAL_MS;
const int BLINK_SHOWN_MS = BLINK_CYCLE_MS / 2;

// The texts: the digits font, and the countdowns in the title font at twice
// its size. The lives and the hit points stand a little below the icons' top.
const int TEXT_BELOW_ICON_TOP = 15;
const int LIFE_TEXT_SHIFT = 20;
const int LIFE_2_TEXT_BACK = 48;
const float COUNTDOWN_SCALE = 2.0f;
const int NUMBER_TEXT_SIZE = 32;

// The hint button: the pad's frames, painted at the pad's origin, pressed
// while a finger is down on it (logic pixels, edges included).
const int HINT_FRAME = 48;
const int HINT_PRESSED_FRAME = 49;
const float HINT_PAINT_X = 100.0f;
const float HINT_PAINT_Y = 0.0f;
// These touch bounds are not derived from the paint position above: moving the button means
// changing both.
const int HINT_LEFT = 373;
const int HINT_RIGHT = 413;
const int HINT_TOP = 12;
const int HINT_BOTTOM = 52;

// The loading screen.
const vuz::video::SColor LOADING_BACKGROUND(0xFF000000);
const vuz::video::SColor COMPLETE_BACKGROUND(0xFFE0E0E0);
const float SPINNER_X = 420.0f;
const float SPINNER_Y = 170.0f;
const float SPINNER_SCALE = 1.6f;
const int TITLE_LINE_GAP = 100;
// The first letter takes one of colours 0 to 6, the later ones one of 0 to 5, so the last entries
// of COLORS are not used for titles.
const int FIRST_COLOR_CHOICES = 7;
const int NEXT_COLOR_CHOICES = 6;
// UpdateLoading adds this once per timer step; six steps make a full wave, about 360 ms with the
// limit of 60.
const float WAVE_PHASE_STEP = vuz::core::PI / 3.0f;
// A quarter wave from letter to letter: at phase 0 four neighbours stand about 0, 10, 0 and -10
// pixels off the line, then the pattern repeats.
const float WAVE_LETTER_STEP = vuz::core::PI / 2.0f;
const float WAVE_HEIGHT = 10.0f;
const float SMALL_LETTER_SCALE = 0.8f;
const int TITLE_BUFFER_SIZE = 256;

// Alpha first. GetColor indexes the table by ECOLOR, so the entries must keep the order of that
// enum.
const unsigned COLORS[UInterface::COLOR_COUNT] = {0xFFFDEE41, 0xFFFDF7BA, 0xFFFF7902, 0xFF42C502, 0xFF41E5FD,
                                                  0xFFD341FD, 0xFFFD5341, 0xFFD2DAE0, 0xFFF8FCF8};

// The death sequence fades from clear to white.
const vuz::video::SColor DEATH_FADE_FROM(0x00000000);
const vuz::video::SColor DEATH_FADE_TO(0xFFFFFFFF);
// Animations 0 to 2 of the death sprite are played in turn, and DEATH_SOUNDS needs an entry for
// each.
const int DEATH_PARTS = 3;

// Every layout key with its field, in the order the table is read.
// Places lie on the design screen, where the HUD's sums of places and sprite
// sizes cannot run past an int; bounds and times may be any whole number.
struct LayoutKey
{
    const char* key;
    // A pointer to member, so that one loop in ReadLayout can fill every field.
    int UInterface::Layout::*field;
    LayoutAxis axis;
};
// The one name serves as the Lua key and as the field, so renaming a field also changes the key
// looked up in the table.
#define LAYOUT_KEY(name, axis) {#name, &UInterface::Layout::name, LayoutAxis::axis}
// LAYOUT_KEY_COUNT has to equal the number of entries: with fewer entries the rest would be
// zero-filled, and ReadLayout would go through a null key and a null member pointer.
const LayoutKey LAYOUT_KEYS[UInterface::LAYOUT_KEY_COUNT] = {
    LAYOUT_KEY(LIFE_1_POS_X, ACROSS),
    LAYOUT_KEY(LIFE_2_POS_X, ACROSS),
    LAYOUT_KEY(LIFE_POS_Y, DOWN),
    LAYOUT_KEY(HP_1_POS_X, ACROSS),
    LAYOUT_KEY(HP_2_POS_X, ACROSS),
    LAYOUT_KEY(HP_POS_Y, DOWN),
    LAYOUT_KEY(WEAPON_1_POS_X, ACROSS),
    LAYOUT_KEY(WEAPON_2_POS_X, ACROSS),
    LAYOUT_KEY(WEAPON_POS_Y, DOWN),
    LAYOUT_KEY(HP_FLASH_LOW_BOUND, NONE),
    LAYOUT_KEY(SUBMARINE_TIME_REMAINING_1_X, ACROSS),
    LAYOUT_KEY(SUBMARINE_TIME_REMAINING_2_X, ACROSS),
    LAYOUT_KEY(SUBMARINE_TIME_REMAINING_Y, DOWN),
    LAYOUT_KEY(SUBMARINE_LOW_BOUND, NONE),
    LAYOUT_KEY(SUBMARINE_FLASH_INTERVAL, NONE),
    LAYOUT_KEY(LOADING_TITLE_X, ACROSS),
    LAYOUT_KEY(LOADING_TITLE_Y, DOWN),
    LAYOUT_KEY(LOADING_MSG_X, ACROSS),
    LAYOUT_KEY(LOADING_MSG_Y, DOWN),
    LAYOUT_KEY(QEL_POS_X, ACROSS),
    LAYOUT_KEY(QEL_POS_Y, DOWN),
    LAYOUT_KEY(BLUE_CIRCLE_POS_X, ACROSS),
    LAYOUT_KEY(BLUE_CIRCLE_POS_Y, DOWN),
    LAYOUT_KEY(GAME_COMPLETE_INTERVAL, NONE),
    LAYOUT_KEY(LIFE_1_BUNGEE_OFFSET_X, ACROSS),
    LAYOUT_KEY(LIFE_2_BUNGEE_OFFSET_X, ACROSS),
    LAYOUT_KEY(LIFE_SNOT_BUNGEE_OFFSET_X, ACROSS),
    LAYOUT_KEY(LIFE_1_BUNGEE_OFFSET_Y, DOWN),
    LAYOUT_KEY(LIFE_2_BUNGEE_OFFSET_Y, DOWN),
    LAYOUT_KEY(LIFE_SNOT_BUNGEE_OFFSET_Y, DOWN),
    LAYOUT_KEY(HP_1_BUNGEE_OFFSET_X, ACROSS),
    LAYOUT_KEY(HP_2_BUNGEE_OFFSET_X, ACROSS),
    LAYOUT_KEY(HP_SNOT_BUNGEE_OFFSET_X, ACROSS),
    LAYOUT_KEY(HP_1_BUNGEE_OFFSET_Y, DOWN),
    LAYOUT_KEY(HP_2_BUNGEE_OFFSET_Y, DOWN),
    LAYOUT_KEY(HP_SNOT_BUNGEE_OFFSET_Y, DOWN),
};
#undef LAYOUT_KEY


// The object shows the sprite of that file, registered or loaded now; false
// when it can be neither, which leaves the object without a sprite.
bool LoadSprite(AnimObject2D* object, const char* file)
{
    return object->TryLoad(file, true);
}

// A sprite object playing the animation; null when the sprite cannot be had.
AnimObject2D* MakeAnim(const char* file, int anim, int loops)
{
    AnimObject2D* object = new AnimObject2D();
    if (!LoadSprite(object, file)) {
        delete object;
        return nullptr;
    }
    object->SetAnimation(anim, loops, true);
    object->m_playing = true;
    object->m_visible = true;
    return object;
}

// The sprite frame the animation shows first; -1 without one.
int FirstFrame(const AnimObject2D* object, int anim)
{
    // The index checks come before the sprite is asked, as callers may pass the animation of an
    // object that has none; the size helpers below turn -1 into 0.
    const std::shared_ptr<ASprite> sprite = object ? object->GetASpritePtr() : nullptr;
    if (!sprite || anim < 0 || anim >= sprite->GetNumberOfAnims() || sprite->GetNumberOfAFrames(anim) < 1)
        return -1;
    return sprite->GetFrameFromAFrame(anim, 0);
}

// Measures the first frame of the current animation, not the one now playing, so a width stored at
// load time does not depend on the moment. A missing object or sprite counts as 0.
int FirstFrameWidth(const AnimObject2D* object)
{
    const int frame = object ? FirstFrame(object, object->m_curAnim) : -1;
    return frame < 0 ? 0 : object->GetFrameWidth(frame);
}

int FirstFrameHeight(const AnimObject2D* object)
{
    const int frame = object ? FirstFrame(object, object->m_curAnim) : -1;
    return frame < 0 ? 0 : object->GetFrameHeight(frame);
}

// This helper and the two after it accept null and do nothing, so callers need not test for an
// icon that was not made.
void Place(AnimObject2D* object, float x, float y)
{
    if (object) {
        object->m_pos.X = x;
        object->m_pos.Y = y;
    }
}

void UpdateAnim(AnimObject2D* object, float ms)
{
    if (object)
        object->Update(ms);
}

void DrawAnim(AnimObject2D* object)
{
    if (object)
        object->Draw();
}

// One frame of a blinking group: hidden while the cycle is past its half.
void Blink(int& timer, bool& hidden, int t)
{
    timer += t;
    // Judged before the timer wraps, so the frame that crosses the end of the cycle is still
    // hidden. Were the cycle 1000 ms, 490 + 20 gives 510, hidden; 990 + 20 gives 1010, hidden, and
    // wraps to 10, so the next short frame shows the group again.
    hidden = timer > BLINK_SHOWN_MS;
    timer %= BLINK_CYCLE_MS;
}

// Null for a font that exists but is not loaded, so callers have a single pointer to test.
Font* UsableFont(FontManager::FontType type)
{
    Font* font = FontManager::GetSingleton()->GetFont(type);
    return font && font->IsLoaded() ? font : nullptr;
}

// The format must take exactly one int. The formats used here give at most 12 characters, well
// inside the buffer.
void DrawNumberText(Font* font, const wchar_t* format, int value, int x, int y)
{
    wchar_t text[NUMBER_TEXT_SIZE];
    Font::Vswprintf(text, NUMBER_TEXT_SIZE, format, value);
    font->DrawText(text, x, y, Font::ALIGN_LEFT, -1, nullptr, 0);
}

// The texture the object paints with: the one forced on its sprite, else its
// first sheet.
vuz::video::ITexture* SheetOf(const AnimObject2D* object)
{
    const std::shared_ptr<ASprite> sprite = object ? object->GetASpritePtr() : nullptr;
    if (!sprite)
        return nullptr;
    return object->GetTexture() ? object->GetTexture() : sprite->GetTex(0);
}

GSLevel* Level()
{
    return Game::GetCurLevel();
}

} // namespace

UInterface::UInterface(int id) : m_id(id)
{
    Init();
}

UInterface::~UInterface()
{
    Release();
}

// Nulls the sprite pointers without deleting anything, so it may run only on a new object or after
// Release; otherwise the sprites would leak.
void UInterface::Init()
{
    m_animLife = m_animHp = m_animGun = m_animPlasma = nullptr;
    m_hpBlinkTimer = m_ammoBlinkTimer = 0;
    m_bHpHidden = m_bAmmoHidden = false;
    m_lifeIconHeight = m_lifeIconWidth = m_hpIconWidth = m_gunIconWidth = m_plasmaIconWidth = 0;
    m_spaceHud = nullptr;
    m_animMonsterGauge = m_animHitFlash = nullptr;
    m_submarines.clear();
    m_submarineBlinkTimer = 0;
    for (bool& hidden : m_bSubmarineHidden)
        hidden = false;
    // The wave, its timer and the hint id are shared, so making another object resets them for
    // all.
    ms_fAlpha = 0.0f;
    ms_nTextTimer = 0;
    ms_nTextTimerLimit = 60;
    ms_bDrawLoadingOver = false;
    // Shared, so only the first object makes it; a Release deletes it, and the next Init or death
    // sequence makes a new one.
    if (!m_inOutFader)
        m_inOutFader = new FadeInOut();
    ms_hintTextId = -1;
}

void UInterface::RefreshLua()
{
    // Without a Lua state the layout keeps the values it already has.
    if (!L)
        return;
    ReadClassTuning(g_layoutLoaded, ReadLayout);
}

void UInterface::ReadLayout()
{
    for (const LayoutKey& entry : LAYOUT_KEYS)
        ms_layout.*entry.field = getLayoutValue(entry.key, LAYOUT_TABLE, entry.axis);
}

unsigned UInterface::GetColor(ECOLOR color)
{
    // The check matters because DrawWaveText casts a plain int from the colour index table to
    // ECOLOR.
    return color >= 0 && color < COLOR_COUNT ? COLORS[color] : COLORS[COLOR_WHITE];
}

// Null without a level, without a player of this id, or when the player is not a worm; the callers
// then leave out what needs a hero. The bungee functions cast the player themselves, without the
// tag check.
CWormBase* UInterface::GetHero() const
{
    GSLevel* level = Level();
    CActor* player = level ? level->GetMainPlayer(m_id) : nullptr;
    if (!player || player->GetType() != TQ_MESSAGE_TAG_WORM)
        return nullptr;
    return dynamic_cast<CWormBase*>(player);
}

// ---- loading the sprites

bool UInterface::Load()
{
    bool ok = true;
    // Only the sprites of the current level type are made. Other types, the ending among them,
    // need none here: InitLoading makes the credits.
    switch (Game::m_curLevelType) {
    case LEVEL_TYPE_NORMAL:
    case LEVEL_TYPE_FALLING:
        ok = LoadLevelNormal();
        break;
    case LEVEL_TYPE_SPACE_RACE:
        if (!m_spaceHud)
            m_spaceHud = new CSpaceHUDObject();
        // Init runs only when the sprite is there. After a failure the object stays, and Release
        // frees it.
        ok = LoadSprite(m_spaceHud, CSpaceHUDObject::SPRITE_FILE) && m_spaceHud->Init();
        break;
    case LEVEL_TYPE_BUNGEE:
        ok = LoadLevelBungee();
        break;
    default:
        break;
    }
    if (!ok)
        return false;
    // Shared by the players, so only the first Load makes it. If its sprite fails the object stays
    // without one, which is why DrawHintText tests the sprite as well as the pointer.
    if (!msBossHint) {
        msBossHint = new AnimObject2D();
        ok = LoadSprite(msBossHint, HINT_SPRITE) && ok;
    }
    if (!msBackButton) {
        msBackButton = new AnimObject2D();
        // LoadSprite stands before ok so that it runs even when the hint sprite has failed.
        ok = LoadSprite(msBackButton, BACK_SPRITE) && ok;
    }
    return ok;
}

bool UInterface::LoadLevelNormal()
{
    const Layout& layout = ms_layout;
    const bool second = m_id != 0;
    // The four pointers are overwritten, so a second load needs a Release in between. When one
    // sprite fails, those already made stay in their members for Release.
    m_animLife = MakeAnim(BONUS_SPRITE, ANIM_LIFE_ICON, Loops::FOREVER);
    m_animHp = MakeAnim(BONUS_SPRITE, ANIM_HP_ICON, Loops::FOREVER);
    m_animGun = MakeAnim(BONUS_SPRITE, ANIM_GUN_ICON, Loops::FOREVER);
    m_animPlasma = MakeAnim(BONUS_SPRITE, ANIM_PLASMA_ICON, Loops::FOREVER);
    if (!m_animLife || !m_animHp || !m_animGun || !m_animPlasma)
        return false;
    // The second player's life and hit point icons are mirrored; the weapon icons look the same
    // for both players.
    m_animLife->m_drawFlags = m_animHp->m_drawFlags = second ? ASprite::FLAG_MIRROR_X : 0;

    Place(m_animLife, static_cast<float>(second ? layout.LIFE_2_POS_X : layout.LIFE_1_POS_X),
          static_cast<float>(layout.LIFE_POS_Y));
    m_lifeIconHeight = FirstFrameHeight(m_animLife);
    m_lifeIconWidth = FirstFrameWidth(m_animLife);
    // Only the width is taken here: DrawLevelNormal places the hit point icon anew in every frame.
    m_hpIconWidth = FirstFrameWidth(m_animHp);
    // The weapon icons stand on WEAPON_POS_Y.
    const float weaponX = static_cast<float>(second ? layout.WEAPON_2_POS_X : layout.WEAPON_1_POS_X);
    // Subtracting the height puts the icon's bottom on the line: with WEAPON_POS_Y at 300 and an
    // icon 40 high, its top is at 260.
    Place(m_animGun, weaponX, static_cast<float>(layout.WEAPON_POS_Y - FirstFrameHeight(m_animGun)));
    m_gunIconWidth = FirstFrameWidth(m_animGun);
    Place(m_animPlasma, weaponX, static_cast<float>(layout.WEAPON_POS_Y - FirstFrameHeight(m_animPlasma)));
    m_plasmaIconWidth = FirstFrameWidth(m_animPlasma);
    return true;
}

bool UInterface::LoadLevelBungee()
{
    const Layout& layout = ms_layout;
    const bool second = m_id != 0;
    m_animLife = MakeAnim(BONUS_SPRITE, ANIM_LIFE_ICON, Loops::FOREVER);
    // Starts at damage stage 0; UpdateLevelBungee then picks the gauge from the hero's stage.
    m_animHp = MakeAnim(BUNGEE_HERO_SPRITE, ANIM_BUNGEE_GAUGE, Loops::ONCE);
    m_animHitFlash = MakeAnim(BUNGEE_HERO_SPRITE, ANIM_BUNGEE_FLASH, Loops::ONCE);
    if (!m_animLife || !m_animHp || !m_animHitFlash)
        return false;
    m_animLife->m_drawFlags = m_animHp->m_drawFlags = second ? ASprite::FLAG_MIRROR_X : 0;
    m_lifeIconHeight = FirstFrameHeight(m_animLife);
    m_lifeIconWidth = FirstFrameWidth(m_animLife);
    m_hpIconWidth = FirstFrameWidth(m_animHp);
    Place(m_animLife, static_cast<float>(second ? layout.LIFE_2_BUNGEE_OFFSET_X : layout.LIFE_1_BUNGEE_OFFSET_X),
          static_cast<float>(second ? layout.LIFE_2_BUNGEE_OFFSET_Y : layout.LIFE_1_BUNGEE_OFFSET_Y));
    const float gaugeX = static_cast<float>(second ? layout.HP_2_BUNGEE_OFFSET_X : layout.HP_1_BUNGEE_OFFSET_X);
    const float gaugeY = static_cast<float>(second ? layout.HP_2_BUNGEE_OFFSET_Y : layout.HP_1_BUNGEE_OFFSET_Y);
    Place(m_animHp, gaugeX, gaugeY);
    // The flash is drawn over the gauge, so both share one place.
    Place(m_animHitFlash, gaugeX, gaugeY);
    // The monster's gauge is shown once for both players, by the first player's object.
    if (second)
        return true;
    // The monster's gauge ends at its right edge.
    m_animMonsterGauge = MakeAnim(BUNGEE_MONSTER_SPRITE, ANIM_MONSTER_GAUGE, Loops::ONCE);
    if (!m_animMonsterGauge)
        return false;
    // The layout gives the right edge: at 780 with a first frame 200 wide, the gauge is placed at
    // 580.
    Place(m_animMonsterGauge, static_cast<float>(layout.HP_SNOT_BUNGEE_OFFSET_X - FirstFrameWidth(m_animMonsterGauge)),
          static_cast<float>(layout.HP_SNOT_BUNGEE_OFFSET_Y));
    return true;
}

// ---- the frame

void UInterface::Update(float dt)
{
    if (!Level())
        return;
    switch (Game::m_curLevelType) {
    case LEVEL_TYPE_NORMAL:
    case LEVEL_TYPE_FALLING:
        UpdateLevelNormal();
        break;
    case LEVEL_TYPE_SPACE_RACE:
        if (m_spaceHud)
            m_spaceHud->Update(dt);
        break;
    case LEVEL_TYPE_BUNGEE:
        UpdateLevelBungee(dt);
        break;
    case LEVEL_TYPE_ENDING:
        if (m_showCredits && ms_credits) {
            // The text moves here, but the credits notice their end while being drawn. So
            // m_bCreditsEnd is seen one update after that draw, and only then are they taken off
            // the screen.
            ms_credits->UpdateTextPos();
            if (ms_credits->m_bCreditsEnd)
                m_showCredits = false;
        }
        break;
    default:
        break;
    }
}

void UInterface::UpdateLevelNormal()
{
    CWormBase* hero = GetHero();
    if (!hero)
        return;
    // Whole milliseconds, as the blink timers are ints.
    const int t = static_cast<int>(FrameIntervalTime());
    // The bound is in hit points, not in the percentage that DrawLevelNormal shows.
    if (hero->GetHP() < ms_layout.HP_FLASH_LOW_BOUND) {
        Blink(m_hpBlinkTimer, m_bHpHidden, t);
    } else {
        // Back to 0, so that the next blinking starts with its shown half.
        m_hpBlinkTimer = 0;
        m_bHpHidden = false;
    }
    const CWeaponInfo& weapons = hero->m_weaponInfo;
    // Blinks while the gun is below its refill target and no plasma is left, since plasma takes
    // the gun's place on the screen. Unlike the hit point timer, this one keeps its value when the
    // blinking stops.
    if (weapons.m_ammo[WORM_ATTACK_SHOOT] < CWeaponInfo::AUTO_REFILL_TARGET && weapons.m_ammo[WORM_ATTACK_PLASMA] <= 0)
        Blink(m_ammoBlinkTimer, m_bAmmoHidden, t);
    else
        m_bAmmoHidden = false;
    UpdateSubmarines(t);
    const float ms = static_cast<float>(t);
    UpdateAnim(m_animLife, ms);
    UpdateAnim(m_animHp, ms);
    UpdateAnim(m_animGun, ms);
    UpdateAnim(m_animPlasma, ms);
}

// Milliseconds rounded up to seconds: 1 and 1000 give 1, 1001 gives 2, and 0 is reached only when
// no time is left. The sum is made in double, so adding 999 cannot overflow an int.
int UInterface::GetRemainingSeconds(const ISubmarine* submarine)
{
    return static_cast<int>((static_cast<double>(submarine->GetOxygenTimeLeft()) + 999.0) / 1000.0);
}

void UInterface::UpdateSubmarines(int t)
{
    if (m_submarines.empty())
        return;
    // One timer for all countdowns, so those that blink do so together.
    m_submarineBlinkTimer += t;
    // A blink period of 0 means the countdowns do not blink.
    const int period = ms_layout.SUBMARINE_FLASH_INTERVAL;
    // The bound is compared with the rounded seconds: with a bound of 10, blinking starts when 9
    // is shown. With a period of 500 a low countdown is shown up to 250 ms and hidden after that,
    // until the timer wraps.
    for (unsigned i = 0; i < m_submarines.size() && i < MAX_SUBMARINES; ++i)
        m_bSubmarineHidden[i] = period > 0 && GetRemainingSeconds(m_submarines[i]) < ms_layout.SUBMARINE_LOW_BOUND &&
                                m_submarineBlinkTimer > period / 2;
    // A remainder by 0 is undefined, so the timer wraps only with a real period.
    if (period > 0)
        m_submarineBlinkTimer %= period;
}

void UInterface::UpdateLevelBungee(float dt)
{
    // Not null: Update has returned already when there is no level.
    GSLevel* level = Level();
    CActor* player = level->GetMainPlayer(m_id);
    const IBungeeHero* hero = dynamic_cast<const IBungeeHero*>(player);
    if (hero && m_animHp) {
        const int gauge = ANIM_BUNGEE_GAUGE + hero->GetDamageStage();
        // In a bungee level this flag means that the hit flash is playing; the gauge itself stays
        // visible. While it plays no new flash starts, though the gauge still follows the damage.
        if (m_bHpHidden) {
            UpdateAnim(m_animHitFlash, dt);
            if (!m_animHitFlash || m_animHitFlash->HasEnded())
                m_bHpHidden = false;
        } else if (gauge > m_animHp->m_curAnim && gauge <= ANIM_BUNGEE_FLASH_LAST_GAUGE && m_animHitFlash) {
            // Reached when the stage has risen: with gauge 15 on the screen and stage 3, the new
            // gauge is 16 and the flash starts. The gauge is set to 16 below, so the next frame
            // finds no rise and does not start it again.
            m_animHitFlash->SetAnimation(ANIM_BUNGEE_FLASH, BUNGEE_FLASH_LOOPS, true);
            m_bHpHidden = true;
        }
        m_animHp->SetAnimation(gauge, Loops::ONCE, false);
        UpdateAnim(m_animHp, dt);
        UpdateAnim(m_animLife, dt);
    }
    if (m_id != 0 || !m_animMonsterGauge)
        return;
    // The last monster of the list; without one the gauge stays as it is.
    CActor* monster = nullptr;
    vuz::core::array<CActor*>& actors = level->GetActorList();
    for (unsigned i = 0; i < actors.size(); ++i)
        if (actors[i] && actors[i]->m_classId == BUNGEE_MONSTER_CLASS_ID)
            monster = actors[i];
    if (monster) {
        const int maxHp = monster->GetMaxHP();
        // A monster without hit points to lose shows a full gauge.
        const float lost = maxHp > 0 ? 1.0f - static_cast<float>(monster->GetHP()) / static_cast<float>(maxHp) : 0.0f;
        // The lost share picks the step, rounded down: 75 of 100 hit points gives 0.25 lost, 16 +
        // 2.25, so animation 18.
        int anim = static_cast<int>(static_cast<float>(ANIM_MONSTER_GAUGE) + lost * MONSTER_GAUGE_STEPS);
        // Hit points above the maximum would give a number below the first gauge, and hit points
        // below zero one past the last, so both ends are held.
        if (anim < ANIM_MONSTER_GAUGE)
            anim = ANIM_MONSTER_GAUGE;
        if (anim > ANIM_MONSTER_GAUGE + MONSTER_GAUGE_STEPS)
            anim = ANIM_MONSTER_GAUGE + MONSTER_GAUGE_STEPS;
        // Set only on a change, so that an unchanged gauge just plays on.
        if (anim != m_animMonsterGauge->m_curAnim)
            m_animMonsterGauge->SetAnimation(anim, Loops::ONCE, true);
    }
    UpdateAnim(m_animMonsterGauge, dt);
}

// ---- drawing

void UInterface::Draw()
{
    // A level is required here, while Update merely returns without one: DrawLevelBungee uses the
    // level pointer unchecked.
    GAME_ASSERT(Game::GetCurLevel() != nullptr);
    switch (Game::m_curLevelType) {
    case LEVEL_TYPE_NORMAL:
    case LEVEL_TYPE_FALLING:
        DrawLevelNormal();
        break;
    case LEVEL_TYPE_SPACE_RACE:
        if (m_spaceHud)
            m_spaceHud->Draw();
        break;
    case LEVEL_TYPE_BUNGEE:
        DrawLevelBungee();
        break;
    case LEVEL_TYPE_ENDING:
        // The credits alone, without the hint button.
        if (m_showCredits && ms_credits)
            ms_credits->Draw(nullptr);
        return;
    default:
        break;
    }
    if (ms_hintTextId >= 1 && m_id == 0)
        DrawHintText(nullptr);
}

void UInterface::DrawLevelNormal()
{
    CWormBase* hero = GetHero();
    Font* font = UsableFont(FontManager::FONT_SPACE_NUMBERS);
    // Without a worm or the digits font the groups with numbers are left out, but the hint button
    // below can still appear.
    if (hero && font) {
        const Layout& layout = ms_layout;
        const bool second = m_id != 0;
        // The font is shared, so it may still have another text's scale; the digit height is taken
        // after the reset.
        font->SetScale(1.0f);
        const int h = font->GetCharHeight(L'8');

        if (!m_bHpHidden && m_animHp) {
            const int hpX = second ? layout.HP_2_POS_X : layout.HP_1_POS_X;
            // The icon's first module lands on the group's corner.
            int moduleX = 0;
            int moduleY = 0;
            // The sprite pointer is used only after FirstFrame has found a sprite with a frame in
            // this animation; otherwise the offsets stay 0.
            if (FirstFrame(m_animHp, m_animHp->m_curAnim) >= 0)
                m_animHp->GetASpritePtr()->GetModulePosInAFrame(moduleX, moduleY, m_animHp->m_curAnim, 0, 0, 0, 0,
                                                                m_animHp->m_drawFlags, nullptr);
            // Takes the module's own offset back out: a module at 6, 4 in the frame and a corner
            // at 20, 10 put the sprite at 14, 6.
            Place(m_animHp, static_cast<float>(hpX - moduleX), static_cast<float>(layout.HP_POS_Y - moduleY));
            m_animHp->Draw();
            // With a maximum of 300, 1 hit point gives (100 + 299) / 300 = 1, so a hero barely
            // alive does not show 0 %; 0 hit points give 299 / 300 = 0.
            const int maxHp = hero->GetMaxHP();
            // Rounded up; a hero without maximum hit points shows 0 %.
            const int percent = maxHp > 0 ? (hero->GetHP() * 100 + maxHp - 1) / maxHp : 0;
            DrawNumberText(font, L"%d%%", percent, hpX + m_hpIconWidth, layout.HP_POS_Y + TEXT_BELOW_ICON_TOP);
        }

        const int weaponX = second ? layout.WEAPON_2_POS_X : layout.WEAPON_1_POS_X;
        const CWeaponInfo& weapons = hero->m_weaponInfo;
        const int plasma = weapons.m_ammo[WORM_ATTACK_PLASMA];
        // Plasma takes the place of the gun's group, also at a count of 0 while m_bShootFlag2 is
        // set.
        if (plasma > 0 || weapons.m_bShootFlag2) {
            DrawAnim(m_animPlasma);
            // Starts at three quarters of the icon's width, so 30 pixels in for an icon 40 wide.
            // Lifting the text by its height puts the digits on the same line as the icon's
            // bottom.
            DrawNumberText(font, L"x%d", plasma, weaponX + 3 * m_plasmaIconWidth / 4, layout.WEAPON_POS_Y - h);
        } else if (!m_bAmmoHidden) {
            DrawAnim(m_animGun);
            wchar_t rounds[NUMBER_TEXT_SIZE];
            // The digits are localized on their own, before the x is put in front of them.
            Font::Vswprintf(rounds, NUMBER_TEXT_SIZE, L"%d", weapons.m_ammo[WORM_ATTACK_SHOOT]);
            LangMgr::GetLocalizedNumberString(rounds, NUMBER_TEXT_SIZE - 1);
            // One longer than the rounds, for the x.
            wchar_t text[NUMBER_TEXT_SIZE + 1];
            Font::Vswprintf(text, NUMBER_TEXT_SIZE + 1, L"x%ls", rounds);
            font->DrawText(text, weaponX + 3 * m_gunIconWidth / 4, layout.WEAPON_POS_Y - h, Font::ALIGN_LEFT, -1,
                           nullptr, 0);
        }

        DrawSubmarineCountdowns();
    }

    GSLevel* level = Level();
    if (level && level->IsHintDialogReady())
        DrawHintText(nullptr);

    // Drawn after the hint button, so the lives lie on top where they meet.
    if (hero && font) {
        const Layout& layout = ms_layout;
        DrawAnim(m_animLife);
        // For an icon 40 wide, a first player's icon at 10 gives 10 + 20 + 20 = 50, and a second
        // player's at 800 gives 800 - 48 - 20 + 20 = 752.
        const int x = m_id == 0 ? layout.LIFE_1_POS_X + m_lifeIconWidth / 2 + LIFE_TEXT_SHIFT
                                : layout.LIFE_2_POS_X - LIFE_2_TEXT_BACK - m_lifeIconWidth / 2 + LIFE_TEXT_SHIFT;
        // The height comes from HP_POS_Y, not LIFE_POS_Y, so the lives and the hit points stand on
        // one line.
        DrawNumberText(font, L"x%d", hero->m_lives, x, layout.HP_POS_Y + TEXT_BELOW_ICON_TOP);
    }
}

void UInterface::DrawSubmarineCountdowns()
{
    Font* font = UsableFont(FontManager::FONT_TITLE);
    if (!font || m_submarines.empty())
        return;
    const Layout& layout = ms_layout;
    // A game of one player shows its countdown where the second player's would be.
    const int x = Game::m_playerCount == 1 || m_id != 0 ? layout.SUBMARINE_TIME_REMAINING_2_X
                                                        : layout.SUBMARINE_TIME_REMAINING_1_X;
    font->SetScale(COUNTDOWN_SCALE);
    for (unsigned i = 0; i < m_submarines.size() && i < MAX_SUBMARINES; ++i)
        if (!m_bSubmarineHidden[i])
            DrawNumberText(font, L"%d", GetRemainingSeconds(m_submarines[i]), x, layout.SUBMARINE_TIME_REMAINING_Y);
    // The title font is shared, so the doubled scale must not stay behind for the next text.
    font->SetScale(1.0f);
}

void UInterface::DrawLevelBungee()
{
    const Layout& layout = ms_layout;
    const bool second = m_id != 0;
    GSLevel* level = Level();
    const CWormBase* hero = dynamic_cast<const CWormBase*>(level->GetMainPlayer(m_id));
    Font* font = UsableFont(FontManager::FONT_SPACE_NUMBERS);
    if (hero) {
        DrawAnim(m_animLife);
        DrawAnim(m_animHp);
        // Drawn in addition to the gauge and after it, so the flash covers the gauge instead of
        // replacing it.
        if (m_bHpHidden)
            DrawAnim(m_animHitFlash);
    }
    if (!second)
        DrawAnim(m_animMonsterGauge);
    if (hero && font) {
        font->SetScale(1.0f);
        const int h = font->GetCharHeight(L'8');
        const int lifeX = second ? layout.LIFE_2_BUNGEE_OFFSET_X : layout.LIFE_1_BUNGEE_OFFSET_X;
        const int lifeY = second ? layout.LIFE_2_BUNGEE_OFFSET_Y : layout.LIFE_1_BUNGEE_OFFSET_Y;
        // The digits hang two thirds below the icon: an icon 48 high at 10 ends at 58, and digits
        // 30 high start at 48 + 10 - 30 + 20 = 48 and end at 78.
        DrawNumberText(font, L"x%d", hero->m_lives, lifeX + m_lifeIconWidth / 2,
                       m_lifeIconHeight + lifeY - h + 2 * h / 3);
    }
    if (level->IsHintDialogReady())
        DrawHintText(nullptr);
}

void UInterface::DrawHintText(const wchar_t*)
{
    // Paints the button, not a text. It stays away while a sprite or the level is missing, and
    // while the level has m_bHintShown set.
    GSLevel* level = Level();
    if (!msBossHint || !msBossHint->GetASpritePtr() || !msBackButton || !msBackButton->GetASpritePtr() || !level ||
        level->m_bHintShown)
        return;
    const Mouse* mouse = Root::GetSingleton()->GetMouse();
    // Only chooses the picture; nothing here acts on the press. Without a mouse object the button
    // looks released.
    const bool pressed = mouse && mouse->IsButtonDown(Mouse::TOUCH_BUTTON) && mouse->m_cursorX >= HINT_LEFT &&
                         mouse->m_cursorX <= HINT_RIGHT && mouse->m_cursorY >= HINT_TOP &&
                         mouse->m_cursorY <= HINT_BOTTOM;
    msBossHint->PaintFrame(pressed ? HINT_PRESSED_FRAME : HINT_FRAME, HINT_PAINT_X, HINT_PAINT_Y, 0);
}

// ---- submarines

void UInterface::StartSubmaringTickDisplay(ISubmarine* submarine)
{
    // A submarine beyond MAX_SUBMARINES gets no countdown. The list does not own its pointers and
    // reads their oxygen in every frame, so EndSubmarineTickDisplay has to be called before a
    // submarine is deleted.
    if (!submarine || m_submarines.size() >= MAX_SUBMARINES)
        return;
    m_submarines.push_back(submarine);
    // Restarts the shared timer, so a new countdown begins in the shown half, and the others with
    // it.
    m_submarineBlinkTimer = 0;
}

void UInterface::EndSubmarineTickDisplay(ISubmarine* submarine)
{
    if (!submarine || m_submarines.empty())
        return;
    // Removes one entry, the first found; a submarine that is not in the list changes nothing.
    // Later entries move down, and the next UpdateSubmarines works out the hidden flags for their
    // new places.
    const vuz::s32 at = m_submarines.linear_search(submarine);
    if (at >= 0)
        m_submarines.erase(static_cast<vuz::u32>(at));
}

// ---- the death sequence

bool UInterface::UpdateQelDie(float dt)
{
    // False means that the sequence is still running or that a resource error stands; true means
    // that it has ended or that no hero needs it. A call after the end looks for a dying hero
    // again.
    if (IsResourceError())
        return false;
    GSLevel* level = Level();
    if (!m_animQelDie) {
        CActor* dying = nullptr;
        // The first dying hero in player order gets the animation; a second one dying at the same
        // time gets none of its own.
        for (int i = 0; level && i < level->GetMainPlayerCount() && !dying; ++i) {
            CWormBase* hero = dynamic_cast<CWormBase*>(level->GetMainPlayer(i));
            if (hero && hero->IsDieAnimNeeded())
                dying = hero;
        }
        if (!dying)
            return true;
        const unsigned faultMark = LoadFault::Mark();
        m_animQelDie = MakeAnim(DEATH_SPRITE, 0, Loops::ONCE);
        if (!m_animQelDie) {
            SetResourceErrorOfLoad(faultMark, DEATH_SPRITE);
            return false;
        }
        // Where the hero is on the screen, relative to its centre: the pass
        // stands at the origin.
        const vuz::core::rect<float> view = level->m_camera.GetCameraRect();
        // Scales the hero's place in the camera view to the screen. On a screen 800 wide, a view
        // from 100 to 500 and a hero at 200 give 100 * 800 / 400 = 200, which becomes -200 from
        // the centre. An empty view puts the hero in the centre instead of dividing by 0.
        const float width = view.LowerRightCorner.X - view.UpperLeftCorner.X;
        const float height = view.LowerRightCorner.Y - view.UpperLeftCorner.Y;
        float sx = width > 0.0f ? (dying->m_pos.X - view.UpperLeftCorner.X) * SCREEN_WIDTH / width : SCREEN_WIDTH / 2;
        float sy =
            height > 0.0f ? (dying->m_pos.Y - view.UpperLeftCorner.Y) * SCREEN_HEIGHT / height : SCREEN_HEIGHT / 2;
        // A hero outside the view has the animation at the nearest screen edge.
        sx = sx < 0.0f ? 0.0f : (sx > SCREEN_WIDTH - 1 ? static_cast<float>(SCREEN_WIDTH - 1) : sx);
        sy = sy < 0.0f ? 0.0f : (sy > SCREEN_HEIGHT - 1 ? static_cast<float>(SCREEN_HEIGHT - 1) : sy);
        CSoundManager::GetSingleton()->PlaySound(DEATH_SOUNDS[0], 0, false);
        Place(m_animQelDie, sx - SCREEN_WIDTH / 2, sy - SCREEN_HEIGHT / 2);
        // The Release of any object deletes the shared fader, so it may be gone by now.
        if (!m_inOutFader)
            m_inOutFader = new FadeInOut();
        m_inOutFader->setColor(DEATH_FADE_FROM, DEATH_FADE_TO);
        m_inOutFader->fadeOut(DEATH_FADE_MS);
    }
    if (m_animQelDie->HasEnded()) {
        // The parts follow each other, each with its own sound: 0, 1, 2. After part 2 the next
        // would be 3, which ends the sequence and frees the sprite.
        const int next = m_animQelDie->m_curAnim + 1;
        if (next >= DEATH_PARTS) {
            SAFE_DELETE(m_animQelDie);
            return true;
        }
        CSoundManager::GetSingleton()->PlaySound(DEATH_SOUNDS[next], 0, false);
        m_animQelDie->SetAnimation(next, Loops::ONCE, true);
        return false;
    }
    m_animQelDie->Update(dt);
    return false;
}

void UInterface::DrawQelDie()
{
    if (m_animQelDie) {
        m_animQelDie->Draw();
        // The animation lies under the fader, which draws in a pass of its own.
        if (Graphics* graphics = Root::GetSingleton()->m_graphics)
            graphics->Flush2DCache();
    }
    // Outside the test above, so the fade is still drawn once the animation has been deleted.
    if (m_inOutFader)
        m_inOutFader->draw();
}

// ---- the loading screen

bool UInterface::InitLoading()
{
    // May run before every level: the pictures are deleted and made again, while the credits are
    // made once and kept until Release. After a failure the pictures made so far stay until the
    // next call or ReleaseLoading.
    const Layout& layout = ms_layout;
    ms_bDrawLoadingOver = false;
    FontManager::GetSingleton();
    m_showCredits = false;
    if (!ms_credits) {
        ms_credits = new MSCreditsMenu();
        // Column and speed are set by hand because the HUD does not call Enter, only UpdateTextPos
        // and Draw.
        ms_credits->m_textPosX = static_cast<float>(SCREEN_WIDTH / 2);
        ms_credits->m_scrollSpeed = 100.0f;
    }
    SAFE_DELETE(ms_animComplete);
    if (Game::m_curLevelType == LEVEL_TYPE_ENDING) {
        const unsigned faultMark = LoadFault::Mark();
        ms_animComplete = MakeAnim(COMPLETE_SPRITE, Game::AdjustAnimByLanguage(0), Loops::FOREVER);
        if (!ms_animComplete) {
            SetResourceErrorOfLoad(faultMark, COMPLETE_SPRITE);
            return false;
        }
        Place(ms_animComplete, static_cast<float>(SCREEN_WIDTH / 2), static_cast<float>(SCREEN_HEIGHT / 2));
    }
    SAFE_DELETE(ms_animQel);
    ms_animQel = MakeAnim(LOADING_PICTURE_SPRITE, 0, Loops::ONCE);
    if (!ms_animQel)
        return false;
    // Centres the picture on its layout point: 400 with a frame 200 wide puts it at 300.
    Place(ms_animQel, static_cast<float>(layout.QEL_POS_X - ms_animQel->GetFrameWidth(0) / 2),
          static_cast<float>(layout.QEL_POS_Y - ms_animQel->GetFrameHeight(0) / 2));
    SAFE_DELETE(ms_animBlueCircle);
    ms_animBlueCircle = MakeAnim(SPINNER_SPRITE, 0, Loops::FOREVER);
    if (!ms_animBlueCircle)
        return false;
    Place(ms_animBlueCircle, SPINNER_X, SPINNER_Y);
    ms_animBlueCircle->GetRenderFX()->SetScale(SPINNER_SCALE, SPINNER_SCALE);

    // No two letters in a row share a colour.
    ms_nTextColorIndexArray[0] = Math::Rand() % FIRST_COLOR_CHOICES;
    // Draws again while the colour equals the one before; with six choices another colour is there
    // to be found. DrawWaveText uses these entries letter by letter.
    for (int i = 1; i < TEXT_COLOR_COUNT; ++i) {
        do
            ms_nTextColorIndexArray[i] = Math::Rand() % NEXT_COLOR_CHOICES;
        while (ms_nTextColorIndexArray[i] == ms_nTextColorIndexArray[i - 1]);
    }
    return true;
}

void UInterface::UpdateLoading()
{
    const int t = static_cast<int>(FrameIntervalTime());
    ms_nTextTimer += t;
    // One step a call at most, with the rest kept for later: frames of 16 ms reach 64 on the
    // fourth, take a step and leave 4.
    if (ms_nTextTimer > ms_nTextTimerLimit) {
        ms_nTextTimer -= ms_nTextTimerLimit;
        // Despite its name this is the phase of the title's wave in radians, not an opacity. It is
        // wrapped at a full turn to keep it small.
        ms_fAlpha += WAVE_PHASE_STEP;
        if (ms_fAlpha > 2.0f * vuz::core::PI)
            ms_fAlpha -= 2.0f * vuz::core::PI;
    }
    UpdateAnim(ms_animQel, static_cast<float>(t));
    UpdateAnim(ms_animBlueCircle, static_cast<float>(t));
}

void UInterface::DrawLoading(float)
{
    Graphics* graphics = Root::GetSingleton()->m_graphics;
    if (!graphics)
        return;
    graphics->StartUIRender();
    const vuz::core::rect<int> screen(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    if (Game::m_curLevelType == LEVEL_TYPE_ENDING) {
        // Raised on this path as well, even when the picture is missing, so whoever waits for the
        // screen to be drawn is not held up.
        ms_bDrawLoadingOver = true;
        if (ms_animComplete) {
            graphics->Fill2DRect(screen, COMPLETE_BACKGROUND, 0.0f, false);
            ms_animComplete->Draw();
        }
        graphics->EndUIRender();
        return;
    }
    graphics->Fill2DRect(screen, LOADING_BACKGROUND, 0.0f, false);
    DrawAnim(ms_animQel);
    DrawAnim(ms_animBlueCircle);
    const int level = Game::GetCurLevelId();
    // Checked because the id is used to look up the title; an id outside the levels gives a screen
    // without one.
    if (level >= 0 && level < Game::m_totalLevelNumber)
        DrawLoadingTitle(Game::GetLevelMenuTitle(level));
    graphics->EndUIRender();
    ms_bDrawLoadingOver = true;
}

void UInterface::DrawLoadingTitle(const wchar_t* title)
{
    if (!title)
        return;
    // A leading @ is a mark and is not drawn.
    if (*title == L'@')
        ++title;
    wchar_t line[TITLE_BUFFER_SIZE];
    // Each # starts a new line, centred on its own: "@AB#CD" draws AB at LOADING_TITLE_Y and CD
    // 100 below. Two # in a row leave an empty line. Every pass takes at least one character, so
    // the loop ends.
    for (int n = 0; *title; ++n) {
        int length = 0;
        while (title[length] && title[length] != L'#' && length < TITLE_BUFFER_SIZE - 1) {
            line[length] = title[length];
            ++length;
        }
        line[length] = 0;
        const int x = ms_layout.LOADING_TITLE_X - GetWaveTextWidth(line, FontManager::FONT_MENU, -1) / 2;
        DrawWaveText(line, x, ms_layout.LOADING_TITLE_Y + TITLE_LINE_GAP * n, Font::ALIGN_LEFT, FontManager::FONT_MENU,
                     true, true, -1);
        title += length;
        // A line too long for the buffer goes on on the next line.
        if (*title == L'#')
            ++title;
    }
}

void UInterface::ReleaseLoading()
{
    if (ms_animQel) {
        vuz::video::IVideoDriver* driver = Root::GetSingleton()->m_driver;
        // The textures are looked up while the sprite objects still exist, as SheetOf reads them
        // through those.
        vuz::video::ITexture* picture = SheetOf(ms_animQel);
        vuz::video::ITexture* spinner = SheetOf(ms_animBlueCircle);
        if (driver && picture)
            driver->removeTexture(picture);
        // If both sprites paint from one texture it must be removed only once, since the pointer
        // is no longer good after the first removal.
        if (driver && spinner && spinner != picture)
            driver->removeTexture(spinner);
    }
    SAFE_DELETE(ms_animQel);
    SAFE_DELETE(ms_animBlueCircle);
    SAFE_DELETE(ms_animComplete);
}

// ---- wave text

namespace {
// The font of the wave text: Japanese titles take the Latin menu font, which
// holds them.
Font* WaveFont(FontManager::FontType type)
{
    FontManager* fonts = FontManager::GetSingleton();
    Font* font = LangMgr::IsJapanese() ? fonts->GetFontEn(FontManager::FONT_MENU) : fonts->GetFont(type);
    return font && font->IsLoaded() ? font : nullptr;
}

int WaveTextLength(const wchar_t* text, int count)
{
    const int length = static_cast<int>(std::wcslen(text));
    // A negative count means the whole text, and one past the end is cut: for 10 letters, -1 and
    // 20 give 10, and 3 gives 3.
    return count < 0 || count > length ? length : count;
}
} // namespace

int UInterface::GetWaveTextWidth(const wchar_t* text, FontManager::FontType type, int count)
{
    Font* font = text ? WaveFont(type) : nullptr;
    if (!font)
        return 0;
    const float scale = font->GetScale();
    // Has to follow the same scale rule as DrawWaveText, or centred titles would be off. Each word
    // starts full size and alternates: in "ABC DE" the letters B and E are small.
    bool small = false;
    int width = 0;
    const int length = WaveTextLength(text, count);
    for (int i = 0; i < length; ++i) {
        if (text[i] == L' ') {
            font->SetScale(scale);
            small = false;
        } else {
            font->SetScale(small ? scale * SMALL_LETTER_SCALE : scale);
            small = !small;
        }
        width += font->GetCharWidth(text[i]);
    }
    // The font is shared, so its scale goes back to what the caller had.
    font->SetScale(scale);
    return width;
}

void UInterface::DrawWaveText(const wchar_t* text, int x, int y, int align, FontManager::FontType type, bool wave,
                              bool colors, int count)
{
    Font* font = text ? WaveFont(type) : nullptr;
    if (!font)
        return;
    const float scale = font->GetScale();
    const unsigned color = font->GetFontColor();
    // Starting from the shared phase is what moves the wave: UpdateLoading advances it between
    // frames.
    float phase = ms_fAlpha;
    bool small = false;
    // Counts letters only, so a space takes no colour from the table, though it still moves the
    // wave on by a step.
    int letter = 0;
    const int length = WaveTextLength(text, count);
    for (int i = 0; i < length; ++i) {
        if (text[i] == L' ') {
            font->SetScale(scale);
            small = false;
        } else {
            font->SetScale(small ? scale * SMALL_LETTER_SCALE : scale);
            small = !small;
            // Titles longer than the colour table take its colours again.
            if (colors)
                font->SetFontColor(GetColor(static_cast<ECOLOR>(ms_nTextColorIndexArray[letter % TEXT_COLOR_COUNT])));
            ++letter;
        }
        // With y at 100 and a phase of a quarter turn the letter is drawn at 110, which is lower
        // on the screen.
        const int letterY = wave ? y + static_cast<int>(std::sin(phase) * WAVE_HEIGHT) : y;
        int advance = 0;
        font->DrawChar(text[i], x, letterY, static_cast<Font::FontAlign>(align), advance);
        phase += WAVE_LETTER_STEP;
        x += advance;
    }
    // Scale and colour go back, since the next text drawn with this shared font would inherit
    // them.
    font->SetScale(scale);
    font->SetFontColor(color);
}

// ---- release

void UInterface::Release()
{
    // SAFE_DELETE also nulls the pointers, so a second call finds nothing left to free.
    SAFE_DELETE(m_animLife);
    SAFE_DELETE(m_animHp);
    SAFE_DELETE(m_animGun);
    SAFE_DELETE(m_animPlasma);
    SAFE_DELETE(m_animMonsterGauge);
    SAFE_DELETE(m_animHitFlash);
    if (m_spaceHud) {
        // The space HUD gives up what it holds before it is deleted.
        m_spaceHud->Release();
        SAFE_DELETE(m_spaceHud);
    }
    SAFE_DELETE(m_animQelDie);
    // From here on these are the shared statics, dropped for the other player's object too. The
    // functions that draw the hint button, the credits and the fader test for null, and
    // InitLoading or a new Load makes them again where needed.
    SAFE_DELETE(ms_animQel);
    SAFE_DELETE(ms_animBlueCircle);
    SAFE_DELETE(ms_animComplete);
    SAFE_DELETE(ms_credits);
    SAFE_DELETE(m_inOutFader);
    SAFE_DELETE(msBossHint);
    SAFE_DELETE(msBackButton);
    // Only forgotten, not deleted: the list does not own the submarines.
    m_submarines.clear();
}
