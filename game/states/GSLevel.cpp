/*
 * Runs one level from loading to its end and draws it. Enter builds the pad, the displays and the
 * managers; Update then performs loading steps until the step turns negative, passes through the
 * tutorial picture and goes on to play. Draw follows the same phases: loading screen, tutorial
 * picture, then the world with the displays, pad and dialogs over it. The world is painted back to
 * front, and RenderLayer slips the actors in between the background's layers. Much state lives in
 * Game and is shared with the next level, so Exit separates what it may release once from what it
 * may release again.
 */
#include "states/GSLevel.h"

#include "ai/framework/ActorSprites.h"
#include "ai/framework/CActor.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/Lightning.h"
#include "ai/framework/triggers/CTrigger.h"
#include "ai/framework/Physics.h"
#include "common/base/LoadFault.h"
#include "common/base/SafeDelete.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/draw2d/Graphics.h"
#include "common/input/IPhonePad.h"
#include "common/input/Keyboard.h"
#include "common/input/TouchPad.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "common/runtime/ScriptBudget.h"
#include "common/runtime/UniqueTimer.h"
#include "common/text/Font.h"
#include "common/text/FontManager.h"
#include "common/text/LangMgr.h"
#include "nodes/BCLevelSceneNode.h"
#include "nodes/BCTextSceneNode.h"
#include "states/BlinkingPrompts.h"
#include "states/BonusManager.h"
#include "states/GSIGMMenu.h"
#include "states/Game.h"
#include "states/LevelEditorHooks.h"
#include "states/LevelFrameTrace.h"
#include "states/MSCreditsMenu.h"
#include "states/UInterface.h"
#include "states/scenery/BackGroundEffectManager.h"
#include "states/scenery/CForegroundAnimManager.h"
#include "states/tqBossHintDialog.h"
#include "states/tqDialogBox.h"
#include "video/IVideoDriver.h"

#include <algorithm>
#include <string>

// Set by RenderLayer once the actors are drawn and cleared by DrawWorld before each view.
bool g_Renderlayer_once = false;
bool sJustQuitFromTutor = false;

namespace {
// The layer group after which the actors are drawn.
const int ACTOR_LAYER = 4;
const int DIALOG_MAX_WIDTH = 700;
const int DIALOG_MAX_HEIGHT = 400;
// Level area factors: three levels have backgrounds of a coarser scale.
const float AREA_FACTOR = 16.0f / 7.0f;
const float WIDE_AREA_FACTOR = 3.0f;
// The prompt under the tutorial picture is this small.
const float TAP_PROMPT_SCALE = 0.8f;
// A race of two main players shows their views side by side.
const int SPLIT_VIEWS = 2;

// Draws the blinking prompt in its own UI pass. It stays hidden for the first BLINK_HIDDEN_MS of
// each BLINK_PERIOD_MS, and is skipped when the font or the string is not there.
void DrawTapPrompt(Graphics* graphics)
{
    const UniqueTimer* timer = Root::GetSingleton()->m_timer;
    const unsigned now = timer ? timer->GetCurrentTime() : 0;
    Font* font = FontManager::GetSingleton()->GetFont(FontManager::FONT_TITLE);
    const wchar_t* prompt = LangMgr::GetString(LangMgr::TEXT_MENU, TAP_PROMPT_STRING);
    graphics->StartUIRender();
    if (now % BLINK_PERIOD_MS > BLINK_HIDDEN_MS && font && font->IsLoaded() && prompt) {
        font->SetScale(TAP_PROMPT_SCALE);
        font->DrawText(prompt, SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2 + TAP_PROMPT_BELOW_CENTRE, Font::ALIGN_CENTER, -1,
                       nullptr, Font::NO_COLOR_INDICES);
        // The font comes from the shared manager, so its scale is put back for the next user.
        font->SetScale(1.0f);
    }
    graphics->EndUIRender();
}
} // namespace

