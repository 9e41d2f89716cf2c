/*
 * Runs a boss that fights with reusable notes and waves. Activate sets the stage's HP, enters the
 * first state and looks up the fan; after that Update takes the hits, flashes the cat and moves
 * its pieces. ShootNote picks an inactive piece, has the level activate it and gives it its state,
 * and CheckInActivate lets it go for reuse. m_phase selects the HP limits of the stage, and
 * m_stateTime is the clock that the shots share.
 */
#include "ai/elect/musiccat/CMusicCat.h"

#include "ai/elect/fan/CElectFan.h"
#include "ai/elect/musiccat/CMusicCatInitState.h"
#include "ai/elect/musiccat/CMusicFallInitNoteState.h"
#include "ai/elect/musiccat/CMusicFallNoteState.h"
#include "ai/elect/musiccat/CMusicFloatInitNoteState.h"
#include "ai/elect/musiccat/CMusicFullWaveState.h"
#include "ai/elect/musiccat/CMusicWaveNoteState.h"
#include "ai/elect/musiccat/NoteMotion.h"
#include "ai/framework/AnimationLoops.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/ClassTuning.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/TQMessageTag.h"
#include "common/runtime/Root.h"
#include "utility/Math.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

float MUSICCAT_SHOOT_NOTE_INTERVAL_TIME = 2000.0f;
float MUSICCAT_SHOOT_RAY_WAVE_INTERVAL_TIME = 1000.0f;
int MUSICCAT_SHOOT_RAY_WAVE_TIMES = 12;
int MUSICCAT_FALL_POS_NUM = 12;
int MUSICCAT_NORMAL_SHOOT_NUM = 4;
float MUSICCAT_NORMAL_SHOOT_V_RATE = 1.0f;
int MUSICCAT_QUICK_SHOOT_NUM = 6;
float MUSICCAT_QUICK_SHOOT_V_RATE = 2.0f;
float MUSICCAT_FAN_WAIT_TIME = 2000.0f;
float MUSICCAT_FAN_WORK_TIME = 1000.0f;
float MUSICCAT_QUICK_STATE_HP = 0.7f;
float MUSICCAT_CRAZY_STATE_HP = 0.2f;
float MUSICCAT_TRIGGER_WAVE_HP = 20.0f;

