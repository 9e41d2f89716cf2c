/*
 * Loads and animates the sprites shared by the main menu's pages and runs the page on top of its
 * own page machine. Enter reads the Lua layout, loads the sprites and pushes the first page; each
 * Update then advances the sprites before it runs the current page. m_nLoadingStep links Update
 * and Draw: the screen stays black until the first update has raised it. The sprite slots may be
 * null after a failed load, so the code here checks them before use. new_game prepares the Game
 * data for a fresh run and switches to the level state.
 */
#include "states/GSMainMenu.h"

#include "ai/framework/LuaTuning.h"
#include "common/base/LoadFault.h"
#include "common/base/SafeDelete.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/draw2d/FadeInOut.h"
#include "common/draw2d/Graphics.h"
#include "common/input/Keyboard.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"
#include "states/Game.h"
#include "states/GameSounds.h"
#include "states/LoopCounts.h"
#include "states/menu/CMenuState.h"
#include "states/menu/MSMainMenu.h"
#include "states/menu/MenuLayout.h"
#include "states/signin.h"
#include "utility/Math.h"

GSMainMenu* g_gsMainMenu = nullptr;

int GSMainMenu::m_nLoadingStep = 0;
// The hint ids stay -1 until SetButtonHint sets them.
int GSMainMenu::m_leftHintStrId = -1;
int GSMainMenu::m_rightHintStrId = -1;
int GSMainMenu::m_middleHintStrId = -1;
int GSMainMenu::COLORS[GSMainMenu::COLOR_COUNT];

namespace {

// Kept outside the class because GSManager creates a new GSMainMenu for each visit, while the
// layout is to be read once per run.
bool g_menuLayoutLoaded = false;

const char* const BACKGROUND_FILE = "data/2d/splash.bsprite";
const char* const FIGURES_FILE = "data/2d/main_menu.bsprite";
const char* const MENU_RESOURCE_FILE = "data/2d/menu_resource.bsprite";
const char* const HINT_FILE = "data/2d/main_menu2.bsprite";
const char* const BIRD_LOGO_FILE = "data/2d/social_link.bsprite";
const char* const ONLINE_ICON_FILE = "data/2d/lumora.bsprite";
const char* const LEVEL_PICTURES_FILE = "data/2d/level_select.bsprite";

// Animations of the figures' sheet: each figure's intro, then its idle loop.
const int ANIM_BOTTOM_LEFT_INTRO = 0;
const int ANIM_TOP_LEFT_INTRO = 1;
const int ANIM_BOTTOM_LEFT_IDLE = 2;
const int ANIM_TOP_LEFT_IDLE = 3;
const int ANIM_TOP_RIGHT = 4;
// Of the menu resource sheet.
const int ANIM_BUTTONS = 1;
const int ANIM_HIGHLIGHT = 3;

// Animation 0 is a real one, so "none" needs a value below it.
const int NO_ANIMATION = -1;

// Design units from the screen's edges to the figures.
const int TOP_LEFT_FIGURE_X = 116;
const int FIGURE_TOP = 54;

const int REFRESH_KEY = 0x1000;
const int FADE_IN_MS = 500;
const int LOADING_DONE = 2;
const int FONT_COLOR_COUNT = 8;

// A sprite loaded into slot, playing anim (none for NO_ANIMATION) at (x, y).
// A slot stays filled even when the file fails, so Exit deletes it.
bool LoadIntoSlot(AnimObject2D*& slot, const char* file, int anim, int loops, float x, float y)
{
    slot = new AnimObject2D();
    if (!slot->TryLoad(file, true))
        return false;
    if (anim != NO_ANIMATION)
        slot->SetAnimation(anim, loops, true);
    slot->m_pos.set(x, y, 0.0f);
    slot->m_visible = true;
    slot->m_playing = anim != NO_ANIMATION;
    return true;
}

void AdvanceSprite(AnimObject2D* sprite, float ms)
{
    if (sprite)
        sprite->Update(ms);
}

// An intro played once goes on to its idle loop.
void AdvanceFigure(AnimObject2D* figure, int intro, int idle, float ms)
{
    if (!figure)
        return;
    figure->Update(ms);
    // The check of the current animation makes the switch happen once: after it m_curAnim is the
    // idle loop, and the intro test fails from then on.
    if (figure->m_curAnim == intro && figure->HasEnded())
        figure->SetAnimation(idle, Loops::FOREVER, true);
}

void StartMenuMusicIfSilent()
{
    // Music that is already playing is left alone, so coming back to the menu does not start it
    // over.
    CSoundManager* sound = CSoundManager::GetSingleton();
    if (sound && !sound->IsBGMPlaying())
        sound->PlaySoundAsBG(MENU_MUSIC, Loops::FOREVER);
}

// Drawn once, before any menu exists.
const bool g_colorsDrawn = [] {
    // Runs as part of the initializer of g_colorsDrawn, so nobody has to call it; the constant
    // exists only for that.
    for (int& color : GSMainMenu::COLORS)
        color = Math::Rand() % FONT_COLOR_COUNT;
    return true;
}();

} // namespace

