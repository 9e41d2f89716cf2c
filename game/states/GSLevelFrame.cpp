/*
 * Runs one play frame of a level and holds the boss hint, the draw order and the background's
 * movement that go with it. UpdatePlay calls the steps in a fixed order, from the trophy screen
 * and the hint over the level's end and the deaths to actors, triggers, physics, camera and
 * background. Several steps can end the frame early, and then the later ones stand still. The
 * steps share the actor list, the camera and the hint's state. Activation is tested before the
 * camera's own update, so it goes by the position the camera had until then.
 */
#include "states/GSLevel.h"

#include "nodes/BCBackgroundSceneNode.h"

#include "ai/framework/CActor.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/framework/Lightning.h"
#include "ai/framework/triggers/CTrigger.h"
#include "ai/framework/Physics.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/draw2d/Graphics.h"
#include "common/input/IPhonePad.h"
#include "common/input/Keyboard.h"
#include "common/input/Mouse.h"
#include "common/input/TouchPad.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"
#include "common/text/LangMgr.h"
#include "core/vuzMath.h"
#include "states/BonusManager.h"
#include "states/Game.h"
#include "states/LevelFrameTrace.h"
#include "states/UInterface.h"
#include "states/scenery/BackGroundEffectManager.h"
#include "states/scenery/CForegroundAnimManager.h"
#include "states/tqBossHintDialog.h"

#include <algorithm>
#include <cmath>

namespace {
const int KEY_PAUSE = 0x100;
// Above this countdown an auto-opening hint lets the level run on.
const float HINT_AUTO_OPEN_MS = 850.0f;
// The countdown is cut to this as the hint opens by itself, so every automatic hint stays up for
// the same shortest time before a tap can close it.
const float HINT_OPEN_COUNTDOWN_MS = 750.0f;
// The level runs on for the 150 ms between this and HINT_AUTO_OPEN_MS before the hint opens.
const float HINT_START_COUNTDOWN_MS = 1000.0f;
// The HUD's hint button in the logic screen: x in (372, 413], y in (11, 52].
const int HINT_BUTTON_LEFT = 372;
const int HINT_BUTTON_RIGHT = 413;
const int HINT_BUTTON_TOP = 11;
const int HINT_BUTTON_BOTTOM = 52;
const float SWING_PERIOD_MS = 3000.0f;
const float SWING_RESET_MS = 30000.0f;
const float SWING_AMPLITUDE = 20.0f;
// How long a bungee round's title shows.
const int ROUND_TITLE_MS = 1500;

// Without a timer the interval is zero: whatever counts by it stands still instead of failing.
float FrameInterval()
{
    const UniqueTimer* timer = Root::GetSingleton()->m_timer;
    return timer ? static_cast<float>(timer->GetIntervalTime()) : 0.0f;
}
} // namespace