GSLevel::GSLevel()
    : GameState(GSManager::GS_LEVEL), m_maxPosZ(-1), m_spaceObjectManagerIndex(-1), m_spaceRival(nullptr),
      m_currentViewIndex(0), m_bShakeScreen(false), m_loadingStep(0),
      m_bTutorialShowing(false), m_bTutorialDone(false), m_loadPhase(0), m_textEffect(nullptr), m_bMusicStarted(false),
      m_cow(nullptr), m_levelNode(nullptr), m_bDepthSort(false), m_bonusManager(nullptr), m_pad(nullptr),
      m_effects(nullptr), m_trophyIcons(nullptr), m_menuSprite(nullptr), m_maxTriggerId(0), m_bossHint(nullptr),
      m_bHintShown(false), m_bHintOpened(false), m_hintBoss(nullptr), m_hintCountdown(0.0f), m_bHintAutoOpen(false),
      m_bEditMode(false), m_editDrag(0), m_editActor(-1), m_editPin(-1), m_editGrab(0.0f, 0.0f), m_pinTrigger(-1),
      m_pinActor(-1), m_pinDrag(0), m_bLevelEnded(false), m_bMainLevelEnd(false), m_bSaveOnEnd(false), m_endAnimType(-1),
      m_bLeft(false), m_bDying(false), m_bHasLives(false), m_bDieAnimNeeded(false), m_round(0), m_bRoundTitle(false),
      m_roundTitleTime(0), m_bRoundLost(false), m_shownTrophy(-1), m_trophyFrames(0), m_bFlyingCow(false),
      m_swingTime(0.0f), m_farBackground(nullptr), m_farBackgroundAnim(nullptr), m_scrollSprite(nullptr), m_backgroundEffects(nullptr), m_foreground(nullptr),
      m_lightning(nullptr), m_woffel(nullptr), m_dialog(nullptr), m_bExited(false)
{
    // Comes first because the camera offset read below belongs to the level made current here. An
    // offset of 50 is stored as -50, and PlaceCameraAt(x, 300) then puts the camera at 250.
    Game::EnterNextLevel();
    // The level table may aim the camera above (positive) or below the hero.
    if (Game::m_curLevelCameraTargetOffsetY != 0)
        m_camera.m_targetOffsetY = -static_cast<float>(Game::m_curLevelCameraTargetOffsetY);
    g_Renderlayer_once = false;
    // Made here and not in Enter, so the destructor deletes it and Exit leaves it alone. It is
    // given the address of this level's camera and must not outlive the level.
    m_backgroundEffects = new BackGroundEffectManager(&m_camera);
}

GSLevel::~GSLevel()
{
    // Runs the full exit if none has happened yet, even for a level that was never entered;
    // otherwise only the level's own objects are released.
    Exit();
    SAFE_DELETE(m_backgroundEffects);
    // A level deleted after its successor was entered leaves the successor's
    // registration alone.
    if (Game::GetCurLevel() != this && Game::GetCurLevel() != nullptr)
        return;
    Game::RegisterCurrentLevel(nullptr);
    Game::ExitCurLevel();
}

void GSLevel::Resume()
{
    if (m_bossHint)
        m_bossHint->Refresh();
}

void GSLevel::GetLevelArea(float& left, float& top, float& right, float& bottom) const
{
    // The background's extents are stored divided by the level's area factor.
    const vuz::core::stringc name = CurrentLevelName();
    // An extent of 70 becomes 160 with the usual factor and 210 in the three wide levels. Only
    // left and top are scaled; right and bottom come from the level table as they are.
    const float factor =
        (name == "fyrn_1" || name == "fyrn_2" || name == "skarnixBoss") ? WIDE_AREA_FACTOR : AREA_FACTOR;
    left = m_levelNode ? m_levelNode->GetExtent(0) * factor : 0.0f;
    top = m_levelNode ? m_levelNode->GetExtent(2) * factor : 0.0f;
    right = static_cast<float>(Game::m_curLevelRightFringe);
    bottom = static_cast<float>(Game::m_curLevelBottomFringe);
}

int GSLevel::GetForgroundLayerNum() const
{
    return m_levelNode ? m_levelNode->GetLayerCount() : 0;
}

bool GSLevel::GetForgroundLayerViewStatus(int layer) const
{
    return m_levelNode && m_levelNode->GetLayerViewStatus(layer);
}

void GSLevel::SetForgroundLayerViewStatus(int layer, bool shown)
{
    if (m_levelNode)
        m_levelNode->SetLayerViewStatus(layer, shown);
}

float GSLevel::GetWormJumpSpeedModifier() const
{
    return static_cast<float>(Game::m_curLevelWormJumpSpeedModifierX);
}

int GSLevel::GetHurtBoxDamagePercent() const
{
    // Needs the current level's settings to be set; the pointer is followed without a test.
    return Game::m_curLevelSettings->hurtBoxDamagePercent;
}

// Maps a level type to a pad mode. Types not named here give the default mode, which Enter takes
// as a sign to leave the new pad alone.
int GSLevel::PadModeOfLevelType(int levelType)
{
    if (levelType == LEVEL_TYPE_SPACE_RACE || levelType == LEVEL_TYPE_ENDING)
        return BUTTON_MODE_FLYING;
    if (levelType == LEVEL_TYPE_BUNGEE)
        return BUTTON_MODE_LEVEL_TYPE_3;
    return BUTTON_MODE_DEFAULT;
}