GSMainMenu::GSMainMenu()
    : GameState(GSManager::GS_MAIN_MENU), m_pBackground(nullptr), m_pTopLeftFigure(nullptr),
      m_pBottomLeftFigure(nullptr), m_pTopRightFigure(nullptr), m_pMenuResourceA(nullptr), m_pHintIconA(nullptr),
      m_pHintIconB(nullptr), m_pHighlight(nullptr), m_pHighlightChoosing(nullptr), m_pButtons(nullptr),
      m_pBirdLogo(nullptr), m_pLevelPictures(), m_pOnlineIcon(nullptr)
{
    g_gsMainMenu = this;
    m_nLoadingStep = 0;
}

GSMainMenu::~GSMainMenu()
{
    DeleteSprites();
    ClearAllState();
    g_gsMainMenu = nullptr;
}

// The layout and the sprites come before the page, so both are in place when MSMainMenu is
// created. A failed load does not end the method: it sets the resource error, and the online icon
// and the page are still made.
void GSMainMenu::Enter()
{
    RefreshLua();
    m_nLoadingStep = 0;
    Game::m_playerCount = 1;
    if (FadeInOut* fader = Root::GetSingleton()->m_fader) {
        // Both colours are black and differ only in alpha, from opaque FF to clear 00.
        fader->setColor(vuz::video::SColor(0xFF000000), vuz::video::SColor(0x00000000));
        fader->fadeIn(FADE_IN_MS);
    }
    const unsigned faultMark = LoadFault::Mark();
    if (!LoadBackGround())
        SetResourceErrorOfLoad(faultMark, "the main menu's sprites");
    // Loaded apart from LoadBackGround's chain, because a failure there would raise the resource
    // error.
    m_pOnlineIcon = new AnimObject2D();
    // The menu plays on without the online button's picture, but says so.
    const unsigned iconMark = LoadFault::Mark();
    if (!m_pOnlineIcon->TryLoad(ONLINE_ICON_FILE, true))
        LoadFault::Name(iconMark, ONLINE_ICON_FILE);
    PushState(new MSMainMenu());
}

void GSMainMenu::Exit()
{
    DeleteSprites();
    ClearAllState();
    Game::ReleaseAllResource();
}

// Each slot is null afterwards, so the destructor can call this again after Exit, and slots that
// were never filled do no harm.
void GSMainMenu::DeleteSprites()
{
    SAFE_DELETE(m_pBackground);
    SAFE_DELETE(m_pTopLeftFigure);
    SAFE_DELETE(m_pBottomLeftFigure);
    SAFE_DELETE(m_pTopRightFigure);
    SAFE_DELETE(m_pMenuResourceA);
    SAFE_DELETE(m_pHintIconA);
    SAFE_DELETE(m_pHintIconB);
    SAFE_DELETE(m_pHighlight);
    SAFE_DELETE(m_pHighlightChoosing);
    SAFE_DELETE(m_pButtons);
    SAFE_DELETE(m_pBirdLogo);
    for (AnimObject2D*& picture : m_pLevelPictures)
        SAFE_DELETE(picture);
    SAFE_DELETE(m_pOnlineIcon);
}