// Each early return below freezes everything after it for this frame. The first test keeps a level
// that LeaveLevel has already given up from being played again.
void GSLevel::UpdatePlay()
{
    if (m_bLeft)
        return;
    LevelFrameTrace::Step("end-loading");
    EndLoading();
    // The step has to leave LOADING_OVER here, or the next call of UpdateTutorial would repeat its
    // work at the end of the loading.
    m_loadingStep = -1;
    // UpdateEndTransition also raises this flag for trophies granted at the end. The screen then
    // takes whole frames, and the transition runs again afterwards because m_bLevelEnded is still
    // set.
    if (Game::m_bShowTrophyGot) {
        LevelFrameTrace::Step("trophy-screen");
        UpdateTrophyShow();
        return;
    }
    if (!UpdateHintDialog())
        return;
    const float ms = FrameInterval();
    // Frames under a trophy screen or a shown hint have returned above, so they do not count
    // towards the record time.
    if (!m_bLevelEnded) {
        LevelFrameTrace::Step("level-time");
        Game::m_mainLevelTimeForRecord += static_cast<int>(ms);
    }
    // The message goes out on each frame until the end type is -1 again. It is sent before the
    // test of m_bLevelEnded because it can set that flag itself when no hero is left to play an
    // exit, and the level then ends in this same frame.
    if (m_endAnimType != -1)
        SendLevelEndMessage();
    // The end transition may replace the level: nothing of it is touched after.
    if (m_bLevelEnded) {
        UpdateEndTransition();
        return;
    }
    if (!CheckMainPlayers(ms))
        return;
    if (g_bMoveWormFreely)
        MoveMainPlayersToCamera();
    if (m_bDying && !UpdateDeathSequence(ms))
        return;
    // The reset comes ahead of this frame's actor and trigger updates, so they already work on the
    // reset round.
    if (m_bRoundLost) {
        LevelFrameTrace::Step("round-lost");
        ResetRound();
        m_bRoundLost = false;
    }
    if (m_bRoundTitle)
        UpdateRoundTitle(ms);

    UpdateHudsAndEffects(ms);
    // On the frame of the pause key the pickups, pad, HUDs and effects have already advanced,
    // while actors, physics, camera and background have not.
    if (HandlePauseKey())
        return;
    // In edit mode actors and triggers do not update and none is switched on or off by the camera,
    // but physics, camera and background go on.
    if (m_bEditMode) {
        LevelFrameTrace::Step("editor");
        UpdateEditorPicking();
    } else {
        UpdateActorsAndTriggers();
    }
    // Sorted after actors have moved and been switched on or off, so the list holds the ones
    // active in this frame.
    if (m_bDepthSort) {
        LevelFrameTrace::Step("depth-sort");
        SortDrawList();
    }
    LevelFrameTrace::Step("physics");
    if (Physics* physics = Physics::Instance())
        physics->Update();
    LevelFrameTrace::Step("line-physics");
    m_linePhysics.Update();
    LevelFrameTrace::Step("camera");
    // The camera stands while the editor drags something: a pointer held
    // still stays on one world point, and what is dropped stays there.
    if (!IsEditorDragging())
        m_camera.Update();
    LevelFrameTrace::Step("background");
    UpdateBackGround();
    LevelFrameTrace::Step("text-effect");
    UpdateTextEffect(ms);
    if (Game::m_curLevelType == LEVEL_TYPE_SPACE_RACE)
        UpdateRaceScroll(ms);
}

// Puts each living main player on the camera's point. Its own Z is kept, so its place in the depth
// order does not change.
void GSLevel::MoveMainPlayersToCamera()
{
    LevelFrameTrace::Step("free-movement");
    for (unsigned i = 0; i < m_mainPlayers.size(); ++i) {
        CActor* player = m_mainPlayers[i];
        if (player && !player->IsDead())
            player->SetPosition(m_camera.m_x, m_camera.m_y, player->m_pos.Z);
    }
}

// The title goes once the sum exceeds the limit: with 16 ms frames that is the 94th, at 1504 ms.
// The time returns to zero so that the next title gets its full span.
void GSLevel::UpdateRoundTitle(float ms)
{
    LevelFrameTrace::Step("round-title");
    m_roundTitleTime += static_cast<int>(ms);
    if (m_roundTitleTime > ROUND_TITLE_MS) {
        m_bRoundTitle = false;
        m_roundTitleTime = 0;
    }
}

// The bonus manager, the pad and the effects may be absent, but an entry of m_huds may not be
// null.
void GSLevel::UpdateHudsAndEffects(float ms)
{
    LevelFrameTrace::Step("pickups");
    if (m_bonusManager)
        m_bonusManager->Update(ms);
    // The pad's keys reach the heroes in the next frame.
    LevelFrameTrace::Step("pad");
    if (m_pad)
        m_pad->Update();
    LevelFrameTrace::Step("huds");
    for (unsigned i = 0; i < m_huds.size(); ++i)
        m_huds[i]->Update(ms);
    LevelFrameTrace::Step("effects");
    if (m_effects)
        m_effects->Update(ms);
}

