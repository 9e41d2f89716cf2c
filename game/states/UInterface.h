#pragma once

#include "common/text/FontManager.h"
#include "core/vuzArray.h"

class AnimObject2D;
class CActor;
class CSpaceHUDObject;
class CWormBase;
class FadeInOut;
class ISubmarine;
class MSCreditsMenu;

// A main player's head-up display: lives, hit points, rounds and the oxygen
// countdowns in the normal levels, the damage gauges in the bungee levels,
// the race HUD in the space race and the credits in the ending. Its statics
// hold what a level has once: the loading screen, the death sequence, the
// hint button and the layout read from the Lua table "user_interface".
//
// A HUD whose player is missing, or is not a walking hero, shows nothing of
// that player: a level may have fewer heroes than the game has players.
class UInterface
{
public:
    // The colours of the loading title's letters.
    enum ECOLOR {
        COLOR_YELLOW = 0,
        COLOR_PALE_YELLOW,
        COLOR_ORANGE,
        COLOR_GREEN,
        COLOR_CYAN,
        COLOR_PURPLE,
        COLOR_RED,
        COLOR_GREY,
        COLOR_WHITE,
        COLOR_COUNT,
    };

    // The layout, in design pixels of the 1280 x 720 UI screen, with the
    // blink thresholds; every field is the Lua key of its name.
    struct Layout
    {
        int LIFE_1_POS_X, LIFE_2_POS_X, LIFE_POS_Y;
        int HP_1_POS_X, HP_2_POS_X, HP_POS_Y;
        int WEAPON_1_POS_X, WEAPON_2_POS_X, WEAPON_POS_Y;
        int HP_FLASH_LOW_BOUND;
        int SUBMARINE_TIME_REMAINING_1_X, SUBMARINE_TIME_REMAINING_2_X, SUBMARINE_TIME_REMAINING_Y;
        int SUBMARINE_LOW_BOUND;
        int SUBMARINE_FLASH_INTERVAL;
        int LOADING_TITLE_X, LOADING_TITLE_Y;
        int LOADING_MSG_X, LOADING_MSG_Y;
        int QEL_POS_X, QEL_POS_Y;
        int BLUE_CIRCLE_POS_X, BLUE_CIRCLE_POS_Y;
        int GAME_COMPLETE_INTERVAL;
        int LIFE_1_BUNGEE_OFFSET_X, LIFE_2_BUNGEE_OFFSET_X, LIFE_SNOT_BUNGEE_OFFSET_X;
        int LIFE_1_BUNGEE_OFFSET_Y, LIFE_2_BUNGEE_OFFSET_Y, LIFE_SNOT_BUNGEE_OFFSET_Y;
        int HP_1_BUNGEE_OFFSET_X, HP_2_BUNGEE_OFFSET_X, HP_SNOT_BUNGEE_OFFSET_X;
        int HP_1_BUNGEE_OFFSET_Y, HP_2_BUNGEE_OFFSET_Y, HP_SNOT_BUNGEE_OFFSET_Y;
    };
    static constexpr int LAYOUT_KEY_COUNT = 36;

    // Countdowns beyond this many at once are not shown.
    static constexpr int MAX_SUBMARINES = 8;
    static constexpr int TEXT_COLOR_COUNT = 64;

    // Sprite files.
    static constexpr const char* BONUS_SPRITE = "data/2d/lv_common/bonus.bsprite";
    static constexpr const char* BUNGEE_HERO_SPRITE = "data/2d/lv_bungee/qel_fly.bsprite";
    static constexpr const char* BUNGEE_MONSTER_SPRITE = "data/2d/lv_bungee/suspension_monster.bsprite";
    static constexpr const char* HINT_SPRITE = "data/2d/stick_buttons.bsprite";
    static constexpr const char* BACK_SPRITE = "data/2d/menu_resource.bsprite";
    static constexpr const char* LOADING_PICTURE_SPRITE = "data/2d/loading_screen.bsprite";
    static constexpr const char* SPINNER_SPRITE = "data/2d/new_loading_b.bsprite";
    static constexpr const char* COMPLETE_SPRITE = "data/2d/complete.bsprite";
    static constexpr const char* DEATH_SPRITE = "data/2d/die.bsprite";

    // The death sequence's sounds, one per part.
    static constexpr const char* DEATH_SOUNDS[3] = {"SFX/DEVILPOP", "SFX/RUBRSNP2", "SFX/CRASH2"};
    static constexpr unsigned DEATH_FADE_MS = 1000;

    explicit UInterface(int id);
    virtual ~UInterface();

