/*
 * Runs a window that opens and shuts in turn and lets an eye out each time the opening ends. The
 * eyes sit in one static set shared by all windows: an eye's owner is the window using it, and
 * null means free. That window updates and draws its eyes and frees those that leave the camera
 * area. A breakable window also takes whip damage, and once broken it is hidden but goes on
 * driving its eyes until it is deactivated.
 */
#include "ai/lab/eyewindow/CEyeWindow.h"

#include "ai/framework/AnimationLoops.h"
#include "ai/framework/CActorInitState.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/CEffect.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/TQMessageTag.h"
#include "ai/lab/LabTuning.h"
#include "ai/lab/eyewindow/CFlyEyeState.h"
#include "common/runtime/LuaScript.h"

// These values hold until the tuning table is read.
float CEyeWindow::EYEBALL_V_X = 100.0f;
float CEyeWindow::EYEBALL_V_Y = 173.0f;
float CEyeWindow::EYEBALL_WAIT_TIME = 100.0f;
float CEyeWindow::EYEBALL_FLY_TIME = 300.0f;
// EYE_COUNT limits the eyes in flight for all windows together, not for each one.
CAttachActor* CEyeWindow::m_flyEyes[CEyeWindow::EYE_COUNT] = {};

namespace {

// The hero's whip among the attack kinds; the guns' hits bounce off.
const int WHIP_ATTACK_KIND = 0;

void ReadEyeTuning()
{
    CEyeWindow::EYEBALL_V_X = getConfigValue<float>("EYEBALL_V_X", LAB_TUNING_TABLE);
    CEyeWindow::EYEBALL_V_Y = getConfigValue<float>("EYEBALL_V_Y", LAB_TUNING_TABLE);
    CEyeWindow::EYEBALL_WAIT_TIME = getConfigValue<float>("EYEBALL_WAIT_TIME", LAB_TUNING_TABLE);
    CEyeWindow::EYEBALL_FLY_TIME = getConfigValue<float>("EYEBALL_FLY_TIME", LAB_TUNING_TABLE);
}

void PlayDie(float x, float y)
{
    IActorLevel* level = IActorLevel::Current();
    CEffectManager* effects = level ? level->GetEffectManager() : nullptr;
    if (CEffect* die = effects ? effects->GetEffect(CEffect::TQ_EFFECT_DIE) : nullptr)
        die->Play(x, y, 0.0f, 0);
}

} // namespace

CEyeWindow::CEyeWindow() : m_windowType(TYPE_BREAKABLE)
{
    m_classId = CLASS_ID;
    CEyeWindow::Init();
}

bool CEyeWindow::Init()
{
    m_playing = true;
    m_type = TQ_MESSAGE_TAG_ANY_ENEMY;
    m_autoAimMask = -1;
    RefreshLua();
    return true;
}

void CEyeWindow::RefreshLua()
{
    if (!L)
        return;
    m_maxHP = GetMaxHPFromLua<int>("BIT_BLOOD");
    // Each refresh with a Lua state also refills the window's health.
    m_hp = m_maxHP;
    static bool loaded = false;
    ReadClassTuning(loaded, ReadEyeTuning);
}

bool CEyeWindow::Init(const short* record)
{
    if (!CActor::Init(record))
        return false;
    // A value other than the unbreakable one makes the window breakable, so odd records still give
    // a valid type.
    m_windowType = m_params[RECORD_EYE_WINDOW_TYPE] == TYPE_UNBREAKABLE ? TYPE_UNBREAKABLE : TYPE_BREAKABLE;
    if (m_windowType == TYPE_UNBREAKABLE)
        m_autoAimMask = 0;
    // Only empty slots are filled, so later windows reuse the first one's eyes. If a sprite fails
    // to load, that eye goes back to the pool and Init fails, but the slots already filled stay
    // for the next window to complete.
    for (CAttachActor*& slot : m_flyEyes) {
        if (slot)
            continue;
        CAttachActor* eye = CAttachActorManager::GetSingleton()->CreateAttachActor();
        if (!eye->TryLoad(EYE_SPRITE, true)) {
            CAttachActorManager::GetSingleton()->ReleaseAttachActor(eye);
            return false;
        }
        eye->m_owner = nullptr;
        slot = eye;
    }
    return true;
}

void CEyeWindow::Reset()
{
    CActor::Reset();
    // Breaking cleared the mask. Restoring it makes the window a target again and also takes away
    // the mark that InActivate reads as broken.
    if (m_windowType == TYPE_BREAKABLE)
        m_autoAimMask = -1;
    m_playing = true;
}