// The loops read the list's size on each pass, so an actor appended by another's update is still
// visited in this frame. Erasing an entry during an update would make the loop skip one.
void GSLevel::UpdateActorsAndTriggers()
{
    // An actor activated here is updated in the same frame.
    LevelFrameTrace::Step("activation");
    CheckAndActivateActors();
    LevelFrameTrace::Step("actor-updates");
    for (unsigned i = 0; i < m_actors.size(); ++i)
        if (m_actors[i]->m_bActive)
            m_actors[i]->Update();
    LevelFrameTrace::Step("deactivation");
    // Comes after the updates, so an actor that has just moved out of range is switched off in the
    // same frame.
    CheckAndInActivateActors();
    LevelFrameTrace::Step("triggers");
    for (unsigned i = 0; i < m_triggers.size(); ++i)
        if (CheckCanUpdateTrigger(m_triggers[i]))
            m_triggers[i]->Update();
}

// Returns whether the level may run on in this frame. A shown hint holds it; a hint that is not
// ready, still counting down or closed lets it go.
bool GSLevel::UpdateHintDialog()
{
    if (!IsHintDialogReady())
        return true;
    LevelFrameTrace::Step("hint-dialog");
    const bool wasShown = m_bHintShown;
    // With 16 ms frames the countdown falls from 1000 to 840 in ten frames while the level plays.
    // The next frame finds it below 850, cuts it to 750 and shows the hint, and the end of this
    // method takes off the first 16, leaving 734.
    if (m_bHintAutoOpen) {
        if (m_hintCountdown > HINT_AUTO_OPEN_MS) {
            m_bHintShown = false;
            m_hintCountdown -= FrameInterval();
        } else {
            if (m_hintCountdown > HINT_OPEN_COUNTDOWN_MS)
                m_hintCountdown = HINT_OPEN_COUNTDOWN_MS;
            m_bHintShown = true;
            m_bossHint->Refresh();
        }
    }
    Mouse* mouse = Root::GetSingleton()->GetMouse();
    if (m_bHintShown && !wasShown) {
        // What this frame's snapshot holds went down before the hint showed.
        m_hintTap.Arm();
    } else if (mouse && m_bHintShown) {
        const int x = mouse->m_cursorX;
        const int y = mouse->m_cursorY;
        if (m_hintTap.Tapped(*mouse) && m_hintCountdown <= 0.0f && x >= 0 && x <= LOGIC_SCREEN_WIDTH && y >= 0 &&
            y <= LOGIC_SCREEN_HEIGHT) {
            m_bHintShown = false;
            // Without this the branch above would show the hint again on the next frame, as the
            // countdown is still below its limit.
            m_bHintAutoOpen = false;
        }
    } else if (mouse && mouse->WasButtonReleased(Mouse::TOUCH_BUTTON)) {
        const int x = mouse->m_cursorX;
        const int y = mouse->m_cursorY;
        if (x > HINT_BUTTON_LEFT && x <= HINT_BUTTON_RIGHT && y > HINT_BUTTON_TOP && y <= HINT_BUTTON_BOTTOM) {
            m_bossHint->Refresh();
            // A hint opened by the button has no waiting time: the next tap can close it.
            m_hintCountdown = 0.0f;
            m_bHintShown = true;
            m_hintTap.Arm();
        }
    }
    // A death closes the hint, even one opened in this very frame, and lets the level run so that
    // the death sequence can proceed.
    if (m_bDying) {
        EndHintDialog();
        UInterface::SetHintTextId(-1);
        return true;
    }
    // The shown dialog's countdown runs out as it is drawn, once a frame;
    // until then a tap cannot close it.
    if (m_bHintShown) {
        // The tap was tested above with the value from before this step, so closing becomes
        // possible on the frame after the countdown reaches zero. Rounding up keeps the prompt
        // back while even 0.4 ms is left.
        m_hintCountdown = std::max(0.0f, m_hintCountdown - FrameInterval());
        // Its "tap to continue" shows once a tap can close it.
        m_bossHint->m_promptDelay = static_cast<vuz::s32>(std::ceil(m_hintCountdown));
    }
    return !m_bHintShown;
}

