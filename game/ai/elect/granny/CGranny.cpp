/*
 * Runs the boss's body, her silk, needles and glass, and her hold on a caught hero. LoadRes
 * borrows the pieces from the attach manager and Release gives them back; in between they are
 * shown and hidden, not created. A catch takes two messages: CheckAndTryToBundle tells the hero,
 * and m_boundActor is set when his answer reaches ReceiveMsg. From then on Update can hurt him
 * until SetWormToEscape lets him go. Update also moves the needles by m_needleMode, where -1 means
 * none in flight, and the glass along its arc.
 */
#include "ai/elect/granny/CGranny.h"

#include "ai/elect/granny/CGrannyStateInit.h"
#include "ai/framework/AnimationLoops.h"
#include "ai/framework/AttachActorStateInit.h"
#include "ai/framework/CActorState.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/FloorContact.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/framework/TQMessageTag.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/hero/CWormBase.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"
#include "core/vuzMath.h"

#include <algorithm>
#include <cmath>

GrannyTuning GRANNY_TUNING;

namespace {

const char* const GRANNY_TABLE = "granny_params";
// A needle this far to either side of her, or below her, is lost.
const float NEEDLE_RANGE_X = 3000.0f;
const float NEEDLE_RANGE_Y = 5000.0f;
const int GLASS_FRAMES = 100;

void ReadGrannyTuning()
{
    GrannyTuning& t = GRANNY_TUNING;
    const FloatTuningKey keys[] = {
        {"GRANNY_MOVE_SPEED", &t.moveSpeed},
        {"GRANNY_MOVE_RANGE", &t.moveRange},
        {"GRANNY_MOVE_TURNBACK_OFFSET", &t.moveTurnbackOffset},
        {"GRANNY_DEFENCE_TIME", &t.defenceTime},
        {"GRANNY_ATTACKABLE_RANGE", &t.attackableRange},
        {"GRANNY_RUN_ATTACK_SPEED", &t.runAttackSpeed},
        {"GRANNY_SILK_DELAY_TIME", &t.silkDelayTime},
        {"GRANNY_BUNDLE_TO_NEEDLE_TIME", &t.bundleToNeedleTime},
        {"GRANNY_NEEDLE_X_SPEED", &t.needleXSpeed},
        {"GRANNY_NEEDLE_Y_FALL_ACC", &t.needleYFallAcc},
        {"GRANNY_NEEDLE_X_FALL_ACC", &t.needleXFallAcc},
        {"GRANNY_RUN_SPEED_AFTER_HURT", &t.runSpeedAfterHurt},
        {"GRANNY_SILK_DELAY_TIME_DISAPEAR", &t.silkDelayTimeDisappear},
        {"GRANNY_HURT_1_TIME", &t.hurt1Time},
        {"GRANNY_SILK_HURT_DELAY_TIME", &t.silkHurtDelayTime},
        {"GRANNY_NEEDLE_DELAY_TIME", &t.needleDelayTime},
        {"GRANNY_RUN_ATTACK_SPEED_HARD_MODE", &t.runAttackSpeedHardMode},
    };
    for (const FloatTuningKey& key : keys)
        *key.value = getConfigValue<float>(key.name, GRANNY_TABLE);
    t.gravityY = getConfigValue<int>("GRANNY_GRAVITY_Y", GRANNY_TABLE);
    t.runHardModeStartHp = getConfigValue<int>("GRANNY_RUN_HARD_MODE_START_HP", GRANNY_TABLE);
    t.bundleEscapeKeyNum = getConfigValue<int>("GRANNY_BUNDLE_ESCAPE_KEY_NUM", GRANNY_TABLE);
    t.silkNumber = getConfigValue<int>("GRANNY_SILK_NUMBER", GRANNY_TABLE);
}

int DamageFor(CActor* hero, int kind)
{
    // The hero decides how much a kind of attack costs him. A null hero, or one that is no main
    // player, gives 0, as dynamic_cast then yields null.
    IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero);
    return player ? player->GetDamageFrom(kind) : 0;
}

void SendTo(CActor* hero, CActor* sender, int sub, int value)
{
    TQ_MESSAGE_PACK pack;
    pack.tag = sender->GetType();
    pack.sub = sub;
    pack.param1 = value;
    pack.param2 = 0;
    pack.sender = sender;
    hero->ReceiveMsg(pack);
}