// Fills the slots one after another and stops at the first file that fails, which leaves the later
// slots null. The sound bank is tried only when all the sprites are there.
bool GSMainMenu::LoadBackGround()
{
    const float right = static_cast<float>(SCREEN_WIDTH - FIGURE_SIDE);
    const float bottom = static_cast<float>(SCREEN_HEIGHT - FIGURE_BOTTOM);
    const float left = static_cast<float>(FIGURE_SIDE);
    const float top = static_cast<float>(FIGURE_TOP);
    // The && chain does the stopping. Several slots load the same file, because each sprite keeps
    // its own animation, position and progress; the menu resource sheet alone serves four of them.
    bool ok = LoadIntoSlot(m_pBackground, BACKGROUND_FILE, NO_ANIMATION, 0, 0.0f, 0.0f) &&
              LoadIntoSlot(m_pTopLeftFigure, FIGURES_FILE, ANIM_TOP_LEFT_INTRO, Loops::ONCE,
                          static_cast<float>(TOP_LEFT_FIGURE_X), top) &&
              LoadIntoSlot(m_pBottomLeftFigure, FIGURES_FILE, ANIM_BOTTOM_LEFT_INTRO, Loops::ONCE, left, bottom) &&
              LoadIntoSlot(m_pTopRightFigure, FIGURES_FILE, ANIM_TOP_RIGHT, Loops::ONCE, right, top) &&
              LoadIntoSlot(m_pMenuResourceA, MENU_RESOURCE_FILE, ANIM_HIGHLIGHT, Loops::ONCE, 0.0f, 0.0f) &&
              LoadIntoSlot(m_pHintIconA, HINT_FILE, kANIM_A, Loops::ONCE, right, bottom) &&
              LoadIntoSlot(m_pHintIconB, HINT_FILE, kANIM_B, Loops::ONCE, left, bottom) &&
              LoadIntoSlot(m_pHighlight, MENU_RESOURCE_FILE, ANIM_HIGHLIGHT, Loops::FOREVER, 0.0f, 0.0f) &&
              LoadIntoSlot(m_pHighlightChoosing, MENU_RESOURCE_FILE, ANIM_HIGHLIGHT, Loops::FOREVER, 0.0f, 0.0f) &&
              LoadIntoSlot(m_pButtons, MENU_RESOURCE_FILE, ANIM_BUTTONS, Loops::FOREVER, 0.0f, 0.0f) &&
              LoadIntoSlot(m_pBirdLogo, BIRD_LOGO_FILE, NO_ANIMATION, 0, 0.0f, 0.0f);
    // Picture i plays animation i of one shared sheet, from 0 to 10. After a failure in the chain
    // above, ok is false and the loop does not start.
    for (int i = 0; ok && i < LEVEL_PICTURE_COUNT; ++i)
        ok = LoadIntoSlot(m_pLevelPictures[i], LEVEL_PICTURES_FILE, i, Loops::ONCE, 0.0f, 0.0f);
    if (!ok)
        return false;
    CSoundManager* sound = CSoundManager::GetSingleton();
    // A missing sound manager counts as a failed load as well.
    return sound && sound->LoadSound(SOUND_BANK) != 0;
}

void GSMainMenu::Update()
{
    const Keyboard* keys = Root::GetSingleton()->GetKeyBoard();
    if (keys && keys->WasKeyPressed(REFRESH_KEY))
        RefreshLua();
    // Only the first update after Enter passes this test, since the step becomes 2 right below.
    // Music that stops later is not started again from here.
    if (m_nLoadingStep <= 1)
        StartMenuMusicIfSilent();
    m_nLoadingStep = LOADING_DONE;
    // Before the page runs, so that the page works with sprites already moved on to this frame.
    UpdateSprites();
    // Every page may have been popped; then there is nothing to run.
    if (GetCurrentMenuState())
        UpdateCurrentMenuState();
}