// Returns true when the key was released, which ends the play frame. In an ending level that
// happens too, although no menu opens there.
bool GSLevel::HandlePauseKey()
{
    LevelFrameTrace::Step("pause-key");
    Keyboard* keyboard = Root::GetSingleton()->GetKeyBoard();
    if (!keyboard || !keyboard->WasKeyReleased(KEY_PAUSE))
        return false;
    // The pause menu covers the level: its background stands still.
    StopScrolling();
    if (Game::m_curLevelType != LEVEL_TYPE_ENDING)
        GSManager::GetSingleton()->PushGameState(GSManager::GS_IGM_MENU);
    ClearInput();
    if (TouchPad* touch = Root::GetSingleton()->GetTouchPad())
        touch->reset();
    return true;
}

// False does not always mean that the actor is inactive: one with a collision stays activated even
// if there is no physics to add it to.
bool GSLevel::ActivateActor(CActor* actor, bool useMaximum)
{
    if (!actor || actor->m_bActive)
        return false;
    if (!CheckFlagCanActivateActor(actor->GetActorSysFlag(), useMaximum))
        return false;
    // The collision box is prepared before the physics is given the actor.
    actor->InitActorColBox();
    actor->Activate();
    if (!actor->HasCollision())
        return true;
    Physics* physics = Physics::Instance();
    if (!physics)
        return false;
    physics->AddActor(actor);
    return true;
}

// The counterpart of ActivateActor. The test of m_bActive makes a second call harmless, so an
// actor is not taken out of the physics twice.
void GSLevel::InActivateActor(CActor* actor)
{
    if (!actor || !actor->m_bActive)
        return;
    actor->InActivate();
    if (actor->HasCollision())
        if (Physics* physics = Physics::Instance())
            physics->RemoveActor(actor);
}

// Emptying m_activeActors drops a list that this pass may make out of date; GetActiveActorList
// fills it anew on request.
void GSLevel::CheckAndActivateActors()
{
    m_activeActors.clear();
    for (unsigned i = 0; i < m_actors.size(); ++i)
        if (m_actors[i]->CheckActivate(m_camera.m_x, m_camera.m_y))
            ActivateActor(m_actors[i], false);
}

void GSLevel::CheckAndInActivateActors()
{
    m_activeActors.clear();
    for (unsigned i = 0; i < m_actors.size(); ++i)
        if (m_actors[i]->CheckInActivate(m_camera.m_x, m_camera.m_y))
            InActivateActor(m_actors[i]);
}

// The draw list is emptied as well, so that no inactive actor stays in it. The actors themselves
// remain in m_actors and can be activated again.
void GSLevel::InactivateAll()
{
    m_activeActors.clear();
    m_drawList.clear();
    for (unsigned i = 0; i < m_actors.size(); ++i)
        InActivateActor(m_actors[i]);
}

// The reference is to a shared member that the next call, or either activation pass, empties. Use
// it at once and do not keep it across frames.
vuz::core::array<CActor*>& GSLevel::GetActiveActorList()
{
    m_activeActors.clear();
    for (unsigned i = 0; i < m_actors.size(); ++i)
        if (m_actors[i]->m_bActive)
            m_activeActors.push_back(m_actors[i]);
    return m_activeActors;
}

// Triggers follow the same flag rule as actors do for activation, but the camera's distance plays
// no part here.
bool GSLevel::CheckCanUpdateTrigger(const CTrigger* trigger)
{
    return CheckFlagCanActivateActor(static_cast<unsigned short>(trigger->m_sysFlag), false);
}

// Depths 5, 1, 5, 3 give 5, then 1 5, then 1 5 5 with the newer 5 in front of the older, then 1 3
// 5 5.
void GSLevel::SortDrawList()
{
    // Binary insertion by the sprite's depth: ascending, ties not kept in order.
    m_drawList.clear();
    for (unsigned i = 0; i < m_actors.size(); ++i) {
        CActor* actor = m_actors[i];
        if (!actor->m_bActive)
            continue;
        const float z = actor->m_pos.Z;
        unsigned lo = 0;
        unsigned hi = m_drawList.size();
        while (lo < hi) {
            const unsigned mid = (lo + hi) / 2;
            const float other = m_drawList[mid]->m_pos.Z;
            if (z < other) {
                hi = mid;
            } else if (z > other) {
                lo = mid + 1;
            } else {
                // A depth that is not a number compares neither less nor greater and ends up here
                // too, so the search still stops.
                lo = mid;
                break;
            }
        }
        m_drawList.insert(actor, lo);
    }
}