bool CEyeWindow::Owns(const CAttachActor* eye) const
{
    return eye && eye->m_owner == this;
}

CAttachActor* CEyeWindow::GetFlyEye()
{
    for (CAttachActor* eye : m_flyEyes)
        if (eye && !eye->m_owner)
            return eye;
    return nullptr;
}

void CEyeWindow::ResetFlyEyePool()
{
    // Only the pointers are dropped and nothing goes back to the pool; the next window initialised
    // from a record creates new eyes.
    for (CAttachActor*& eye : m_flyEyes)
        eye = nullptr;
}

void CEyeWindow::Draw()
{
    CActor::Draw();
    for (CAttachActor* eye : m_flyEyes)
        if (Owns(eye) && eye->m_bActive)
            eye->Draw();
}

void CEyeWindow::Activate()
{
    const bool playing = m_playing;
    CActor::Activate();
    // A window a pump monkey has stopped stays stopped.
    m_playing = playing;
    SetAnimation(ANIM_OPEN, ONCE, true);
    ChangeState(CActorInitState::GetSingletonPtr());
}

void CEyeWindow::InActivate()
{
    if (m_windowType == TYPE_UNBREAKABLE) {
        // The base call may change the playing flag, so it is saved and put back, as in Activate.
        const bool playing = m_playing;
        CActor::InActivate();
        m_playing = playing;
        return;
    }
    // For a breakable window a zero mask means its breaking has finished. One that merely left the
    // view still has -1 and is not marked as removed.
    if (m_autoAimMask == 0)
        m_bRemoved = true;
    CActor::InActivate();
}

void CEyeWindow::Update()
{
    if (m_windowType == TYPE_BREAKABLE) {
        if (HasAttacker()) {
            // Only the first attacker of the frame counts. A hit that is not the whip's makes a
            // sound and costs no health.
            const AttackerInfo& hit = GetAttackerInfo(0);
            if (hit.kind != WHIP_ATTACK_KIND)
                playSound("SFX/PYOONG", true, false, false, 0);
            else
                DecreaseHP(hit.damage);
        }
        // The animation test keeps the break from restarting every frame. Breaking replaces the
        // opening or shutting under way, so a window broken while opening lets no eye out.
        if (IsDead() && m_curAnim != ANIM_BREAK)
            SetAnimation(ANIM_BREAK, ONCE, true);
    }
    if (m_curAnim == ANIM_OPEN && HasEnded()) {
        ReleaseEye();
        SetAnimation(ANIM_SHUT, ONCE, true);
    } else if (m_curAnim == ANIM_SHUT && HasEnded()) {
        // The visibility test makes this end run once: it hides the window, so later frames skip
        // the effect.
        SetAnimation(ANIM_OPEN, ONCE, true);
    } else if (m_curAnim == ANIM_BREAK && HasEnded() && m_visible) {
        m_autoAimMask = 0;
        m_visible = false;
        PlayDie(m_pos.X, m_pos.Y);
    }
    for (CAttachActor* eye : m_flyEyes)
        if (Owns(eye))
            eye->Update();
    CActor::Update();
}

void CEyeWindow::ReleaseEye()
{
    CAttachActor* eye = GetFlyEye();
    // A window finding every eye out simply shuts again.
    if (!eye)
        return;
    // Setting the owner claims the eye: GetFlyEye passes over it from now on, and this window
    // updates and draws it. The eye starts with the window's full health, not what the window has
    // left.
    eye->m_owner = this;
    eye->m_maxHP = m_maxHP;
    eye->m_hp = m_maxHP;
    eye->Activate();
    eye->ChangeState(CFlyEyeState::GetSingletonPtr());
}

bool CEyeWindow::CheckInActivate(float cx, float cy)
{
    bool flying = false;
    for (CAttachActor* eye : m_flyEyes) {
        if (!Owns(eye) || !eye->m_bActive)
            continue;
        if (eye->CheckInActivate(cx, cy)) {
            eye->InActivate();
            // Clearing the owner frees the eye for whichever window opens next.
            eye->m_owner = nullptr;
            continue;
        }
        flying = true;
    }
    // An eye still in view keeps its window active even when the window itself is out of view,
    // because the eye moves and is drawn only through it. An eye freed in this same call no longer
    // holds it back.
    return flying ? false : CActor::CheckInActivate(cx, cy);
}