bool IsMainPlayerOfLevel(const CActor* actor)
{
    const IActorLevel* level = IActorLevel::Current();
    const int players = level ? level->GetMainPlayerCount() : 0;
    // Compares addresses only and never reads through the actor, so it may be asked about a hero
    // that no longer exists.
    for (int i = 0; i < players; ++i)
        if (level->GetMainPlayer(i) == actor)
            return true;
    return false;
}

void Show(CAttachActor* piece, float x, float y, bool faceRight)
{
    piece->SetPosition(x, y, piece->m_pos.Z);
    piece->SetV(0.0f, 0.0f);
    piece->m_visible = true;
    // -1 sets every bit of the mask; Hide clears them all, so a hidden piece isn't aimed at.
    piece->m_autoAimMask = -1;
    piece->SetFace2(faceRight);
}

void Hide(CAttachActor* piece)
{
    piece->m_visible = false;
    piece->m_autoAimMask = 0;
}

} // namespace

CGranny::CGranny()
    : m_timer(0.0f), m_silkHurtTimer(0.0f), m_targetIndex(0), m_attachManager(nullptr), m_needles(), m_glass(nullptr),
      m_bundlePoint(0.0f, 0.0f), m_deathPos(0.0f, 0.0f), m_escapeKeyCount(0), m_bSilkUsed(false),
      m_bundleSilkIndex(-1), m_needleMode(-1), m_bNeedleHit(false), m_bRunAttackPending(false),
      m_bSilkHolding(false), m_bUpdateGlass(false), m_glassCounter(0), m_bNeedlePending(false),
      m_bSixNeedles(false), m_bNeedleReady(false)
{
    m_type = TQ_MESSAGE_TAG_GRANNY;
    m_classId = CLASS_ID;
    Init();
}

CGranny::~CGranny()
{
    CGranny::Release();
}

CGranny* CGranny::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CGranny>(machine, TQ_MESSAGE_TAG_GRANNY, __FILE__, __LINE__, __PRETTY_FUNCTION__);
}

bool CGranny::Init()
{
    m_attachManager = CAttachActorManager::GetSingleton();
    m_escapeKeyCount = 0;
    ResetAll();
    RefreshLua();
    m_playing = true;
    return true;
}

void CGranny::RefreshLua()
{
    static bool loaded = false;
    // With no Lua state HP and tuning stay as they are. Otherwise her HP is set to the maximum on
    // every call.
    if (!L)
        return;
    m_maxHP = vuz::core::truncateSaturated<int>(GetMaxHPFromLua<float>("GRANNY"));
    SetHP(m_maxHP);
    ReadClassTuning(loaded, ReadGrannyTuning);
}

CAttachActor* CGranny::TakeChild(bool collisionBox)
{
    // The manager owns the child and she borrows it. One whose sprite fails to load goes straight
    // back, and the caller gets null.
    CAttachActor* child = m_attachManager->CreateAttachActor();
    child->m_owner = this;
    if (!child->TryLoad(CHILD_SPRITE, true)) {
        m_attachManager->ReleaseAttachActor(child);
        return nullptr;
    }
    if (collisionBox)
        child->InitActorColBox();
    return child;
}

void CGranny::ReturnChild(CAttachActor*& child)
{
    // With the manager gone, only the pointer is cleared. Clearing it through the reference lets
    // Release run twice without giving a child back again.
    if (child && CAttachActorManager::Instance())
        CAttachActorManager::Instance()->ReleaseAttachActor(child);
    child = nullptr;
}

bool CGranny::LoadRes()
{
    if (!CActor::LoadRes())
        return false;
    // The level loads her twice (record, then resources): one set of children.
    if (m_glass)
        return true;
    for (CAttachActor*& needle : m_needles)
        if (!needle && !(needle = TakeChild(true)))
            return false;
    if (!(m_glass = TakeChild(false)))
        return false;
    const int total = std::min(std::max(GRANNY_TUNING.silkNumber, 0), MAX_SHOT_SILK) + EXTRA_SILK;
    while (static_cast<int>(m_silks.size()) < total) {
        CAttachActor* piece = TakeChild(true);
        if (!piece)
            return false;
        m_silks.push_back(piece);
    }
    return true;
}