// The offset runs from zero at the left edge to the picture's surplus width at the right one. For
// an area from 0 to 2000, a camera at 500, scale 1 and a picture 400 wider than the screen it is
// -500 * 400 / 2000 = -100.
float GSLevel::ParallaxOffset(float cameraX, float left, float right, float spriteWidth, float worldScale)
{
    // A level area without width has nothing to scroll across.
    if (right == left || worldScale <= 0.0f)
        return 0.0f;
    const float s = 1.0f / worldScale;
    return -(cameraX - left) * (spriteWidth / worldScale - SCREEN_WIDTH * s) / (right - left);
}

// Advances the caller's swingTime and turns it into a sine offset: -20 at 750 ms, 0 at 1500 and 20
// at 2250.
float GSLevel::SwingOffset(float& swingTime, float ms)
{
    swingTime += ms;
    // The reset bounds the loop below: at most 30000 ms enter it, which takes nine passes to come
    // down to 3000.
    if (swingTime < 0.0f || swingTime > SWING_RESET_MS)
        swingTime = 0.0f;
    else
        while (swingTime > SWING_PERIOD_MS)
            swingTime -= SWING_PERIOD_MS;
    return -SWING_AMPLITUDE * std::sin(2.0f * vuz::core::PI * swingTime / SWING_PERIOD_MS);
}

// Type 1 shifts the pictures against the camera, type 2 swings them with time, and other types
// leave x at zero. Scaling by 1 / worldScale offsets the zoom: at a world scale of 2 the pictures
// are set to half size. Parts a level does not have are null and are passed over.
void GSLevel::UpdateBackGround()
{
    Graphics* graphics = Root::GetSingleton()->m_graphics;
    const float worldScale = graphics ? graphics->GetWorldScale() : 1.0f;
    const float ms = FrameInterval();
    float x = 0.0f;
    if (Game::m_curLevelBackGroundType == 1 && m_farBackground) {
        float a0, a1, a2, a3;
        GetLevelArea(a0, a1, a2, a3);
        x = ParallaxOffset(m_camera.m_x, a0, a2, static_cast<float>(m_farBackground->GetFrameWidth(0)), worldScale);
    } else if (Game::m_curLevelBackGroundType == 2) {
        x = SwingOffset(m_swingTime, ms);
    }
    if (m_farBackground && worldScale > 0.0f) {
        const float s = 1.0f / worldScale;
        m_farBackground->GetRenderFX()->SetScale(s, s);
        // The still picture is placed from its corner, half a scaled screen left of and above the
        // centre; the animated one below takes x without that shift.
        m_farBackground->m_pos = vuz::core::vector3df(x - SCREEN_WIDTH * s / 2, -SCREEN_HEIGHT * s / 2, 0.0f);
        m_farBackground->Update(ms);
    }
    if (m_farBackgroundAnim && worldScale > 0.0f) {
        const float s = 1.0f / worldScale;
        m_farBackgroundAnim->GetRenderFX()->SetScale(s, s);
        m_farBackgroundAnim->m_pos = vuz::core::vector3df(x, 0.0f, 0.0f);
        m_farBackgroundAnim->SetAnimation(0, -1, false);
        m_farBackgroundAnim->Update(ms);
    }
    if (m_backgroundEffects && GetBackGroundEffectCalls(CurrentLevelName()).update)
        m_backgroundEffects->Update(ms);
    if (m_foreground)
        m_foreground->Update();
    if (Game::m_curLevelBackGroundType == BACKGROUND_LIGHTNING && m_lightning)
        m_lightning->Update(ms);
    if (Game::m_curLevelBackGroundType == BACKGROUND_THORN && Game::m_curLevelType != LEVEL_TYPE_SPACE_RACE)
        for (unsigned i = 0; i < m_scrollNodes.size(); ++i)
            m_scrollNodes[i]->SetScrollStep(ThornScrollStep(ms));
    if (m_bFlyingCow)
        UpdateFlyingCow(ms);
}

