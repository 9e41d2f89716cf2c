/*
 * Runs the screen that asks whether to continue, with a No and a Yes button and a hero who acts
 * out the answer. Init loads the sprites and lays out the buttons; each Update moves the hero,
 * reads the touch and picks idle animations. Choose merely starts a walk or a run, and the game
 * state changes later, when MoveHero sees him past the screen's edge. The hero's current animation
 * thus doubles as the state of the choice, while m_touchCounter drives the button highlight. A
 * resource error stops both Update and Draw.
 */
#include "states/GSContinue.h"

#include "common/base/LoadFault.h"
#include "common/base/SafeDelete.h"
#include "common/draw2d/ASprite.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/input/Mouse.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"
#include "common/text/Font.h"
#include "common/text/FontManager.h"
#include "common/text/LangMgr.h"
#include "states/Game.h"
#include "states/GameSounds.h"
#include "states/LoopCounts.h"
#include "states/MenuSprites.h"
#include "states/MenuText.h"
#include "states/tqDialogBox.h"
#include "utility/Math.h"

namespace {

const char* const BUTTON_SPRITE = "data/2d/menu_resource.bsprite";
const char* const HERO_SPRITE = "data/2d/qel_all.bsprite";
const char* const YES_SOUND = "SFX/DEVILPOP";

const int BUTTON_FRAME = 12;
const int BUTTON_SELECTED_FRAME = 13;

// Layout, in design pixels: the touch rectangle about each button's centre,
// the picture above the label.
const int TOUCH_HALF_WIDTH = 125;
const int BUTTON_ABOVE_CENTRE = 50;
const int RECT_TOP_ABOVE_CENTRE = 85;
const int RECT_BOTTOM_BELOW_CENTRE = 20;
const int PICTURE_ABOVE_BUTTON = 30;
const int LABEL_BELOW_BUTTON = 10;
const int LABEL_LEFT_OF_CENTRE = 25;
const int QUESTION_Y = 150;

// Menu texts.
const int STRING_QUESTION = 106;

const vuz::u32 LABEL_COLOR = 0xFFFFFF00;

// The hero's speeds in px/s, and how far past the screen's edges he goes.
const float RUN_SPEED = 400.0f;
const float WALK_SPEED = -100.0f;
const float OFF_SCREEN = 100.0f;

// Frames after the choice until the counter rests again; the chosen
// button blinks meanwhile, lit when the count mod 10 is above 7.
const int TOUCH_CHOSEN = 2;
// The count starts at 2, so a chosen button refuses new presses for 28 frames until the counter
// passes this value.
const int TOUCH_LAST = 29;

// The standing hero's idle animations; entry 0 is the standing one.
const int worm_wait_anim_idle[] = {GSContinue::HERO_STAND_ANIM, 68, 69, 70, 71};
const int STAND_LOOPS_MIN = 2;
const int STAND_LOOPS_MAX = 5;

int StandLoops() { return Math::Rand(STAND_LOOPS_MIN, STAND_LOOPS_MAX, 0); }

// A sprite loaded with its textures and playing; false when it cannot be had.
bool LoadPlaying(AnimObject2D*& object, const char* file)
{
    // The object is handed out before the load is tried, so the caller owns it even when this
    // returns false.
    object = new AnimObject2D();
    if (!object->TryLoad(file, true))
        return false;
    object->m_playing = true;
    return true;
}

} // namespace

GSContinue::GSContinue()
    : GameState(GSManager::GS_CONTINUE), m_pButtonSprite(nullptr), m_pHero(nullptr), m_buttonCount(0),
      m_buttonX(), m_buttonY(0), m_selected(0), m_touchCounter(-1),
      m_freshTouch(false)
{
    Init();
}

GSContinue::~GSContinue() { Release(); }