bool CGranny::Release()
{
    // On the way out of a level the hero may be gone already: only one the
    // level still plays is told.
    if (m_boundActor && !IsMainPlayerOfLevel(m_boundActor))
        m_boundActor = nullptr;
    // Frees the hero before the pieces go, while she can still send to him.
    SetWormToEscape();
    m_bSilkHolding = false;
    for (size_t i = m_silks.size(); i-- > 0;)
        ReturnChild(m_silks[i]);
    m_silks.clear();
    for (CAttachActor*& needle : m_needles)
        ReturnChild(needle);
    ReturnChild(m_glass);
    return true;
}

void CGranny::Activate()
{
    CActor::Activate();
    ActivateAttchedActor(true);
    ChangeState(CGrannyStateInit::GetSingletonPtr());
}

void CGranny::InActivate()
{
    // ResetAll leaves m_boundActor alone, so the hero has to be let go here.
    SetWormToEscape();
    ActivateAttchedActor(false);
    ResetAll();
    CActor::InActivate();
}

void CGranny::ActivateAttchedActor(bool on)
{
    if (!on) {
        for (size_t i = m_silks.size(); i-- > 0;)
            m_silks[i]->InActivate();
        for (CAttachActor* needle : m_needles)
            if (needle)
                needle->InActivate();
        if (m_glass)
            m_glass->InActivate();
        return;
    }
    std::vector<CAttachActor*> pieces(m_silks);
    for (CAttachActor* needle : m_needles)
        if (needle)
            pieces.push_back(needle);
    for (CAttachActor* piece : pieces) {
        piece->Activate();
        piece->m_playing = true;
        // Pieces start hidden though able to collide; the hit tests in CheckAndTryToBundle and in
        // the needle volley skip hidden ones.
        piece->m_visible = false;
        piece->m_bCollide = true;
        piece->m_autoAimMask = -1;
        piece->ChangeState(AttachActorStateInit::GetSingletonPtr());
    }
    if (m_glass) {
        const bool shown = m_glass->m_visible;
        m_glass->Activate();
        m_glass->m_visible = shown;
        m_glass->m_playing = true;
        m_glass->ChangeState(AttachActorStateInit::GetSingletonPtr());
    }
    SetAnimation(ANIM_STAND, LOOP_FOREVER, true);
}

void CGranny::ResetAll()
{
    m_bSilkUsed = false;
    m_needleMode = -1;
    m_bRunAttackPending = false;
    m_bNeedlePending = false;
    m_bSixNeedles = false;
    m_bSilkHolding = false;
}

void CGranny::ReceiveMsg(TQ_MESSAGE_PACK& pack)
{
    // The hero's answer to SUB_CATCH binds him; sending him the catch alone does not.
    if (pack.tag == TQ_MESSAGE_TAG_WORM && pack.sub == SUB_CATCH)
        m_boundActor = static_cast<CActor*>(pack.sender);
}

bool CGranny::GetHoldPoint(vuz::core::vector2df& point) const
{
    point = m_bundlePoint;
    return true;
}

void CGranny::Update()
{
    CActor::Update();
    IActorLevel* level = IActorLevel::Current();
    const int players = level ? level->GetMainPlayerCount() : 0;
    for (int i = 0; i < players; ++i) {
        CActor* hero = level->GetMainPlayer(i);
        if (!IsCollisionWithHero(this, hero))
            continue;
        hero->AddAttacker(this, DamageFor(hero, ACTOR_ATTACK_GRANNY), ACTOR_ATTACK_GRANNY);
        ReCalcTarget();
    }
    if (m_bSilkHolding && m_boundActor) {
        // Counts down in ms and restarts from the full delay, dropping the overshoot: at 16 ms a
        // frame, a delay of 500 hurts on frame 32, when the timer reaches -12.
        m_silkHurtTimer -= static_cast<float>(FrameIntervalTime());
        if (m_silkHurtTimer < 0.0f) {
            SendTo(m_boundActor, this, SUB_HURT, DamageFor(m_boundActor, ACTOR_ATTACK_GRANNY_SILK));
            m_silkHurtTimer = GRANNY_TUNING.silkHurtDelayTime;
        }
    }
    m_bSixNeedles = true;
    for (CAttachActor* piece : m_silks)
        piece->Update();
    if (m_needleMode != -1)
        UpdateNeedle();
    UpdateGlass();
}