void GSLevel::UpdateFlyingCow(float ms)
{
    if (!m_cow)
        return;
    // One flight per start: the next one begins from the first frame.
    if (m_cow->HasEnded()) {
        m_bFlyingCow = false;
        m_cow->SetAnimation(COW_ANIMATION, 1, false);
    }
    m_cow->m_pos = vuz::core::vector3df(0.0f, 0.0f, 0.0f);
    m_cow->Update(ms);
}

// An id is the first of a block with one animation per language: id 10 in language 2 plays
// animation 12. Ids must therefore lie at least as far apart as there are languages.
void GSLevel::SetTextEffect(int id)
{
    if (!m_textEffect)
        return;
    m_textEffect->m_playing = true;
    m_textEffect->m_visible = true;
    // One animation per language.
    m_textEffect->SetAnimation(id + static_cast<int>(LangMgr::GetLangId()), 1, true);
}

// A missing sprite counts as ended, so that a caller waiting for the effect does not wait for
// ever.
bool GSLevel::HasTextEffectEnded() const
{
    return !m_textEffect || m_textEffect->HasEnded();
}

// The end is tested before the update, so the last picture stays visible until the next call hides
// it.
void GSLevel::UpdateTextEffect(float ms)
{
    if (!m_textEffect)
        return;
    if (m_textEffect->HasEnded()) {
        m_textEffect->m_playing = false;
        m_textEffect->m_visible = false;
    }
    if (m_textEffect->m_playing) {
        m_textEffect->m_pos = vuz::core::vector3df(SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2, 0.0f);
        m_textEffect->Update(ms);
    }
}

void GSLevel::DrawTextEffect() const
{
    if (m_textEffect && m_textEffect->m_visible)
        m_textEffect->Draw();
}

// Opens the hint for the actor that matches both class and record id. If none matches, the dialog
// is opened but IsHintDialogReady keeps it from being shown.
void GSLevel::StartHintDialog(int bossClassId, int recordId)
{
    if (!m_bossHint || !m_bossHint->SetBossID(bossClassId)) {
        m_bHintOpened = false;
        return;
    }
    m_hintBoss = nullptr;
    for (unsigned i = 0; i < m_actors.size(); ++i)
        if (m_actors[i]->m_classId == bossClassId && m_actors[i]->m_id == recordId) {
            m_hintBoss = m_actors[i];
            break;
        }
    if (m_hintBoss) {
        // The later bungee rounds, and a hero without his suit, never open
        // the hint by themselves.
        const vuz::core::stringc name = CurrentLevelName();
        const bool quietLevel = name == "bungee_02" || name == "bungee_03" || m_round == 1 || m_round == 2;
        const IMainPlayer* hero = dynamic_cast<const IMainPlayer*>(GetMainPlayerAlive(0));
        const bool bare = hero && hero->IsBare();
        if (!quietLevel && !bare && !m_hintBoss->m_bRemoved && !m_hintBoss->IsDead())
            m_bHintAutoOpen = true;
        // Counts down only for a hint that opens by itself; otherwise the HUD's button sets the
        // countdown to zero.
        m_hintCountdown = HINT_START_COUNTDOWN_MS;
    }
    m_bossHint->Show();
    m_bHintOpened = true;
}

// m_hintBoss and m_bHintAutoOpen keep their values. Clearing m_bHintOpened is what makes
// UpdateHintDialog pass the hint over until StartHintDialog runs again.
void GSLevel::EndHintDialog()
{
    m_bHintOpened = false;
    m_bHintShown = false;
    if (m_bossHint)
        m_bossHint->Hide();
}

// Reads the boss through the stored pointer, which must therefore stay valid for as long as it is
// set. A dead or removed boss takes his hint with him.
bool GSLevel::IsHintDialogReady() const
{
    return m_bossHint && m_hintBoss && m_bHintOpened && !m_hintBoss->m_bRemoved && !m_hintBoss->IsDead();
}