void GSLevel::Enter()
{
    // Arms the full cleanup in Exit again for this entry.
    m_bExited = false;
    m_bLeft = false;
    Game::RegisterCurrentLevel(this);
    if (Graphics* graphics = Root::GetSingleton()->m_graphics)
        graphics->ResetWorldScale();
    m_loadingStep = 0;
    m_loadPhase = 0;
    // Opens the loading period of the script budget. It is closed by LevelLoaded when loading ends
    // or fails in Update, or by Exit if the level is left before that.
    ScriptBudget::LevelLoads();
    m_pad = new IPhonePad();

    // One display per player of the game; the space race, the bungee levels
    // and the ending share one.
    if (Game::m_curLevelType == LEVEL_TYPE_SPACE_RACE || Game::m_curLevelType == LEVEL_TYPE_ENDING
        || Game::m_curLevelType == LEVEL_TYPE_BUNGEE) {
        // The space race gets one display even when two players see split views. The list has to
        // be empty here, which Exit ensures by clearing it.
        m_huds.push_back(new UInterface(0));
    } else {
        for (int i = 0; i < Game::m_playerCount; ++i)
            m_huds.push_back(new UInterface(i));
    }
    // Every other level keeps the new pad's mode.
    const int padMode = PadModeOfLevelType(Game::m_curLevelType);
    if (padMode != BUTTON_MODE_DEFAULT)
        m_pad->SetButtonMode(static_cast<BUTTON_MODE>(padMode));

    UInterface::RefreshLua();
    const unsigned faultMark = LoadFault::Mark();
    // A failure leaves Enter before the managers and the dialog exist, so their pointers stay
    // null. Update and Draw return early on the error, and Exit copes because deleting null does
    // nothing.
    if (!UInterface::InitLoading()) {
        SetResourceErrorOfLoad(faultMark, "the loading screen's sprites");
        return;
    }

    m_effects = new CEffectManager();
    m_bonusManager = new BonusManager();
    m_foreground = new CForegroundAnimManager(&m_camera);
    m_textEffect = new AnimObject2D();
    Game::SaveGameCurLevel(Game::GetCurLevelId());

    m_dialog = new tqDialogBox();
    m_dialog->SetAutoResize(false);
    m_dialog->SetMaxWidthHeight(DIALOG_MAX_WIDTH, DIALOG_MAX_HEIGHT);
    m_dialog->Init(L"", L"", 1, 0);
    m_dialog->Show();
    m_bDieAnimNeeded = false;
    // Called after the pad is made so that both the keyboard and the pad start with no keys from
    // the state before.
    ClearInput();

    // A world starts without deaths.
    Game::ClearAchievementQelDead(0, Game::GetCurLevelId());
    static const char* const FIRST_LEVELS_OF_WORLDS[] = {"newScrapvale", "fyrn_1", "underWater_1", "bungee_01",
                                                         "lab_01",       "tibbet", "organ",        "thorn_01"};
    // Only the first level of a world clears the flag, and only for player 0. In fyrn_2, for
    // example, a death from fyrn_1 is still remembered.
    const vuz::core::stringc name = CurrentLevelName();
    for (const char* first : FIRST_LEVELS_OF_WORLDS)
        if (name == first)
            Game::playersAchievement[0].m_diedInWorld = false;
    // The hook is a function pointer and may be null, so it is tested before the call. It runs
    // last, when the level's managers and dialog already exist.
    if (LevelEditorHooks::OnLevelEnter)
        LevelEditorHooks::OnLevelEnter(this);
}

// Forgets all held keys. Either device may be absent: the keyboard when the root has none, the pad
// before Enter or after Exit.
void GSLevel::ClearInput()
{
    if (Keyboard* keyboard = Root::GetSingleton()->GetKeyBoard()) {
        keyboard->ReleaseAllKeys();
        keyboard->ClearAllKeys();
    }
    if (m_pad)
        m_pad->ClearAllKeys();
}

void GSLevel::DeleteTriggers()
{
    for (unsigned i = 0; i < m_triggers.size(); ++i)
        delete m_triggers[i];
    m_triggers.clear();
}