int WholeNumber(float value)
{
    // Written as a negated test so that NaN lands here too and becomes 0, while values at or below
    // the lower bound become INT_MIN.
    if (!(value > static_cast<float>(INT_MIN)))
        return value < 0.0f ? INT_MIN : 0;
    // INT_MAX rounds up to 2147483648 as a float, so the test must include equality: casting that
    // value to int is undefined.
    if (value >= static_cast<float>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(value);
}

namespace {

const char* const CAT_TUNING_TABLE = "musiccat_params";
const char* const CAT_MAX_HP_KEY = "MUSIC_CAT";
const float PI = 3.14159265f;

// Cut to a whole number; beyond what an int holds, its bound.
int ReadCount(const char* key)
{
    return WholeNumber(getConfigValue<float>(key, CAT_TUNING_TABLE));
}

void ReadCatTuning()
{
    MUSICCAT_SHOOT_NOTE_INTERVAL_TIME = getConfigValue<float>("SHOOT_NOTE_INTERVAL_TIME", CAT_TUNING_TABLE);
    MUSICCAT_SHOOT_RAY_WAVE_INTERVAL_TIME = getConfigValue<float>("SHOOT_RAY_WAVE_INTERVAL_TIME", CAT_TUNING_TABLE);
    MUSICCAT_SHOOT_RAY_WAVE_TIMES = ReadCount("SHOOT_RAY_WAVE_TIMES");
    MUSICCAT_FALL_POS_NUM = ReadCount("FALL_POS_NUM");
    MUSICCAT_NORMAL_SHOOT_NUM = ReadCount("NORMAL_SHOOT_NUM");
    MUSICCAT_NORMAL_SHOOT_V_RATE = getConfigValue<float>("NORMAL_SHOOT_V_RATE", CAT_TUNING_TABLE);
    MUSICCAT_QUICK_SHOOT_NUM = ReadCount("QUICK_SHOOT_NUM");
    MUSICCAT_QUICK_SHOOT_V_RATE = getConfigValue<float>("QUICK_SHOOT_V_RATE", CAT_TUNING_TABLE);
    MUSICCAT_FAN_WAIT_TIME = getConfigValue<float>("FAN_WAIT_TIME", CAT_TUNING_TABLE);
    MUSICCAT_FAN_WORK_TIME = getConfigValue<float>("FAN_WORK_TIME", CAT_TUNING_TABLE);
    MUSICCAT_QUICK_STATE_HP = getConfigValue<float>("QUICK_STATE_HP", CAT_TUNING_TABLE);
    MUSICCAT_CRAZY_STATE_HP = getConfigValue<float>("CRAZY_STATE_HP", CAT_TUNING_TABLE);
    MUSICCAT_TRIGGER_WAVE_HP = getConfigValue<float>("TRIGGER_WAVE_HP", CAT_TUNING_TABLE);
}

// The pointer is taken by reference and cleared in every case, so a second call finds nothing to
// return. Without a pool the piece is only forgotten, not touched.
void GiveBack(CAttachActorManager* pool, CAttachActor*& piece)
{
    if (piece && pool) {
        if (piece->m_bActive)
            piece->InActivate();
        pool->ReleaseAttachActor(piece);
    }
    piece = nullptr;
}

void DrawIfActive(CAttachActor* piece)
{
    if (piece && piece->m_bActive)
        piece->Draw();
}

} // namespace

CMusicCat::CMusicCat()
    : m_stateTime(0.0f), m_waveTimer(0.0f), m_noteCount(0), m_maxNotes(0), m_waveHP(0), m_noteSpeedRate(1.0f),
      m_fallNoteCount(1), m_rayWaveCount(0), m_fanId(0), m_savedAnim(ANIM_INIT), m_fan(nullptr), m_fanTimer(0.0f),
      m_phase(0), m_smoke(nullptr)
{
    // Release, Reset and DrawSmoke test each spark against null, so none may hold a stray value.
    for (CAttachActor*& spark : m_sparks)
        spark = nullptr;
    m_type = TQ_MESSAGE_TAG_MUSIC_CAT;
    m_classId = CLASS_ID;
    CMusicCat::Init();
}

CMusicCat::~CMusicCat()
{
    CMusicCat::Release();
}

CMusicCat* CMusicCat::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CMusicCat>(machine, TQ_MESSAGE_TAG_MUSIC_CAT, __FILE__, __LINE__, __PRETTY_FUNCTION__);
}

bool CMusicCat::Init()
{
    RefreshLua();
    return true;
}

bool CMusicCat::Init(const short*)
{
    return false;
}

void CMusicCat::RefreshLua()
{
    static bool loaded = false;
    RefreshHPAndClassTuning(*this, CAT_MAX_HP_KEY, loaded, ReadCatTuning);
    // The loss that triggers a side wave is counted from here, so it starts at zero.
    m_waveHP = m_hp;
}

// Also run by the destructor. Lists are emptied and pointers cleared, so calling it twice returns
// no piece twice.
bool CMusicCat::Release()
{
    // The pool may have gone first at exit; it deleted the pieces then.
    CAttachActorManager* pool = CAttachActorManager::Instance();
    for (unsigned i = 0; i < m_notes.size(); ++i)
        GiveBack(pool, m_notes[i]);
    for (unsigned i = 0; i < m_waves.size(); ++i)
        GiveBack(pool, m_waves[i]);
    m_notes.clear();
    m_waves.clear();
    GiveBack(pool, m_smoke);
    for (CAttachActor*& spark : m_sparks)
        GiveBack(pool, spark);
    m_noteCount = 0;
    return true;
}

void CMusicCat::Reset()
{
    CActor::Reset();
    m_waveHP = m_maxHP;
    // The smoke and sparks are only switched off here; they stay with the cat until Release.
    if (m_smoke)
        m_smoke->InActivate();
    for (CAttachActor* spark : m_sparks)
        if (spark)
            spark->InActivate();
}