int GSContinue::Init()
{
    m_touchCounter = -1;
    m_freshTouch = false;
    m_buttonCount = MAX_BUTTONS;
    m_selected = BUTTON_YES;

    const unsigned faultMark = LoadFault::Mark();
    if (!m_pButtonSprite) {
        m_pButtonSprite = new AnimObject2D();
        // Without its buttons no choice can be made: the screen would wait forever.
        if (!m_pButtonSprite->TryLoad(BUTTON_SPRITE, true)) {
            SetResourceErrorOfLoad(faultMark, BUTTON_SPRITE);
            return 0;
        }
    }

    // For a screen 960 wide the centres are 320 and 640, and the touch rectangles span 195 to 445
    // and 515 to 765.
    m_buttonX[BUTTON_NO] = SCREEN_WIDTH / 3;
    m_buttonX[BUTTON_YES] = SCREEN_WIDTH * 2 / 3;
    m_buttonY = SCREEN_HEIGHT / 2 - BUTTON_ABOVE_CENTRE;
    for (int i = 0; i < m_buttonCount; ++i)
        m_buttonRect[i] = vuz::core::rect<float>(static_cast<float>(m_buttonX[i] - TOUCH_HALF_WIDTH),
                                                 static_cast<float>(SCREEN_HEIGHT / 2 - RECT_TOP_ABOVE_CENTRE),
                                                 static_cast<float>(m_buttonX[i] + TOUCH_HALF_WIDTH),
                                                 static_cast<float>(SCREEN_HEIGHT / 2 + RECT_BOTTOM_BELOW_CENTRE));

    if (!LoadPlaying(m_pHero, HERO_SPRITE)) {
        SetResourceErrorOfLoad(faultMark, HERO_SPRITE);
        return 0;
    }
    AnimObject2D* jar = nullptr;
    const bool jarLoaded = LoadPlaying(jar, JAR_SPRITE_FILE);
    // Stored before the result is checked, so Release deletes the jar whether or not it loaded.
    m_sprites.push_back(jar);
    if (!jarLoaded) {
        SetResourceErrorOfLoad(faultMark, JAR_SPRITE_FILE);
        return 0;
    }
    return 1;
}

void GSContinue::Release()
{
    SAFE_DELETE(m_pHero);
    SAFE_DELETE(m_pButtonSprite);
    for (unsigned i = 0; i < m_sprites.size(); ++i)
        delete m_sprites[i];
    m_sprites.clear();
}

void GSContinue::Enter()
{
    // Without its hero (a sprite failed, the resource error is raised) the
    // screen has nothing to move.
    if (m_pHero) {
        m_pHero->SetAnimation(HERO_STAND_ANIM, StandLoops(), true);
        m_pHero->m_pos = vuz::core::vector3df(SCREEN_WIDTH / 2.0f, SCREEN_HEIGHT * 7 / 8.0f, 0.0f);
    }
    // A missing bank counts as a resource error, so the screen stays still instead of running
    // without its sounds.
    if (!CSoundManager::GetSingleton()->LoadSound(SOUND_BANK))
        SetResourceError(std::string("sound bank ") + SOUND_BANK + ": could not be loaded");
}

void GSContinue::Exit()
{
    Game::CleanLevelData();
    Game::ReleaseAllResource();
}

int GSContinue::ButtonAt(float x, float y) const
{
    // The edges belong to the rectangle. Should two rectangles overlap, the lower index wins.
    for (int i = 0; i < m_buttonCount; ++i) {
        const vuz::core::rect<float>& r = m_buttonRect[i];
        if (r.UpperLeftCorner.X <= x && x <= r.LowerRightCorner.X && r.UpperLeftCorner.Y <= y &&
            y <= r.LowerRightCorner.Y)
            return i;
    }
    return -1;
}

bool GSContinue::ShowsSelected(int i) const
{
    if (i != m_selected)
        return false;
    // At 0 the button is held and stays lit. After a choice it is lit at counts 8, 9, 18, 19, 28
    // and 29. At rest the count is -1, whose remainder is negative, so neither button is lit.
    return m_touchCounter == 0 || m_touchCounter % tqDialogBox::BLINK_PERIOD > tqDialogBox::BLINK_SHOWN_ABOVE;
}