void GSLevel::Exit()
{
    // A level replaced from its own frame is exited at once and deleted once
    // its successor runs: the destructor's second call then releases only
    // what the level itself still holds, never the game's shared state.
    const bool first = !m_bExited;
    m_bExited = true;
    if (first) {
        // A level left while it loaded.
        ScriptBudget::LevelLoaded();
        // Only the first: the second comes once a successor may have entered.
        if (LevelEditorHooks::OnLevelExit)
            LevelEditorHooks::OnLevelExit();
        Game::CleanRebirthPointData();
        // The -1 stands in the place of a single player's number here, unlike the per-player calls
        // elsewhere in this class.
        Game::CleanCheckPointData(-1);
        // Leaving the main level (or the game): its time and statistics end here.
        if (IsMainLevelEnd() || Game::m_nextLevelId < 0) {
            // The record time and statistics outlive a level, so that a side level entered from
            // the main one does not lose them. They are reset only when the main level is over or
            // no next level is set.
            Game::m_mainLevelTimeForRecord = 0;
            Game::InitPlayers_Achievement(true, -1);
            Game::m_curLevelEnemyCount.clear();
        }
        ResetTickPerFrame();
        // Narrower than the test above: exactly -1 is needed to forget the start position, while
        // another negative id only resets the statistics.
        if (Game::m_nextLevelId == -1)
            Game::CleanStartPosition();
    }
    SAFE_DELETE(m_trophyIcons);
    SAFE_DELETE(m_menuSprite);
    if (m_levelNode) {
        // The node is reference counted: remove takes it out of the scene, drop gives up the
        // reference held by the level. The pointer is cleared so that a second Exit does not drop
        // it again.
        m_levelNode->remove();
        m_levelNode->drop();
        m_levelNode = nullptr;
    }
    SAFE_DELETE(m_cow);
    ReleaseScrollNodes();
    SAFE_DELETE(m_farBackground);
    SAFE_DELETE(m_farBackgroundAnim);
    SAFE_DELETE(m_lightning);
    m_hintBoss = nullptr;
    m_bHintOpened = false;

    // Actors and triggers go while the physics, the effects and the bonus manager still exist;
    // those are released further down.
    ReleaseAllActors();
    DeleteTriggers();

    // The physics instance is shared between levels. On a second call it may already serve the
    // successor, so it is destroyed only the first time.
    if (first)
        if (Physics* physics = Physics::Instance())
            physics->Destroy();
    SAFE_DELETE(m_pad);
    for (unsigned i = 0; i < m_huds.size(); ++i)
        delete m_huds[i];
    m_huds.clear();
    SAFE_DELETE(m_effects);
    SAFE_DELETE(m_bonusManager);
    SAFE_DELETE(m_textEffect);
    SAFE_DELETE(m_foreground);
    if (m_bossHint && m_bossHint->IsShow())
        m_bossHint->Hide();
    SAFE_DELETE(m_bossHint);
    // Game's resources are shared as well, and freeing them late would pull them from under the
    // level that replaced this one.
    if (first)
        Game::ReleaseAllResource();
    m_bMusicStarted = false;
    SAFE_DELETE(m_dialog);
}

void GSLevel::Update()
{
    if (IsResourceError() || m_bLeft)
        return;
    // One call of UpdateLoading is made per frame, so the loading screen can move between steps.
    if (m_loadPhase != LOAD_PHASE_OVER) {
        UInterface::UpdateLoading();
        StartLoading();
        // Kept before the call because UpdateLoading may change m_loadingStep; the message must
        // name the step that was running.
        const int step = m_loadingStep;
        // Taken just before the step, so that only a file refused during this step is blamed.
        // Without one, the text built below is used, such as "level fyrn_1: loading step 3
        // failed".
        const unsigned faultMark = LoadFault::Mark();
        if (!UpdateLoading()) {
            // The loaders name the file they refused; a step that names none
            // is named itself.
            SetResourceError(LoadFault::Since(faultMark, "level " + std::string(CurrentLevelName().c_str()) +
                                                             ": loading step " + std::to_string(step) + " failed"));
            m_loadPhase = LOAD_PHASE_OVER;
            ScriptBudget::LevelLoaded();
            return;
        }
        // A negative step is the sign that loading is over. The frame still returns below, so the
        // tutorial and play start with the next Update.
        if (m_loadingStep < 0) {
            m_loadPhase = LOAD_PHASE_OVER;
            ScriptBudget::LevelLoaded();
        }
        // Reset in every loading frame, so the tutorial starts from a clean state however the last
        // level ended.
        m_bTutorialShowing = false;
        m_bTutorialDone = false;
        sJustQuitFromTutor = false;
        m_tutorialPicture = "";
        return;
    }
    // On difficulty 3 the tutorial counts as seen from the start.
    if (Game::GetDifficulty() == 3)
        m_bTutorialDone = true;
    // While the tutorial has the screen, UpdateTutorial returns false and play does not advance.
    // Once it returns true, play goes on in this same frame.
    if ((m_loadingStep == LOADING_OVER || m_bTutorialShowing) && !UpdateTutorial())
        return;
    UpdatePlay();
}

