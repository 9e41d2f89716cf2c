/*
 * Turns a camera and its beam between two angles and draws the beam with sparks at its end. The
 * record fills the sweep fields, ResetLaserCamera derives speed and clocks from them, and the two
 * step methods move m_fCurAngle, which ApplyAngle passes to the sprites and the body. The beam's
 * visible end is kept apart in m_laserEnd, which AdjustLaser and the sparks follow. Contacts are
 * handed to the current state.
 */
#include "ai/elect/lasercamera/CLaserCamera.h"

#include "ai/elect/SpriteTurn.h"
#include "ai/elect/lasercamera/CLaserCameraStateInit.h"
#include "ai/framework/AnimationLoops.h"
#include "ai/framework/CActorState.h"
#include "common/draw2d/ASprite.h"
#include "common/runtime/Root.h"
#include "core/vuzMath.h"
#include "utility/Math.h"

#include <cmath>

namespace {

// Half the beam strip's width, px.
const float BEAM_HALF_WIDTH = 1.0f;
// Below this many degrees per ms a sweep ends by the scan clock instead.
const float SLOW_SCAN_SPEED = 0.01f;

float FrameMs()
{
    return static_cast<float>(FrameIntervalTime());
}

} // namespace

// The sweep fields must be zero before Init runs, because it already computes the speed and the
// angle from them.
CLaserCamera::CLaserCamera()
    : m_bIncrease(true), m_bIntermit(false), m_nScanOrientation(0), m_fIdleTime(0.0f), m_fMaxAngle(0.0f),
      m_fMinAngle(0.0f), m_fScanTime(0.0f), m_nLeftRange(0), m_nRightRange(0), m_fScanTimeLeft(0.0f),
      m_fStartAngle(0.0f), m_fCurIdleTime(0.0f), m_fCurAngle(0.0f), m_fScanSpeed(0.0f), m_laserEnd(0.0f, 0.0f),
      m_lastLaserEnd(0.0f, 0.0f)
{
    m_type = TQ_MESSAGE_TAG_LASER_CAMERA;
    m_classId = CLASS_ID;
    CLaserCamera::Init();
}

CLaserCamera::~CLaserCamera()
{
    CLaserCamera::Release();
}

CLaserCamera* CLaserCamera::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CLaserCamera>(machine, TQ_MESSAGE_TAG_LASER_CAMERA, __FILE__, __LINE__,
                                             __PRETTY_FUNCTION__);
}

// The record has not been read yet: the init state sets the real sweep.
bool CLaserCamera::Init()
{
    RefreshLua();
    ResetLaserCamera();
    m_fCurAngle = m_fMinAngle;
    m_bIncrease = m_nScanOrientation != 1;
    m_autoAimMask = 0;
    // Only empty sprites are made here; LoadLaserSprites fills them once a record is read and
    // relies on their being there.
    m_pLaser.reset(new AnimObject2D());
    m_fireEffects.clear();
    for (int i = 0; i < SPARK_COUNT; ++i)
        m_fireEffects.emplace_back(new AnimObject2D());
    m_laserEnd = vuz::core::vector2df(FAR_END, FAR_END);
    return true;
}

bool CLaserCamera::Init(const short* record)
{
    if (!CActor::Init(record))
        return false;
    m_fIdleTime = m_params[RECORD_IDLE_TIME];
    m_fMaxAngle = m_params[RECORD_MAX_ANGEL];
    m_fMinAngle = m_params[RECORD_MIN_ANGEL];
    m_fScanTime = m_params[RECORD_SCAN_TIME];
    m_nLeftRange = m_params[RECORD_LEFT_RANGE];
    m_nRightRange = m_params[RECORD_RIGHT_RANGE];
    m_bIntermit = m_params[RECORD_IS_INTERMIT] > 0;
    m_nScanOrientation = m_params[RECORD_SCAN_ORIENTATION];
    // A downward-only sweep starts at the top angle, the others at the bottom.
    m_fStartAngle = m_nScanOrientation == 1 ? m_fMaxAngle : m_fMinAngle;
    if (!LoadLaserSprites())
        return false;
    m_pLaser->m_pos = vuz::core::vector3df(m_pos.X, m_pos.Y, 0.0f);
    // This is still the angle from before the record was read; the start angle takes effect with
    // ResetCurAngle.
    TurnSpriteAboutItself(*this, m_fCurAngle * vuz::core::DEGTORAD);
    TurnSpriteAboutItself(*m_pLaser, m_fCurAngle * vuz::core::DEGTORAD);
    return true;
}

bool CLaserCamera::LoadLaserSprites()
{
    // ANIM_SPARK_FIRE is the highest animation used, and the sparks load the same sheet, so one
    // count covers them too.
    if (!m_pLaser->TryLoad(LASER_SPRITE, true) || m_pLaser->GetNumAnimations() <= ANIM_SPARK_FIRE)
        return false;
    m_pLaser->SetAnimation(ANIM_BEAM, LOOP_FOREVER, true);
    for (auto& spark : m_fireEffects) {
        if (!spark->TryLoad(LASER_SPRITE, true))
            return false;
        spark->SetAnimation(ANIM_SPARK, LOOP_FOREVER, true);
    }
    return true;
}