void GSContinue::Update()
{
    if (IsResourceError() || !m_pHero)
        return;
    // Comes first because a state change ends this screen's work; touch and idle handling are then
    // skipped for the frame.
    if (MoveHero(static_cast<float>(FrameIntervalTime())))
        return;
    if (!UpdateTouch())
        return;
    // Back at rest, the buttons take presses again while the hero is still on his way, so the
    // other answer can still be chosen.
    if (m_touchCounter > TOUCH_LAST) {
        m_touchCounter = -1;
        return;
    }
    if (m_pHero->HasEnded())
        NextIdleAnimation();
}

bool GSContinue::MoveHero(float ms)
{
    m_pHero->Update(ms);
    vuz::core::vector3df& pos = m_pHero->m_pos;
    // The animation alone decides whether he moves, so setting another one stops or turns him on
    // the next frame.
    if (m_pHero->m_curAnim == HERO_WALK_LEFT_ANIM) {
        pos.X += ms * WALK_SPEED / 1000.0f;
        pos.Z = 0.0f;
        if (pos.X < -OFF_SCREEN) {
            GSManager::GetSingleton()->ChangeGameState(GSManager::GS_MAIN_MENU, nullptr, true);
            return true;
        }
    } else if (m_pHero->m_curAnim == HERO_RUN_RIGHT_ANIM) {
        // At 400 px/s a frame of 16 ms moves him 6.4 px. From the middle of a screen 960 wide he
        // covers 580 px to x 1060, about 1.45 seconds; the walk to the left takes about 5.8.
        pos.X += ms * RUN_SPEED / 1000.0f;
        pos.Z = 0.0f;
        if (pos.X > SCREEN_WIDTH + OFF_SCREEN) {
            // The new level state plays Game::m_nextLevelId again.
            GSManager::GetSingleton()->ChangeGameState(GSManager::GS_LEVEL, nullptr, true);
            // The continue is used up here, when the level is requested, and not at the touch.
            // Changing to No while he runs therefore costs nothing.
            --Game::m_continueTimes;
            return true;
        }
    }
    return false;
}

// A press selects the button under the finger; a release on the selected
// button chooses it.
bool GSContinue::UpdateTouch()
{
    const Mouse* mouse = Root::GetSingleton()->GetMouse();
    if (!mouse)
        return true;
    const float x = mouse->GetLogicCursorX();
    // The cursor is in logic screen pixels, while the button rectangles use SCREEN_HEIGHT. With
    // heights of 320 and 640, a cursor y of 150 becomes 300.
    const float y = static_cast<float>(mouse->m_cursorY) * static_cast<float>(SCREEN_HEIGHT) /
                    static_cast<float>(LOGIC_SCREEN_HEIGHT);

    // Stays set after the first press seen here. A finger still down from the screen before, and
    // its release, are ignored until then.
    m_freshTouch = m_freshTouch || mouse->WasButtonPressed(0);
    if (!m_freshTouch)
        return true;
    // Tested on each frame the finger is down, so the selection follows a finger sliding between
    // the buttons. Sliding off both turns the highlight off but keeps m_selected.
    if (mouse->IsButtonDown(0) && m_touchCounter <= 0) {
        const int touched = ButtonAt(x, y);
        if (touched >= 0) {
            m_selected = touched;
            m_touchCounter = 0;
        } else {
            m_touchCounter = -1;
        }
    }
    if (!mouse->WasButtonReleased(0)) {
        if (m_touchCounter > 0)
            ++m_touchCounter;
        return true;
    }
    // A choice is already blinking, so this release just counts as one more frame.
    if (m_touchCounter > 0) {
        ++m_touchCounter;
        return true;
    }
    const int released = ButtonAt(x, y);
    if (released < 0) {
        m_touchCounter = -1;
        // False makes Update skip its counter check and the idle change for this frame.
        return false;
    }
    if (released == m_selected)
        Choose(released);
    return true;
}