// Advances the two left figures with their change from intro to idle, and the sprites in the list
// by time alone. The background, the bird logo, the level pictures and the online icon are not
// advanced here.
void GSMainMenu::UpdateSprites()
{
    const float ms = static_cast<float>(FrameIntervalTime());
    AdvanceFigure(m_pTopLeftFigure, ANIM_TOP_LEFT_INTRO, ANIM_TOP_LEFT_IDLE, ms);
    AdvanceFigure(m_pBottomLeftFigure, ANIM_BOTTOM_LEFT_INTRO, ANIM_BOTTOM_LEFT_IDLE, ms);
    for (AnimObject2D* sprite : {m_pHintIconA, m_pHintIconB, m_pHighlight, m_pHighlightChoosing, m_pTopRightFigure,
                                 m_pMenuResourceA, m_pButtons})
        AdvanceSprite(sprite, ms);
}

void GSMainMenu::Draw() const
{
    // From the first update on the page draws the whole screen; the black fill below is for the
    // frames before it.
    if (m_nLoadingStep > 1) {
        DrawCurrentMenuState();
        return;
    }
    GFX_StartUIRender();
    if (Graphics* graphics = Root::GetSingleton()->m_graphics)
        graphics->Fill2DRect(vuz::core::rect<int>(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT), vuz::video::SColor(0xFF000000),
                             0.0f, false);
    GFX_EndUIRender();
}

void GSMainMenu::DrawBackGround(bool withHint) { DrawBackGround(withHint, true); }

// Painted from back to front: the hint overlay covers the background, and the figure stands over
// both.
void GSMainMenu::DrawBackGround(bool withHint, bool withFigure)
{
    if (m_pBackground)
        m_pBackground->PaintFrame(BACKGROUND_FRAME, 0.0f, 0.0f, 0);
    if (withHint && m_pHintIconA)
        m_pHintIconA->PaintFrame(HINT_OVERLAY_FRAME, 0.0f, 0.0f, 0);
    if (withFigure && m_pBottomLeftFigure)
        m_pBottomLeftFigure->Draw();
}

void GSMainMenu::RefreshLua()
{
    // Before the scripts have run the layout stays as it is (0 shows every
    // row) and is read at the next call.
    if (!HasMenuLayout())
        return;
    // Reached only when there is a layout to read, so an early call cannot mark the layout as
    // loaded and keep later calls from reading it.
    ReadClassTuning(g_menuLayoutLoaded, ReadMenuLayout);
}

void GSMainMenu::SetButtonHint(int left, int right, int middle)
{
    m_leftHintStrId = left;
    m_rightHintStrId = right;
    m_middleHintStrId = middle;
}

// Looks up the first level, resets the Game data and enters the level. The sign-in parameter is
// changed before the lookup, so that change stays even when the level is not found.
void new_game()
{
    signin::change_signin_params(1);
    const int first = Game::GetLevelIdxByName(L"newScrapvale");
    // Without its first level no game can start: the menu shows afresh
    // rather than a level that does not exist.
    if (first < 0) {
        // The change happens inside this call: the new menu has been entered by the time it
        // returns, and nothing of the new game may be set up after it.
        GSManager::GetSingleton()->ChangeGameState(GSManager::GS_MAIN_MENU, nullptr, true);
        return;
    }
    Game::m_nextLevelId = first;
    Game::m_playerCount = 1;
    Game::CleanLevelData();
    Game::CleanStartPosition();
    Game::m_continueTimes = 1;
    Game::InitPlayers_Achievement(false, -1);
    Game::SetAchievementFirstStartLevel(0, L"newScrapvale");
    // Comes last because ChangeGameState runs the level's Enter before it returns, so the level
    // id, the players and the cleaned data must be in place by then.
    GSManager::GetSingleton()->ChangeGameState(GSManager::GS_LEVEL, nullptr, true);
}