void CGranny::Draw()
{
    for (CAttachActor* piece : m_silks)
        piece->Draw();
    for (CAttachActor* needle : m_needles)
        if (needle)
            needle->Draw();
    if (m_glass)
        m_glass->Draw();
    CActor::Draw();
}

void CGranny::CheckCollision(b2Shape* other, const b2ContactPoint* point)
{
    if (!IsGroundContact(*this, other, point))
        return;
    // Y grows downwards, so a normal of -0.5 or less in y is ground under her, up to 60 degrees
    // steep.
    if (point->normal.y <= -0.5f) {
        m_v.Y = 0.0f;
        // Separation is negative when the shapes overlap: with a normal of -1 and a separation of
        // -3, Y drops by 3 and she is lifted out of the floor.
        SetPosition(m_pos.X, m_pos.Y - point->normal.y * point->separation, m_pos.Z);
    } else {
        SetPosition(m_pos.X, m_pos.Y, m_pos.Z);
    }
}

bool CGranny::IsCollisionWithHero(CActor* a, CActor* b)
{
    return a && b && a->GetActorColBoxInWorld().isRectCollided(b->GetActorColBoxInWorld());
}

void CGranny::ReCalcTarget()
{
    IActorLevel* level = IActorLevel::Current();
    const int players = level ? level->GetMainPlayerCount() : 0;
    float bestX = 0.0f;
    for (int i = 0; i < players; ++i) {
        CActor* hero = level->GetMainPlayer(i);
        // The target is the hero farthest to the right, not the nearest: at 300 and 500 px the
        // second is chosen. Equal positions keep the lower index, and with no hero the old index
        // stays.
        if (hero && (i == 0 || hero->m_pos.X > bestX)) {
            bestX = hero->m_pos.X;
            m_targetIndex = i;
        }
    }
}

CActor* CGranny::TargetHero() const
{
    IActorLevel* level = IActorLevel::Current();
    return level ? level->GetMainPlayer(m_targetIndex) : nullptr;
}

int CGranny::SilkNumber() const
{
    // Limited to the pieces held as well as to the tuning, so Silk(count - 1) stays in range
    // whenever the count is 1 or more.
    return std::min(std::max(GRANNY_TUNING.silkNumber, 0), std::min(MAX_SHOT_SILK, TotalSilk()));
}

bool CGranny::IsAttackerBehind() const
{
    const CActor* attacker = m_attacker.attacker;
    if (!attacker)
        return false;
    return IsFace2Right() ? m_pos.X > attacker->m_pos.X : m_pos.X < attacker->m_pos.X;
}

void CGranny::TurnAt(float speed)
{
    // The turn comes first, since FacingSign has to give the direction of the run from the new
    // facing.
    SetFace2(!IsFace2Right());
    SetV(FacingSign() * speed, 0.0f);
}

void CGranny::CheckAndTryToBundle()
{
    const int count = SilkNumber();
    if (m_boundActor || count < 1)
        return;
    IActorLevel* level = IActorLevel::Current();
    const int players = level ? level->GetMainPlayerCount() : 0;
    for (int p = 0; p < count; ++p) {
        CAttachActor* piece = Silk(p);
        if (!piece->m_visible)
            continue;
        for (int i = 0; i < players; ++i) {
            CActor* hero = level->GetMainPlayer(i);
            if (!hero || !hero->m_visible || !IsCollisionWithHero(piece, hero))
                continue;
            // The search ends with the first touch, so one call tells one hero. m_boundActor stays
            // null until he answers.
            SendTo(hero, this, SUB_CATCH, 0);
            m_bundlePoint = vuz::core::vector2df(hero->m_pos.X, hero->m_pos.Y);
            m_bundleSilkIndex = p;
            m_silkHurtTimer = GRANNY_TUNING.silkHurtDelayTime;
            return;
        }
    }
}