void GSLevel::Draw() const
{
    if (IsResourceError() || m_bLeft)
        return;
    // Loading is told by the step here, not by m_loadPhase: the step stays at 0 or above until the
    // last one is done.
    if (m_loadingStep >= 0) {
        DrawLoading();
        return;
    }
    // Skips exactly one frame after the tutorial is left. The flag is a global, which is why this
    // const method can clear it.
    if (sJustQuitFromTutor) {
        sJustQuitFromTutor = false;
        return;
    }
    vuz::video::IVideoDriver* driver = Root::GetSingleton()->m_driver;
    if (m_bTutorialShowing) {
        // A picture that cannot be read leaves the screen as it is.
        vuz::video::ITexture* picture = driver ? driver->getTexture(m_tutorialPicture) : nullptr;
        if (picture) {
            driver->beginScene2D();
            driver->draw2DImage(picture, vuz::core::position2d<vuz::s32>(0, 0));
            driver->endScene2D();
        }
        if (Graphics* graphics = Root::GetSingleton()->m_graphics)
            DrawTapPrompt(graphics);
        return;
    }
    Graphics* graphics = Root::GetSingleton()->m_graphics;
    if (!graphics)
        return;
    // Split views set their own clip rectangles; a single view is drawn unshifted over the whole
    // screen.
    if (GetSplitViewCount() > 1)
        DrawSplitViews(graphics);
    else
        DrawWorld(graphics, 0.0f);
    if (m_foreground && m_foreground->HasLayer(CForegroundAnimManager::LAYER_SCREEN)) {
        graphics->StartUIRender();
        DrawForeground(CForegroundAnimManager::LAYER_SCREEN);
        graphics->EndUIRender();
    }

    // The order from here on is the order on screen: displays, round title, pad, death sequence,
    // boss hint, trophy. Each later one covers those before it.
    if (!IsHudCovered()) {
        LevelFrameTrace::Step("draw huds");
        graphics->StartUIRender();
        for (unsigned i = 0; i < m_huds.size(); ++i)
            m_huds[i]->Draw();
        LevelFrameTrace::Step("draw text-effect");
        DrawTextEffect();
        graphics->EndUIRender();
    }
    if (Game::m_curLevelType == LEVEL_TYPE_BUNGEE && m_bRoundTitle)
        DrawRoundTitle();
    // The pad paints in screen coordinates inside a world pass: the overlay
    // flag says so.
    graphics->Start2DRender(0.0f, 0.0f);
    // Has to be cleared again before the pass ends, or later world drawing would be taken for
    // overlay drawing.
    graphics->mUIMode = true;
    if (m_pad && IsPadShown()) {
        LevelFrameTrace::Step("draw pad");
        m_pad->Draw();
    }
    graphics->mUIMode = false;
    graphics->End2DRender();
    if (m_bDying) {
        LevelFrameTrace::Step("draw death-sequence");
        graphics->Start2DRender(0.0f, 0.0f);
        UInterface::DrawQelDie();
        graphics->End2DRender();
    }
    if (m_bHintShown && m_bossHint) {
        LevelFrameTrace::Step("draw hint-dialog");
        m_bossHint->Draw();
    }
    if (Game::m_bShowTrophyGot)
        DrawTrophyGot();
}

// The pause menu draws this level beneath itself, so the mere existence of that menu hides the
// displays and the pad.
bool GSLevel::IsHudCovered() const
{
    return g_gsIGMMenu || m_bHintShown || Game::m_bShowTrophyGot;
}

bool GSLevel::IsPadShown() const
{
    return !IsHudCovered() && CurrentLevelName() != "end";
}

int GSLevel::GetSplitViewCount() const
{
    // Only a space race with more than one main player is split, and there are never more than two
    // views however many players take part.
    return Game::m_curLevelType == LEVEL_TYPE_SPACE_RACE && GetMainPlayerCount() > 1 ? SPLIT_VIEWS : 1;
}

GSLevel::SplitView GSLevel::GetSplitView(int view, int views, const vuz::core::dimension2d<vuz::s32>& target,
                                         bool turned)
{
    // When the picture is turned by a quarter, the target's width and height change places, and
    // all that follows works in turned coordinates.
    const vuz::s32 width = turned ? target.Height : target.Width;
    const vuz::s32 height = turned ? target.Width : target.Height;
    SplitView split;
    // An impossible view or an empty target gives the whole target, with negative sizes raised to
    // 0, and no shift. This also keeps the divisions below from dividing by zero.
    if (views < 1 || view < 0 || view >= views || width <= 0 || height <= 0) {
        split.clip = vuz::core::rect<vuz::s32>(0, 0, std::max(width, 0), std::max(height, 0));
        split.centreX = 0.0f;
        return split;
    }
    // Multiplying before dividing leaves no gap at odd widths: 961 pixels in two views give 0 to
    // 480 and 480 to 961.
    split.clip = vuz::core::rect<vuz::s32>(width * view / views, 0, width * (view + 1) / views, height);
    // The design space's height fills the screen's.
    const float designPerPixel = static_cast<float>(SCREEN_HEIGHT) / static_cast<float>(height);
    // Distance of the view's middle from the screen's middle, in pixels. At a width of 960, view 0
    // gives 240 - 480 = -240 and view 1 gives 720 - 480 = 240; the next line turns this into
    // design units.
    const float centre = (static_cast<float>(split.clip.UpperLeftCorner.X + split.clip.LowerRightCorner.X) / 2.0f
                          - static_cast<float>(width) / 2.0f);
    split.centreX = centre * designPerPixel;
    return split;
}

