#pragma once

#include "states/CMenuStateMachine.h"
#include "states/GameState.h"

class AnimObject2D;

// The main menu: a game state that is also the machine of its menu pages.
// It owns the sprites every main-menu page draws and starts with the main
// page; its first frame is black.
class GSMainMenu : public GameState, public CMenuStateMachine
{
public:
    // Animation indices of "data/2d/main_menu2.bsprite".
    static constexpr int kANIM_A = 0;
    static constexpr int kANIM_B = 1;
    // Where the information button is drawn (design units).
    static constexpr int MM_MAINMENU_I_BUTTON_X = 130;
    static constexpr int MM_MAINMENU_I_BUTTON_Y = 620;
    static constexpr int LEVEL_PICTURE_COUNT = 11;
    static constexpr int COLOR_COUNT = 16;
    // Frames of the background and of the hint sheet, which the level
    // selection paints too.
    static constexpr int BACKGROUND_FRAME = 1;
    static constexpr int HINT_OVERLAY_FRAME = 18;
    // Design units from the screen's sides and bottom to the figures, which
    // the menu pages place too.
    static constexpr int FIGURE_SIDE = 96;
    static constexpr int FIGURE_BOTTOM = 54;

    GSMainMenu();
    ~GSMainMenu() override;

    // Reads the layout, loads the sprites (a failure is the resource error),
    // fades in from black and pushes the main page.
    void Enter() override;
    // Deletes the sprites and every page and releases the game's resources.
    void Exit() override;
    // Starts the menu music when none plays, advances the sprites and runs
    // the current page.
    void Update() override;
    // Black until the first update, then the current page.
    void Draw() const override;

    // Creates the sprites in their table order; false at the first that
    // cannot be loaded (the ones made stay for Exit), else whether the sound
    // bank loaded.
    bool LoadBackGround();
    // The menu's backdrop, in the caller's UI pass: the background, with
    // withHint the hint overlay, and the bottom-left figure. Sprites not
    // loaded are left out.
    void DrawBackGround(bool withHint);
    // The same; withFigure says whether the bottom-left figure is drawn.
    void DrawBackGround(bool withHint, bool withFigure);

    // The menu pages' layout (states/menu/MenuLayout.h) from Lua: once per
    // run, again only while g_bForceRefreshLua is set.
    static void RefreshLua();
    // Menu-text ids of the button hints; nothing shows them.
    static void SetButtonHint(int left, int right, int middle);

    // 0 on entering; 2 from the first update.
    static int m_nLoadingStep;
    static int m_leftHintStrId;
    static int m_rightHintStrId;
    static int m_middleHintStrId;
    // Letter-colour indices drawn at start-up, for the credits.
    static int COLORS[COLOR_COUNT];

    // Owned, in the order they are created.
    AnimObject2D* m_pBackground;
    AnimObject2D* m_pTopLeftFigure;
    AnimObject2D* m_pBottomLeftFigure;
    AnimObject2D* m_pTopRightFigure;
    AnimObject2D* m_pMenuResourceA;
    AnimObject2D* m_pHintIconA;
    AnimObject2D* m_pHintIconB;
    AnimObject2D* m_pHighlight;
    AnimObject2D* m_pHighlightChoosing;
    AnimObject2D* m_pButtons;
    AnimObject2D* m_pBirdLogo;
    AnimObject2D* m_pLevelPictures[LEVEL_PICTURE_COUNT];
    AnimObject2D* m_pOnlineIcon;

private:
    void DeleteSprites();
    // Each sprite with its frame interval; the figures go on to their idle
    // loops once their intros have ended.
    void UpdateSprites();
};

// The main menu while it exists.
extern GSMainMenu* g_gsMainMenu;

// A new game from the first level, on the difficulty already saved; without
// that level the main menu is shown afresh.
void new_game();