    // Clears the instance and the loading screen's state; makes the shared
    // fader when missing.
    void Init();
    // The sprites of the current level type, then the hint and back buttons
    // once for all; false when a sprite cannot be had.
    bool Load();
    int GetId() const { return m_id; }

    // Reads the layout once per run; without a Lua state nothing is read.
    static void RefreshLua();
    // Reads the layout now, each key held to what the HUD can draw with.
    static void ReadLayout();
    static Layout ms_layout;

    void Update(float dt);
    // In the level's UI pass.
    void Draw();

    // The submarine's countdown is shown from now on; null is ignored.
    void StartSubmaringTickDisplay(ISubmarine* submarine);
    // Its countdown goes; null, an empty list or an absent one change nothing.
    void EndSubmarineTickDisplay(ISubmarine* submarine);
    const vuz::core::array<ISubmarine*>& GetSubmarines() const { return m_submarines; }
    bool IsSubmarineCountdownHidden(int i) const { return i >= 0 && i < MAX_SUBMARINES && m_bSubmarineHidden[i]; }
    // Whole seconds left, rounded up; 0 below 1 ms.
    static int GetRemainingSeconds(const ISubmarine* submarine);

    // The boss hint's text id; -1 for none.
    static void SetHintTextId(int id) { ms_hintTextId = id; }
    static int GetHintTextId() { return ms_hintTextId; }
    // The hint button, pressed while a finger is on it (the text is not drawn).
    void DrawHintText(const wchar_t* text);

    // The death sequence: true once it has ended, or at once when no hero
    // needs it; false while it runs and after a failure to load it.
    static bool UpdateQelDie(float dt);
    // In a world pass at the origin: the animation, then the fader.
    static void DrawQelDie();

    // The loading screen: made on entering a level, updated and drawn while
    // the level loads, released when loading is over. InitLoading is false
    // when a sprite cannot be had.
    static bool InitLoading();
    static void UpdateLoading();
    // The progress is not shown.
    static void DrawLoading(float progress);
    static void ReleaseLoading();
    // The loading title: a leading '@' is skipped and '#' starts a new line.
    static void DrawLoadingTitle(const wchar_t* title);

    // Letters wave and take the colours of the colour indices; every second
    // letter of a word is smaller. count -1: the whole text.
    static int GetWaveTextWidth(const wchar_t* text, FontManager::FontType type, int count);
    static void DrawWaveText(const wchar_t* text, int x, int y, int align, FontManager::FontType type, bool wave,
                             bool colors, int count);
    static unsigned GetColor(ECOLOR color);

    // Deletes the instance's sprites and the shared statics.
    void Release();

    // What the HUD reads of its player: the hero that plays for it, or null.
    CWormBase* GetHero() const;

    int m_id;
    AnimObject2D* m_animLife;
    // In the bungee levels: the damage gauge.
    AnimObject2D* m_animHp;
    AnimObject2D* m_animGun;
    AnimObject2D* m_animPlasma;
    int m_hpBlinkTimer;
    // In the bungee levels: the hit flash plays.
    bool m_bHpHidden;
    int m_ammoBlinkTimer;
    bool m_bAmmoHidden;
    int m_lifeIconHeight;
    int m_lifeIconWidth;
    int m_hpIconWidth;
    int m_gunIconWidth;
    int m_plasmaIconWidth;
    CSpaceHUDObject* m_spaceHud;
    AnimObject2D* m_animMonsterGauge;
    AnimObject2D* m_animHitFlash;
    vuz::core::array<ISubmarine*> m_submarines;
    int m_submarineBlinkTimer;
    bool m_bSubmarineHidden[MAX_SUBMARINES];

    static AnimObject2D* m_animQelDie;
    static FadeInOut* m_inOutFader;
    static AnimObject2D* ms_animQel;
    static AnimObject2D* ms_animBlueCircle;
    static AnimObject2D* ms_animComplete;
    static MSCreditsMenu* ms_credits;
    static bool m_showCredits;
    static AnimObject2D* msBossHint;
    static AnimObject2D* msBackButton;
    static float ms_fAlpha;
    static int ms_nTextTimer;
    static int ms_nTextTimerLimit;
    // The loading screen has been drawn since InitLoading.
    static bool ms_bDrawLoadingOver;
    static int ms_nTextColorIndexArray[TEXT_COLOR_COUNT];
    static int ms_hintTextId;

    UInterface(const UInterface&) = delete;
    UInterface& operator=(const UInterface&) = delete;

private:
    bool LoadLevelNormal();
    bool LoadLevelBungee();
    void UpdateLevelNormal();
    void UpdateLevelBungee(float dt);
    void UpdateSubmarines(int t);
    void DrawLevelNormal();
    void DrawLevelBungee();
    void DrawSubmarineCountdowns();
};