// With 1000 maximum HP and the default limits 0.7 and 0.2, stage 0 spans 300 HP and stage 1 spans
// 500. Later stages count the whole 1000. The flash and the side wave are both measured against
// this span.
int CMusicCat::GetRealMaxHP()
{
    const float max = static_cast<float>(m_maxHP);
    switch (m_phase) {
    case 0:
        return WholeNumber(max * (1.0f - MUSICCAT_QUICK_STATE_HP));
    case 1:
        return WholeNumber(max * (MUSICCAT_QUICK_STATE_HP - MUSICCAT_CRAZY_STATE_HP));
    default:
        return m_maxHP;
    }
}

void CMusicCat::SetBossHP()
{
    // Stage 1 starts where stage 0 ends, at 700 of 1000 HP with the default limit. Other stages
    // keep the HP they have.
    if (m_phase == 1)
        SetHP(WholeNumber(static_cast<float>(m_maxHP) * MUSICCAT_QUICK_STATE_HP));
    m_waveHP = m_hp;
}

// With 1000 maximum HP and the default limits, stage 0 ends at 700, stage 1 at 200 and stage 2 at
// 0. A cat in any other stage never counts as dead.
bool CMusicCat::IsDead()
{
    const float max = static_cast<float>(m_maxHP);
    switch (m_phase) {
    case 0:
        return static_cast<float>(m_hp) <= max * MUSICCAT_QUICK_STATE_HP;
    case 1:
        return static_cast<float>(m_hp) <= max * MUSICCAT_CRAZY_STATE_HP;
    case 2:
        return m_hp <= 0;
    default:
        return false;
    }
}

// Distances run between the centres of the two collision boxes. An attacker 300 px aside and 50 px
// up stands at about 9 degrees and 304 px, so it counts; at 300 and 200 px the angle is about 34
// degrees and the hit is dropped.
bool CMusicCat::HasAttacker()
{
    CActor* attacker = m_attacker.attacker;
    if (!attacker)
        return false;
    const vuz::core::vector2df from = BoxCentre(attacker->GetActorColBoxInWorld());
    const vuz::core::vector2df to = BoxCentre(GetActorColBoxInWorld());
    const double dx = from.X - to.X;
    const double dy = from.Y - to.Y;
    const double distance = std::sqrt(dx * dx + dy * dy);
    // An attacker exactly above or below would make the cosine 0 and the division below fail, so
    // it goes straight to the near test.
    if (dx != 0.0) {
        const double c = std::fabs(dx) / distance;
        // The arctangent of sine over cosine gives the angle from the horizontal, from 0 to 90
        // degrees whichever side the attacker is on.
        const double degrees = std::atan(std::sqrt(1.0 - c * c) / c) * 180.0 / PI;
        if (degrees < FLAT_HIT_ANGLE && dx * dx + dy * dy < static_cast<double>(FLAT_HIT_RANGE * FLAT_HIT_RANGE))
            return true;
    }
    return distance < NEAR_HIT_RANGE;
}

// m_phase and m_fanId must be set before this call, because SetBossHP reads the first and LinkFan
// the second.
void CMusicCat::Activate()
{
    CActor::Activate();
    SetBossHP();
    ChangeState(CMusicCatInitState::GetSingletonPtr());
    m_stateTime = 0.0f;
    LinkFan();
}

void CMusicCat::LinkFan()
{
    IActorLevel* level = IActorLevel::Current();
    // An id of -1 stands for a cat without a fan; m_fan then keeps its value, and UpdateElectFan
    // does nothing while that is null.
    if (m_fanId == -1 || !level)
        return;
    vuz::core::array<CActor*>& actors = level->GetActorList();
    for (unsigned i = 0; i < actors.size(); ++i) {
        CActor* actor = actors[i];
        if (actor && actor->m_classId == CElectFan::CLASS_ID && actor->m_id == m_fanId)
            if (CElectFan* fan = dynamic_cast<CElectFan*>(actor))
                m_fan = fan;
    }
}