bool CLaserCamera::LoadRes()
{
    return CActor::LoadRes() && GetNumAnimations() > ANIM_FIRE;
}

bool CLaserCamera::Release()
{
    m_pLaser.reset();
    m_fireEffects.clear();
    return true;
}

void CLaserCamera::Activate()
{
    CActor::Activate();
    ChangeState(CLaserCameraStateInit::GetSingletonPtr());
}

void CLaserCamera::InitActorColBox()
{
    // A polygon definition already there is reused; any other kind is replaced, as the cast below
    // needs a polygon.
    if (!m_shapeDef || m_shapeDef->type != b2compat::e_polygonShape) {
        delete m_shapeDef;
        m_shapeDef = new b2PolygonDef();
    }
    b2PolygonDef* beam = static_cast<b2PolygonDef*>(m_shapeDef);
    beam->vertexCount = 4;
    // Box2D wants the corners of a convex polygon in this winding order. The strip begins at the
    // body's origin, so turning the body swings it about the camera.
    beam->vertices[0].Set(-BEAM_HALF_WIDTH, 0.0f);
    beam->vertices[1].Set(BEAM_HALF_WIDTH, 0.0f);
    beam->vertices[2].Set(BEAM_HALF_WIDTH, BEAM_LENGTH);
    beam->vertices[3].Set(-BEAM_HALF_WIDTH, BEAM_LENGTH);
    // A sensor reports contacts without pushing anything.
    beam->isSensor = true;
    beam->density = 1.0f;
    beam->friction = 0.2f;
    beam->restitution = 0.0f;
    beam->filter.categoryBits = 1;
    beam->filter.maskBits = 0xFFFF;
    beam->filter.groupIndex = 0;
    beam->userData = this;
}

void CLaserCamera::Update()
{
    const float ms = FrameMs();
    if (m_pLaser)
        m_pLaser->Update(ms);
    // Saved before the framework's update, so that the end of the previous frame can still be
    // compared with a new one.
    m_lastLaserEnd = m_laserEnd;
    for (auto& spark : m_fireEffects) {
        spark->m_pos = vuz::core::vector3df(m_laserEnd.X, m_laserEnd.Y, 0.0f);
        spark->Update(ms);
    }
    CActor::Update();
}

void CLaserCamera::Draw()
{
    if (m_pLaser)
        m_pLaser->Draw();
    for (auto& spark : m_fireEffects)
        spark->Draw();
    CActor::Draw();
}

void CLaserCamera::CheckCollision(b2Shape* other, const b2ContactPoint* point)
{
    // With no current state, or one that is not an actor state, the contact is dropped.
    if (CActorState* state = dynamic_cast<CActorState*>(GetCurrentState()))
        state->CheckCollision(this, other, point);
}

// A SCAN_TIME of 0 or below (unset) would divide by it: the sweep has no
// speed and ends by the scan clock.
void CLaserCamera::ResetLaserCamera()
{
    m_fCurIdleTime = m_fIdleTime;
    // Degrees per ms: from -45 to 45 in 3000 ms gives 0.03. Over 10000 ms it is 0.009, below
    // SLOW_SCAN_SPEED, so the scan clock can end that sweep too.
    m_fScanSpeed = m_fScanTime > 0.0f ? (m_fMaxAngle - m_fMinAngle) / m_fScanTime : 0.0f;
    m_fScanTimeLeft = m_fScanTime;
}

void CLaserCamera::ResetCurAngle()
{
    // The idle clock, the speed and the sweep direction are left alone.
    m_fCurAngle = m_fStartAngle;
    m_fScanTimeLeft = m_fScanTime;
    ApplyAngle();
}

bool CLaserCamera::IncreaseAngle()
{
    const float ms = FrameMs();
    float step = ms * m_fScanSpeed;
    m_fScanTimeLeft -= ms;
    // Tested before the step, so the angle never passes the maximum: at 44.8 with a step of 0.48
    // and a maximum of 45 it snaps to 45 and the direction flips. A downward-only camera ends here
    // at once, which jumps it back to the top for its next sweep. The scan clock is not refilled
    // here.
    const bool end = m_fCurAngle + step > m_fMaxAngle || m_nScanOrientation == 1 ||
                     (std::fabs(m_fScanSpeed) < SLOW_SCAN_SPEED && m_fScanTimeLeft < 0.0f);
    if (end) {
        m_fCurAngle = m_fMaxAngle;
        step = 0.0f;
        m_bIncrease = false;
    }
    m_fCurAngle += step;
    ApplyAngle();
    return end;
}