void CGranny::ReDrawAllSilk()
{
    const int total = TotalSilk();
    const bool sameFacing = m_boundActor && m_boundActor->IsFace2Right() == IsFace2Right();
    // How near a piece must come to the hold point to be the last one. When hero and granny face
    // opposite ways, or nobody is bound, the reach is one piece width longer.
    const int reach = sameFacing ? SILK_PIECE_WIDTH + 40 : 2 * (SILK_PIECE_WIDTH + 20);
    float x = m_pos.X + FacingSign() * static_cast<float>(SILK_PIECE_WIDTH + 10);
    const float y = m_pos.Y - 85.0f;
    m_bundleSilkIndex = total - 1;
    // Pieces are laid end to end from her until one is near enough to the hold point. Were a piece
    // 100 wide and both facing the same way, they would lie 110, 210 and 310 ahead; for a point
    // 400 ahead the third is the first within the reach of 140.
    for (int i = 0; i < total; ++i) {
        if (i > 0)
            x += FacingSign() * static_cast<float>(SILK_PIECE_WIDTH);
        CAttachActor* piece = Silk(i);
        piece->SetAnimation(ANIM_SILK_REST, ONCE, true);
        Show(piece, x, y, IsFace2Right());
        const int d = vuz::core::truncateSaturated<int>(x - m_bundlePoint.X);
        if (-reach < d && d < reach) {
            m_bundleSilkIndex = i;
            break;
        }
    }
    for (int i = m_bundleSilkIndex + 1; i < total; ++i)
        Hide(Silk(i));
}

bool CGranny::SilkAttackOver() const
{
    const int count = SilkNumber();
    // The last piece of the shot decides: once it shows, the silk is fully out. With no silk at
    // all the attack counts as over.
    return count < 1 || Silk(count - 1)->m_visible;
}

void CGranny::HideSilk(int count)
{
    for (int i = 0; i < count && i < TotalSilk(); ++i)
        if (Silk(i)->m_visible)
            Hide(Silk(i));
}

bool CGranny::IsNeedleGone(const CAttachActor* needle) const
{
    return std::fabs(needle->m_pos.X - m_pos.X) > NEEDLE_RANGE_X || needle->m_pos.Y - m_pos.Y > NEEDLE_RANGE_Y;
}

void CGranny::UpdateNeedle()
{
    IActorLevel* level = IActorLevel::Current();
    const int players = level ? level->GetMainPlayerCount() : 0;
    // Mode 0 is a single needle that can be shot down; other modes are a volley.
    if (m_needleMode == 0) {
        CAttachActor* needle = Needle(0);
        if (needle->HasAttacker()) {
            needle->SetAnimation(ANIM_NEEDLE_FALL, ONCE, true);
            // A needle that was hit is pulled down and against her facing; with its mask cleared
            // it is no longer aimed at.
            needle->SetA(-FacingSign() * GRANNY_TUNING.needleXFallAcc, GRANNY_TUNING.needleYFallAcc);
            needle->m_autoAimMask = 0;
        }
        for (int i = 0; i < players; ++i) {
            if (!IsCollisionWithHero(needle, level->GetMainPlayer(i)))
                continue;
            Hide(needle);
            m_needleMode = -1;
            // No damage is dealt here; the flag makes SetWormToEscape send the needle's damage
            // along when it frees the hero.
            m_bNeedleHit = true;
            break;
        }
        if (IsNeedleGone(needle)) {
            needle->m_visible = false;
            m_needleMode = -1;
        }
        needle->Update();
        return;
    }
    const int volley = m_bSixNeedles ? NEEDLE_COUNT : 4;
    bool hit = false;
    for (int n = 0; n < volley && !hit; ++n) {
        CAttachActor* needle = Needle(n);
        if (!needle->m_visible)
            continue;
        for (int i = 0; i < players; ++i) {
            CActor* hero = level->GetMainPlayer(i);
            if (!IsCollisionWithHero(needle, hero))
                continue;
            hero->AddAttacker(this, DamageFor(hero, ACTOR_ATTACK_GRANNY_NEEDLE), ACTOR_ATTACK_GRANNY_NEEDLE);
            // The first hit ends the whole volley, so it hurts one hero once.
            hit = true;
            break;
        }
    }
    // The last needle stands for the volley: when it is out of range, all are hidden. While it is
    // itself hidden, range does not end the volley.
    const CAttachActor* last = Needle(volley - 1);
    if (hit || (last->m_visible && IsNeedleGone(last))) {
        for (int n = 0; n < volley; ++n)
            Needle(n)->m_visible = false;
        m_needleMode = -1;
    }
    for (int n = 0; n < volley; ++n)
        Needle(n)->Update();
}