// A tenth of the stage's span crossed flashes the cat; while it flashes no
// weapon aims at it. A flash that runs keeps the animation to return to.
void CMusicCat::FlashOnTenthCrossed(int hpBefore, int realMax)
{
    // A span below 10 HP has no tenths to cross.
    const int tenth = realMax / 10;
    if (tenth <= 0)
        return;
    // With a span of 300 a tenth is 30 HP: falling from 1000 to 985 takes the quotient from 33 to
    // 32, so the cat flashes. In stage 0 the second test stops this at 700 HP, where the stage
    // ends.
    if (m_hp / tenth >= hpBefore / tenth || static_cast<long long>(m_maxHP) - realMax >= m_hp)
        return;
    if (m_curAnim != ANIM_HIT)
        m_savedAnim = m_curAnim;
    SetAnimation(ANIM_HIT, ONCE, true);
    m_autoAimMask = 0;
}

void CMusicCat::Update()
{
    // Notes and waves are updated from here, so they stand still too while the cat is inactive.
    if (!m_bActive)
        return;
    if (HasAttacker()) {
        const int realMax = GetRealMaxHP();
        // Read before the damage is taken, as the flash compares the HP on both sides of the hit.
        const int hpBefore = m_hp;
        DecreaseHP(m_attacker.damage);
        FlashOnTenthCrossed(hpBefore, realMax);
        // With a span of 300 and the default 20 percent, a wave goes out once 60 HP are lost since
        // the last mark. Small hits add up, because the mark moves only when a wave is due.
        if (static_cast<float>(m_waveHP - m_hp) >= static_cast<float>(realMax) * MUSICCAT_TRIGGER_WAVE_HP / 100.0f &&
            !IsDead()) {
            ShootNote(NOTE_SIDE_WAVE, 1);
            m_waveHP = m_hp;
            // Restarts the shared clock, so the next timed shot waits its full time after the
            // wave.
            m_stateTime = 0.0f;
        }
    }
    if (m_curAnim == ANIM_HIT && HasEnded()) {
        SetAnimation(m_savedAnim, LOOP_FOREVER, true);
        // IsFlashing reads this mask; left at 0, it would hold back the state changes for good.
        m_autoAimMask = -1;
    }
    for (unsigned i = 0; i < m_notes.size(); ++i)
        if (m_notes[i] && m_notes[i]->m_bActive)
            m_notes[i]->Update();
    for (unsigned i = 0; i < m_waves.size(); ++i)
        if (m_waves[i] && m_waves[i]->m_bActive)
            m_waves[i]->Update();
    CActor::Update();
}

// The piece is not marked as taken. Until the caller activates it, another call can hand out the
// same one.
CAttachActor* CMusicCat::GetMusicNote(MUSIC_NOTE_TYPE type)
{
    if (type == NOTE_FLOAT || type == NOTE_BOUNCE) {
        // Falling notes must pass this limit as well, though they are never added to m_noteCount.
        if (m_noteCount >= m_maxNotes)
            return nullptr;
        for (unsigned i = 0; i < m_notes.size(); ++i) {
            CAttachActor* note = m_notes[i];
            if (!note || note->m_bActive)
                continue;
            // A reused note still carries the marks of its last flight, so they are set back
            // before it goes out again.
            note->m_bRemoved = false;
            note->m_bCollide = true;
            note->m_autoAimMask = -1;
            note->m_bOnGround = false;
            note->m_owner = this;
            return note;
        }
        return nullptr;
    }
    for (unsigned i = 0; i < m_waves.size(); ++i) {
        CAttachActor* wave = m_waves[i];
        if (!wave || wave->m_bActive)
            continue;
        wave->m_bRemoved = false;
        wave->m_owner = this;
        return wave;
    }
    return nullptr;
}

bool CMusicCat::HasFreeWave() const
{
    for (unsigned i = 0; i < m_waves.size(); ++i)
        if (m_waves[i] && !m_waves[i]->m_bActive)
            return true;
    return false;
}