void GSContinue::Choose(int button)
{
    if (button == BUTTON_YES) {
        // Choosing the same answer again does not restart the animation or the sound; it just
        // renews the blinking.
        if (m_pHero->m_curAnim != HERO_RUN_RIGHT_ANIM) {
            // Must loop forever: if the run ended, Update would call NextIdleAnimation, which puts
            // him back to standing and stops him on the way.
            m_pHero->SetAnimation(HERO_RUN_RIGHT_ANIM, Loops::FOREVER, true);
            CSoundManager::GetSingleton()->PlaySound(YES_SOUND, 0, true);
        }
    } else if (m_pHero->m_curAnim != HERO_WALK_LEFT_ANIM) {
        m_pHero->SetAnimation(HERO_WALK_LEFT_ANIM, Loops::FOREVER, true);
    }
    m_touchCounter = TOUCH_CHOSEN;
}

// Standing turns into one idle variation, anything else back into standing.
void GSContinue::NextIdleAnimation()
{
    if (m_pHero->m_curAnim == HERO_STAND_ANIM)
        m_pHero->SetAnimation(worm_wait_anim_idle[Math::Rand(1, 4, 0)], Loops::ONCE, true);
    else
        m_pHero->SetAnimation(HERO_STAND_ANIM, StandLoops(), true);
}

void GSContinue::Draw() const
{
    // Leaves before the UI render starts, so the start and end calls stay paired.
    if (IsResourceError() || !m_pHero)
        return;
    GFX_StartUIRender();
    // Mirrored, each picture extends left from its rectangle's right edge.
    for (int i = 0; i < m_buttonCount; ++i)
        if (m_pButtonSprite)
            m_pButtonSprite->PaintFrame(ShowsSelected(i) ? BUTTON_SELECTED_FRAME : BUTTON_FRAME,
                                        m_buttonRect[i].LowerRightCorner.X,
                                        static_cast<float>(m_buttonY - PICTURE_ABOVE_BUTTON), ASprite::FLAG_MIRROR_X);

    FontManager* fonts = FontManager::GetSingleton();
    Font* font = fonts->GetFont(FontManager::FONT_MENU);
    if (font && font->IsLoaded()) {
        // The font is shared with other users, so its scale is saved here and put back after the
        // texts.
        const float scale = font->GetScale();
        font->SetScale(1.0f);
        font->DrawText(LangMgr::GetString(LangMgr::TEXT_MENU, STRING_QUESTION), SCREEN_WIDTH / 2, QUESTION_Y,
                       Font::ALIGN_CENTER, -1, nullptr, Font::NO_COLOR_INDICES);
        // The labels are Latin words, in the Latin font even in Japanese.
        Font* labels = LangMgr::IsJapanese() ? fonts->GetFontEn(FontManager::FONT_MENU) : font;
        if (labels && labels->IsLoaded()) {
            const int y = m_buttonY + LABEL_BELOW_BUTTON;
            labels->SetFontColor(LABEL_COLOR);
            labels->DrawText(LangMgr::GetString(LangMgr::TEXT_MENU, STRING_NO), SCREEN_WIDTH / 3 - LABEL_LEFT_OF_CENTRE,
                             y, Font::ALIGN_CENTER, -1, nullptr, Font::NO_COLOR_INDICES);
            labels->DrawText(LangMgr::GetString(LangMgr::TEXT_MENU, STRING_YES),
                             SCREEN_WIDTH * 2 / 3 - LABEL_LEFT_OF_CENTRE, y, Font::ALIGN_CENTER, -1, nullptr,
                             Font::NO_COLOR_INDICES);
            // The colour has to be reset on the label font itself, since in Japanese it is a
            // different object from the one reset below.
            labels->SetFontColor(tqDialogBox::RESTING_COLOR);
        }
        font->SetScale(scale);
        font->SetFontColor(tqDialogBox::RESTING_COLOR);
    }
    // Drawn last, so he passes in front of the buttons and their labels.
    m_pHero->Draw();
    GFX_EndUIRender();
}