void GSLevel::DrawSplitViews(Graphics* graphics) const
{
    vuz::video::IVideoDriver* driver = Root::GetSingleton()->m_driver;
    const int views = GetSplitViewCount();
    for (int view = 0; view < views; ++view) {
        // DrawWorld reads this to pick the space background of the view. It is put back to 0 after
        // the loop, so code outside the split drawing sees the first view.
        m_currentViewIndex = view;
        SplitView split;
        split.centreX = 0.0f;
        if (driver) {
            const vuz::video::E_ORTHO_ORIENTATION turn = driver->getOrientation3D();
            split = GetSplitView(view, views, driver->getCurrentRenderTargetSize(),
                                 turn == vuz::video::EOO_90 || turn == vuz::video::EOO_MINUS_90);
            // Keeps each view's drawing inside its own strip. The scissor has to be reset after
            // the loop, or the displays and the pad would be cut to the last strip.
            driver->setScissor(split.clip);
        }
        if (LevelFrameTrace::IsOn())
            LevelFrameTrace::Step(("draw view " + std::to_string(view)).c_str());
        DrawWorld(graphics, split.centreX);
    }
    if (driver)
        driver->resetScissor();
    m_currentViewIndex = 0;
}

// Draws one view of the world in up to three passes: the fixed background, the foreground behind
// the level, then the level itself with the foreground before it. shiftX is the view's centre in
// design units; subtracting it from each pass's origin moves the picture into that view.
void GSLevel::DrawWorld(Graphics* graphics, float shiftX) const
{
    const bool race = Game::m_curLevelType == LEVEL_TYPE_SPACE_RACE && !m_scrollNodes.empty();
    // Painted before the world pass opens: painting needs a UI pass.
    if (race || (Game::m_curLevelBackGroundType == BACKGROUND_THORN && !m_scrollNodes.empty()))
        PaintScrollNodes();
    graphics->Start2DRender(-shiftX, 0.0f);
    if (race) {
        LevelFrameTrace::Step("draw space-background");
        DrawScrollNode(m_currentViewIndex);
    } else {
        DrawBackGround();
    }
    if (m_backgroundEffects && GetBackGroundEffectCalls(CurrentLevelName()).drawAfterBackground)
        m_backgroundEffects->Draw();
    graphics->End2DRender();

    // The camera is cut to whole units before the shift is taken off, so 100.7 counts as 100. Its
    // y is negated first, as the pass counts y the other way.
    const float cameraX = static_cast<float>(static_cast<int>(m_camera.m_x)) - shiftX;
    const float cameraY = static_cast<float>(static_cast<int>(-m_camera.m_y));
    if (m_foreground && m_foreground->HasLayer(CForegroundAnimManager::LAYER_BEHIND)) {
        graphics->Start2DRender(cameraX, cameraY);
        DrawForeground(CForegroundAnimManager::LAYER_BEHIND);
        graphics->End2DRender();
    }
    // Cleared for every view. Otherwise a background whose last group lies below ACTOR_LAYER would
    // get its actors once and not again, because RenderLayer tests this flag.
    g_Renderlayer_once = false;
    // A pass with nothing to draw would draw nothing: it is left out.
    if (m_levelNode || (m_foreground && m_foreground->HasLayer(CForegroundAnimManager::LAYER_FRONT))) {
        graphics->Start2DRender(cameraX, cameraY);
        if (m_levelNode) {
            if (Root::GetSingleton()->m_sceneManager)
                graphics->GetFocalLength(Root::GetSingleton()->m_sceneManager);
            m_levelNode->render(nullptr);
        }
        DrawForeground(CForegroundAnimManager::LAYER_FRONT);
        graphics->End2DRender();
    }
}

void GSLevel::DrawRoundTitle() const
{
    // The titles of the rounds are taken from consecutive entries of the level table: with
    // bungee_01 at index 20, round 2 shows the title of entry 22. The bungee levels must therefore
    // stay together and in order.
    const int first = Game::GetLevelIdxByName(L"bungee_01");
    const int index = first + m_round;
    Font* font = FontManager::GetSingleton()->GetFont(FontManager::FONT_MENU);
    Graphics* graphics = Root::GetSingleton()->m_graphics;
    // Without the bungee levels in the table there is no title to show.
    if (first < 0 || index >= Game::m_totalLevelNumber || !font || !font->IsLoaded() || !graphics)
        return;
    const wchar_t* title = Game::GetLevelMenuTitle(index);
    LevelFrameTrace::Step("draw round-title");
    graphics->StartUIRender();
    font->DrawText(title, SCREEN_WIDTH / 2, SCREEN_HEIGHT / 4, Font::ALIGN_CENTER, -1, nullptr, Font::NO_COLOR_INDICES);
    graphics->EndUIRender();
}