// Relies on ShootNote having found a level, since the pointer is not tested here.
bool CMusicCat::DropFallingNotes(int n)
{
    IActorLevel* level = IActorLevel::Current();
    // Slot 0 is the camera's left edge: the notes fall on 1 ... FALL_POS_NUM - 1,
    // each drawn from those still free, so no more than that many.
    const int slots = MUSICCAT_FALL_POS_NUM > 1 ? MUSICCAT_FALL_POS_NUM - 1 : 0;
    std::vector<int> taken;
    const vuz::core::rectf camera = level->GetCameraRect();
    const float width = camera.LowerRightCorner.X - camera.UpperLeftCorner.X;
    for (int i = 0; i < n && i < slots; ++i) {
        // The pick-th free slot: past every taken one at or below it.
        int slot = Math::Rand(slots - i - 1) + 1;
        // With slots 2 and 5 taken, a draw of 4 moves to 5 and then to 6, which is the fourth free
        // slot.
        for (int t : taken)
            if (t <= slot)
                ++slot;
        // The list must stay ascending for the single pass above. Held as 5, 2, the same draw of 4
        // would end on the taken 5.
        taken.insert(std::upper_bound(taken.begin(), taken.end(), slot), slot);
        CAttachActor* note = GetMusicNote(NOTE_FLOAT);
        if (!note || !level->ActivateActor(note, false))
            return false;
        // On a camera 1200 px wide with 12 positions, slot 3 lies 300 px from the left edge.
        note->SetPosition(camera.UpperLeftCorner.X + static_cast<float>(slot) * width /
                                                         static_cast<float>(MUSICCAT_FALL_POS_NUM),
                          camera.UpperLeftCorner.Y, 0.0f);
        note->ChangeState(CMusicFallNoteState::GetSingletonPtr());
    }
    return true;
}

bool CMusicCat::ShootNote(MUSIC_NOTE_TYPE type, int n)
{
    IActorLevel* level = IActorLevel::Current();
    if (!level)
        return false;
    if (type == NOTE_RING_WAVE) {
        // A ring that cannot go fails before any note falls: the retry in
        // the next frame would drop them again.
        if (m_rayWaveCount == 0 && !HasFreeWave())
            return false;
        if (!DropFallingNotes(n))
            return false;
        // Only the first shot of a series sends a ring; the later ones are done once their notes
        // have dropped.
        if (m_rayWaveCount != 0)
            return true;
    }
    CAttachActor* piece = GetMusicNote(type);
    if (!piece || !level->ActivateActor(piece, false))
        return false;
    switch (type) {
    case NOTE_FLOAT:
        piece->ChangeState(CMusicFloatInitNoteState::GetSingletonPtr());
        break;
    case NOTE_BOUNCE:
        piece->ChangeState(CMusicFallInitNoteState::GetSingletonPtr());
        break;
    case NOTE_SIDE_WAVE:
        piece->ChangeState(CMusicWaveNoteState::GetSingletonPtr());
        break;
    case NOTE_RING_WAVE:
        piece->ChangeState(CMusicFullWaveState::GetSingletonPtr());
        break;
    }
    // Counted only after the activation succeeded; CheckInActivate takes the note off again.
    if (type == NOTE_FLOAT || type == NOTE_BOUNCE)
        ++m_noteCount;
    return true;
}

void CMusicCat::ShootNoteInTurn(MUSIC_NOTE_TYPE type)
{
    if (m_stateTime < MUSICCAT_SHOOT_NOTE_INTERVAL_TIME)
        UpdateStateTime();
    if (m_stateTime >= MUSICCAT_SHOOT_NOTE_INTERVAL_TIME && ShootNote(type, 1))
        m_stateTime = 0.0f;
}

void CMusicCat::UpdateStateTime()
{
    m_stateTime += static_cast<float>(FrameIntervalTime());
}

void CMusicCat::UpdateElectFan()
{
    if (!m_fan)
        return;
    // One timer serves both phases and is zeroed at each switch. By default the fan runs 1000 ms
    // and rests 2000 ms.
    m_fanTimer += static_cast<float>(FrameIntervalTime());
    if (m_fan->m_bRunning) {
        if (m_fanTimer >= MUSICCAT_FAN_WORK_TIME) {
            m_fan->StopFan();
            m_fanTimer = 0.0f;
        }
    } else if (m_fanTimer >= MUSICCAT_FAN_WAIT_TIME) {
        m_fan->RunFan();
        m_fanTimer = 0.0f;
    }
}