void CGranny::SetUpdateGlass(bool on)
{
    m_bUpdateGlass = on;
    m_glassCounter = 0;
    if (m_glass) {
        m_glass->m_visible = on;
        m_glass->m_autoAimMask = on ? -1 : 0;
    }
}

void CGranny::UpdateGlass()
{
    if (!m_bUpdateGlass || !m_glass)
        return;
    // Fixes the glass's X for the flight; later frames only set Y, measured from where she is
    // then.
    if (m_glassCounter == 0) {
        m_glass->SetPosition(m_pos.X + FacingSign() * 16.0f, m_pos.Y + 100.0f, m_glass->m_pos.Z);
        m_glass->SetAnimation(ANIM_GLASS, LOOP_FOREVER, true);
        m_glass->SetFace2(IsFace2Right());
    } else if (m_glassCounter < GLASS_FRAMES) {
        // An arc up to 200 px above her and back.
        const int b = m_glassCounter - 50;
        // At counter 1, b is -49 and the first term is 7203 / 25 = 288.12, so the glass is 88.12
        // px below her position; at 50 the term is 0, 200 px above; at 99 it is back at 88.12
        // below.
        const float y = static_cast<float>(3 * b * b) / 25.0f + (m_pos.Y + 100.0f) - 300.0f;
        m_glass->SetPosition(m_glass->m_pos.X, y, m_glass->m_pos.Z);
    } else {
        SetUpdateGlass(false);
        return;
    }
    ++m_glassCounter;
}

bool CGranny::SetSilkInVisible(int n)
{
    // Needs repeated calls: each works on the first visible piece, and the result turns true once
    // piece n is hidden. An index outside the pool has nothing to hide and gives true at once.
    const int total = TotalSilk();
    if (n < 0 || n >= total)
        return true;
    for (int i = n + 1; i < total; ++i)
        Hide(Silk(i));
    for (int i = 0; i <= n; ++i) {
        CAttachActor* piece = Silk(i);
        if (!piece->m_visible)
            continue;
        const int anim = piece->m_curAnim;
        // A piece already vanishing matches neither test, so its animation isn't restarted on the
        // next call.
        if (anim == ANIM_SILK_STRAIGHT || anim == ANIM_SILK_REST) {
            piece->SetAnimation(ANIM_SILK_VANISH, ONCE, true);
        } else if (anim == ANIM_SILK_UP || anim == ANIM_SILK_ARCH) {
            piece->SetAnimation(ANIM_SILK_ARCH_VANISH, ONCE, true);
        }
        piece->SetFace2(IsFace2Right());
        piece->m_autoAimMask = 0;
        if ((piece->m_curAnim == ANIM_SILK_VANISH || piece->m_curAnim == ANIM_SILK_ARCH_VANISH) && piece->HasEnded())
            piece->m_visible = false;
        // The next piece has to wait for a later call, so they vanish one after another from index
        // 0.
        break;
    }
    return !Silk(n)->m_visible;
}

bool CGranny::TryToEscape()
{
    if (!m_boundActor)
        return false;
    // Presses add up over calls: with a limit of 5 the fifth makes the result true, and a limit of
    // 0 needs none.
    if (CWormBase::WasKeyPressed(ESCAPE_KEY))
        ++m_escapeKeyCount;
    return m_escapeKeyCount >= GRANNY_TUNING.bundleEscapeKeyNum;
}

void CGranny::SetWormToEscape()
{
    if (!m_boundActor)
        return;
    CActor* hero = m_boundActor;
    // Cleared before the message goes out, so anything the hero sends back finds him already free.
    m_boundActor = nullptr;
    SendTo(hero, this, SUB_FREE, m_bNeedleHit ? DamageFor(hero, ACTOR_ATTACK_GRANNY_NEEDLE) : 0);
}