// Paints from the farthest part to the nearest, inside the world pass opened by DrawWorld. Parts a
// level lacks are skipped.
void GSLevel::DrawBackGround() const
{
    if (m_farBackground) {
        LevelFrameTrace::Step("draw far-background");
        m_farBackground->PaintFrame(0, m_farBackground->m_pos.X, m_farBackground->m_pos.Y, 0);
        m_farBackground->Draw();
    }
    const BackGroundEffectCalls effects = GetBackGroundEffectCalls(CurrentLevelName());
    // The same effects can also be drawn by DrawWorld after the background; which of the two
    // happens depends on the level's entry in the table of GetBackGroundEffectCalls.
    if (m_backgroundEffects && effects.drawInBackground)
        m_backgroundEffects->Draw();
    if (m_farBackgroundAnim) {
        LevelFrameTrace::Step("draw far-background-anim");
        m_farBackgroundAnim->Draw();
    }
    // The cow vanishes by itself once its animation has ended, even if the flag is still set.
    if (m_bFlyingCow && m_cow && !m_cow->HasEnded()) {
        LevelFrameTrace::Step("draw cow");
        m_cow->Draw();
    }
    DrawForeground(CForegroundAnimManager::LAYER_FAR);
    if (m_backgroundEffects && effects.water) {
        LevelFrameTrace::Step("draw water");
        m_backgroundEffects->DrawShaderEffect();
    }
    if (Game::m_curLevelBackGroundType == BACKGROUND_LIGHTNING && m_lightning) {
        LevelFrameTrace::Step("draw lightning");
        m_lightning->Draw();
    }
    if (Game::m_curLevelBackGroundType == BACKGROUND_THORN && !m_scrollNodes.empty()) {
        LevelFrameTrace::Step("draw thorn-background");
        // The node draws at once: what is still batched (the far background)
        // goes first, or it would land on top of the thorns.
        if (Graphics* graphics = Root::GetSingleton()->m_graphics)
            graphics->Flush2DCache();
        for (unsigned i = 0; i < m_scrollNodes.size(); ++i)
            DrawScrollNode(static_cast<int>(i));
        // No clip rectangle may stay behind for the passes that follow.
        if (vuz::video::IVideoDriver* driver = Root::GetSingleton()->m_driver)
            driver->resetScissor();
    }
}

void GSLevel::DrawForeground(int layer) const
{
    // The number is cast without a range check, so callers must pass one of the manager's LAYER_
    // values.
    const CForegroundAnimManager::FOREGROUND_LAYER kindLayer = static_cast<CForegroundAnimManager::FOREGROUND_LAYER>(layer);
    if (!m_foreground || !m_foreground->HasLayer(kindLayer))
        return;
    if (LevelFrameTrace::IsOn())
        LevelFrameTrace::Step(("draw foreground " + std::to_string(layer)).c_str());
    m_foreground->Draw(kindLayer);
}

// Looks a level up by its exact name and tells where its background effects are drawn. A level not
// in the table gets false for every call and so draws none from here.
GSLevel::BackGroundEffectCalls GSLevel::GetBackGroundEffectCalls(const vuz::core::stringc& levelName)
{
    static const struct
    {
        const char* level;
        BackGroundEffectCalls calls;
    } LEVELS[] = {
        {"tibbet", {true, true, false, false}},       {"mindrook", {true, false, true, false}},
        {"underWater_1", {true, true, true, false}},  {"underWater_2", {true, true, true, false}},
        {"bungee_01", {true, false, false, true}},    {"bungee_02", {true, false, false, true}},
        {"bungee_03", {true, false, false, true}},
    };
    for (const auto& entry : LEVELS)
        if (levelName == entry.level)
            return entry.calls;
    return {false, false, false, false};
}

void GSLevel::DrawLoading() const
{
    // The progress as a fraction: step 0 gives 0, step 5 about 0.45, step 11 gives 1.
    UInterface::DrawLoading(m_loadingStep / 11.0f);
}