bool CMusicCat::CheckInActivate(float cx, float cy)
{
    IActorLevel* level = IActorLevel::Current();
    for (unsigned i = 0; i < m_notes.size(); ++i) {
        CAttachActor* note = m_notes[i];
        if (!note || !note->m_bActive || !note->CheckInActivate(cx, cy))
            continue;
        // Read before the note is deactivated, because the state decides about the count: only the
        // two states that ShootNote counts are subtracted, and a falling note leaves the number
        // alone.
        CState* state = note->GetCurrentState();
        if (level)
            level->InActivateActor(note);
        if (state == CMusicFloatInitNoteState::GetSingletonPtr() || state == CMusicFallInitNoteState::GetSingletonPtr())
            --m_noteCount;
    }
    for (unsigned i = 0; i < m_waves.size(); ++i) {
        CAttachActor* wave = m_waves[i];
        if (!wave || !wave->m_bActive)
            continue;
        // A wave also leaves by growing to its end scale, wherever it is.
        if ((wave->CheckInActivate(cx, cy) || wave->GetRenderFX()->GetScaleX() >= WAVE_END_SCALE) && level)
            level->InActivateActor(wave);
    }
    // The given point decides only about notes and waves; the cat itself goes only when marked as
    // removed.
    return m_bRemoved;
}

void CMusicCat::CreatePhysics(b2World* world)
{
    if (!world)
        return;
    const vuz::core::rect<int> box = GetActorColBox();
    const int l = box.UpperLeftCorner.X;
    const int t = box.UpperLeftCorner.Y;
    const int r = box.LowerRightCorner.X;
    const int b = box.LowerRightCorner.Y;
    // A quarter is cut from the left, right and top while the bottom stays. A box of 100 by 80 px
    // from the origin gives a shape from 25 to 75 across and 20 to 80 down.
    const int w = (r - l) / 4;
    const int h = (b - t) / 4;
    delete m_shapeDef;
    // Cleared at once, so the early return below does not hand a deleted shape to the base class.
    m_shapeDef = nullptr;
    // A box too small to cut leaves a body without a shape.
    if (r - w <= l + w || b <= t + h) {
        CActor::CreatePhysics(world);
        return;
    }
    b2PolygonDef* body = new b2PolygonDef();
    m_shapeDef = body;
    body->friction = 0.2f;
    body->restitution = 0.0f;
    body->density = 1.0f;
    // A sensor reports contacts but pushes nothing away.
    body->isSensor = true;
    body->filter.categoryBits = 16;
    body->filter.maskBits = 0xFFFF;
    body->filter.groupIndex = 0;
    body->vertexCount = 4;
    // Box2D wants the corners counter-clockwise by their coordinates, which this order gives
    // because top is less than bottom.
    body->vertices[0].Set(static_cast<float>(l + w), static_cast<float>(t + h));
    body->vertices[1].Set(static_cast<float>(r - w), static_cast<float>(t + h));
    body->vertices[2].Set(static_cast<float>(r - w), static_cast<float>(b));
    body->vertices[3].Set(static_cast<float>(l + w), static_cast<float>(b));
    CActor::CreatePhysics(world);
}

void CMusicCat::DestroyPhysics(b2World* world)
{
    CActor::DestroyPhysics(world);
}

void CMusicCat::DrawSmoke()
{
    DrawIfActive(m_smoke);
    for (CAttachActor* spark : m_sparks)
        DrawIfActive(spark);
}

// Later pieces cover earlier ones: the cat lies lowest, then smoke and sparks, then notes, with
// waves on top.
void CMusicCat::Draw()
{
    CActor::Draw();
    DrawSmoke();
    for (unsigned i = 0; i < m_notes.size(); ++i)
        DrawIfActive(m_notes[i]);
    for (unsigned i = 0; i < m_waves.size(); ++i)
        DrawIfActive(m_waves[i]);
}