bool CLaserCamera::DecreaseAngle()
{
    const float ms = FrameMs();
    float step = ms * m_fScanSpeed;
    m_fScanTimeLeft -= ms;
    // The mirror case: an upward-only camera jumps straight to the minimum. Landing exactly on the
    // limit does not end a sweep; the following step does.
    const bool end = m_fCurAngle - step < m_fMinAngle || m_nScanOrientation == 0 ||
                     (std::fabs(m_fScanSpeed) < SLOW_SCAN_SPEED && m_fScanTimeLeft < 0.0f);
    if (end) {
        m_fCurAngle = m_fMinAngle;
        step = 0.0f;
        m_bIncrease = true;
    }
    m_fCurAngle -= step;
    ApplyAngle();
    return end;
}

void CLaserCamera::ApplyAngle()
{
    const float radians = m_fCurAngle * vuz::core::DEGTORAD;
    TurnSpriteAboutItself(*this, radians);
    if (m_pLaser)
        TurnSpriteAboutItself(*m_pLaser, radians);
    // The body angle has to follow the sprites, or the beam would touch heroes where it is not
    // drawn.
    m_angle = radians;
}

// A beam frame without height has no length to stretch.
void CLaserCamera::AdjustLaser()
{
    if (m_pLaser && m_pLaser->m_pSprite && m_pLaser->m_curAnim >= 0) {
        const vuz::core::rect<int> box = m_pLaser->m_pSprite->GetAnimFrameBoundingRect(
            m_pLaser->m_curAnim, m_pLaser->m_curAFrame, m_pLaser->m_drawFlags);
        const int height = box.LowerRightCorner.Y - box.UpperLeftCorner.Y;
        const float dx = m_laserEnd.X - m_pLaser->m_pos.X;
        const float dy = m_laserEnd.Y - m_pLaser->m_pos.Y;
        // Only the length is scaled. With a frame 100 px high and the end 300 across and 400 down,
        // the distance is 500 and the scale 5.
        if (height != 0)
            m_pLaser->GetRenderFX()->SetScale(1.0f, std::sqrt(dx * dx + dy * dy) / static_cast<float>(height));
    }
    for (auto& spark : m_fireEffects)
        spark->m_pos = vuz::core::vector3df(m_laserEnd.X, m_laserEnd.Y, 0.0f);
}

bool CLaserCamera::IsInBorder(int x) const
{
    const float at = static_cast<float>(x);
    // Both offsets are added, so a left range is normally negative: a camera at 1000 with -200 and
    // 300 covers 800 to 1300, both ends included.
    return m_pos.X + static_cast<float>(m_nLeftRange) <= at && at <= m_pos.X + static_cast<float>(m_nRightRange);
}

bool CLaserCamera::SeesHero(CActor* hero) const
{
    // No hero counts as not seen, and height plays no part. The position is cut to whole pixels,
    // so 1300.9 still passes a limit of 1300.
    return hero && IsInBorder(static_cast<int>(hero->m_pos.X));
}

void CLaserCamera::SetLaserEnable(bool on)
{
    // Switches the sprites only; the collision strip is not touched.
    if (m_pLaser) {
        m_pLaser->m_playing = on;
        m_pLaser->m_visible = on;
    }
    for (auto& spark : m_fireEffects) {
        spark->m_playing = on;
        spark->m_visible = on;
    }
}

void CLaserCamera::StartFireEffect()
{
    for (auto& spark : m_fireEffects) {
        spark->SetAnimation(ANIM_SPARK_FIRE, LOOP_FOREVER, true);
        spark->m_pos = vuz::core::vector3df(m_laserEnd.X, m_laserEnd.Y, 0.0f);
        spark->m_playing = true;
        spark->m_visible = true;
        // A random starting point for each spark keeps them from flickering in step.
        spark->SetAnimationTime(static_cast<float>(Math::Rand(static_cast<int>(spark->GetCurrentAnimationTotalTime()))));
    }
}

void CLaserCamera::StopFireEffect()
{
    for (auto& spark : m_fireEffects) {
        // Playback stops as well, unlike in HideFireEffect, which only hides the sparks;
        // StartFireEffect sets both flags again.
        spark->m_playing = false;
        spark->m_visible = false;
    }
}

void CLaserCamera::ShowFireEffect()
{
    if (!m_pLaser || !m_pLaser->m_visible)
        return;
    for (auto& spark : m_fireEffects)
        spark->m_visible = true;
}

void CLaserCamera::HideFireEffect()
{
    for (auto& spark : m_fireEffects)
        spark->m_visible = false;
}

b2Vec2 CLaserCamera::BeamStart() const
{
    return b2Vec2(m_pos.X, m_pos.Y);
}

b2Vec2 CLaserCamera::BeamEnd() const
{
    const float a = m_fCurAngle * vuz::core::DEGTORAD;
    // The strip's far end turned by the angle, with y growing downwards: 0 degrees gives (x, y +
    // 1000), 90 degrees (x - 1000, y). This is the full reach, whatever m_laserEnd holds.
    return b2Vec2(m_pos.X - BEAM_LENGTH * std::sin(a), m_pos.Y + BEAM_LENGTH * std::cos(a));
}