void GSLevel::RenderLayer(int layer, bool last) const
{
    // The label is built only while tracing is on, which spares a string for every layer of every
    // frame.
    if (LevelFrameTrace::IsOn())
        LevelFrameTrace::Step(("draw layer " + std::to_string(layer) + (last ? " last" : "")).c_str());
    // A background of fewer groups gets the actors after its last one.
    if (layer == ACTOR_LAYER || (last && layer < ACTOR_LAYER && !g_Renderlayer_once)) {
        g_Renderlayer_once = true;
        LevelFrameTrace::Step("draw actors");
        // The sorted list is drawn as it stands, with no test of m_bActive, so whoever fills it
        // must leave out inactive actors. Without sorting, the actors come in the order of
        // m_actors.
        if (m_bDepthSort) {
            for (unsigned i = 0; i < m_drawList.size(); ++i)
                m_drawList[i]->Draw();
        } else {
            for (unsigned i = 0; i < m_actors.size(); ++i)
                if (m_actors[i]->m_bActive)
                    m_actors[i]->Draw();
        }
        LevelFrameTrace::Step("draw effects");
        if (m_effects)
            m_effects->Draw();
        LevelFrameTrace::Step("draw pickups");
        if (m_bonusManager)
            m_bonusManager->Draw();
        if (LevelEditorHooks::IsEditing && LevelEditorHooks::IsEditing(this)) {
            LevelFrameTrace::Step("draw editor outlines");
            DrawEditorOutlines();
        }
    }
    // What was batched for this layer is drawn now, so that it lies below the next one. The
    // buffers are then emptied, or the same pieces would be drawn again with every later layer.
    Graphics* graphics = Root::GetSingleton()->m_graphics;
    BCTextSceneNode* textLayer = graphics ? graphics->BatchLayer() : nullptr;
    if (textLayer) {
        textLayer->renderIMM();
        textLayer->ClearMeshBuffers();
    }
}

vuz::core::vector2df GSLevel::GetCameraCentre() const
{
    return vuz::core::vector2df(m_camera.m_x, m_camera.m_y);
}

bool GSLevel::HasCreditsEnded() const
{
    // The HUD makes the page while a level loads; before that nothing has ended.
    return UInterface::ms_credits && UInterface::ms_credits->m_bCreditsEnd;
}

bool GSLevel::AreCreditsShown() const
{
    return UInterface::m_showCredits;
}

void GSLevel::StartCredits()
{
    UInterface::m_showCredits = true;
}

int GSLevel::GetDifficulty() const
{
    return Game::GetDifficulty();
}

float GSLevel::GetLevelDifficultyFactor() const
{
    return Game::GetCurLevelDifficulty();
}

void GSLevel::AddScore(int score, int player)
{
    Game::AddScore_Achievement(score, player);
}

void GSLevel::CountKill(int player, int classId, int count)
{
    Game::SetKillEnemyStats_Achievement(player, classId, count);
}

int GSLevel::GetSpriteID(int classId)
{
    return GetClassSpriteID(classId);
}

int GSLevel::GetCurLevelId() const
{
    return Game::GetCurLevelId();
}

void GSLevel::SetStartPosition(float x, float y)
{
    Game::SetStartPosition(x, y);
}

// Moves the camera at once, with the level's vertical offset added as the constructor set it.
void GSLevel::PlaceCameraAt(float x, float y)
{
    m_camera.m_x = x;
    m_camera.m_y = y + m_camera.m_targetOffsetY;
}

void GSLevel::SetCameraLockMode(int bits, const vuz::core::rectf& box)
{
    // A lock trigger adds its edges to those of the others.
    m_camera.SetCameraLockMode(static_cast<Camera::FIXED_MODE>(bits), box);
}

void GSLevel::SaveCheckPoint(int player, const MAINPLAYER_CHECK_POINT& data)
{
    Game::SaveCheckPoint(player, &data);
}

bool GSLevel::IsCheckPointActivated(int id, int player) const { return Game::IsCheckPointActivated(id, player); }

void GSLevel::SetAchievementQelDead(int player)
{
    // A death is recorded twice, once without a level and once under the current level. Enter
    // clears only the second kind, and only for player 0.
    Game::SetAchievementQelDead(player);
    Game::SetAchievementQelDead(player, Game::GetCurLevelId());
}

void GSLevel::GrantAchievement(int player, int id)
{
    // Passes -1 for both the next level and the end animation, saves at once and does not delay
    // the achievement.
    Game::SaveGameAchievement(player, id, -1, -1, true, false);
}

void GSLevel::SaveGameAchievement(int player, int id, int nextLevel, int animType, bool save, bool delayed)
{
    Game::SaveGameAchievement(player, id, nextLevel, animType, save, delayed);
}

int GSLevel::GetLevelIdxByName(const wchar_t* name) const
{
    // The result is negative when the table has no such level, as DrawRoundTitle expects, so test
    // it before using it as an index.
    return Game::GetLevelIdxByName(name);
}

const wchar_t* GSLevel::GetLevelNameByIndex(int index) const
{
    // Returns null before the name table exists and for an index outside it; with 40 levels, 0 to
    // 39 are valid. Callers have to be ready for null.
    if (!Game::m_pAllLevelNames || index < 0 || index >= Game::m_totalLevelNumber)
        return nullptr;
    return Game::GetLevelName(index);
}
