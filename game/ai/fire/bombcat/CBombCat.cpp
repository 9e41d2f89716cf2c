/*
 * Runs a cat that throws a bomb, hides when its animation ends and returns after a pause, while
 * sinkers rain from the top of the view. The bomb and the sinkers come from the shared
 * attach-actor pool and go back to it in Release. Throw puts the bomb in play; once SetBombed has
 * run, Update drops the sinkers one at a time in sweeps across the camera until their number is
 * reached or the cat reappears. The cat updates and draws these children itself.
 */
#include "ai/fire/bombcat/CBombCat.h"

#include "ai/fire/bombcat/CBombInitState.h"
#include "ai/fire/bombcat/CSinkerInitState.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/Physics.h"
#include "ai/framework/TQMessageTag.h"
#include "common/draw2d/ASprite.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"
#include "core/os.h"
#include "core/vuzMath.h"

#include <cmath>

// These are static, so one reading of the script changes them for all bomb cats at once.
int CBombCat::FALL_SINKER_NUMBER = 10;
int CBombCat::SINKER_INTERVAL_TIME = 200;
float CBombCat::SINKER_OFFSET = 100.0f;
int CBombCat::CAT_THROW_INTERVAL_TIME = 15000;
float CBombCat::BOMB_INIT_OFFSET_X = 80.0f;
float CBombCat::BOMB_INIT_OFFSET_Y = -50.0f;
float CBombCat::BOMB_INIT_VELOCITY_X = 100.0f;
float CBombCat::BOMB_INIT_VELOCITY_Y = -1000.0f;

namespace {

const char* const BOMB_CAT_TUNING_TABLE = "bomb_cat_params";
// A child lands without bouncing.
const float CHILD_BOUNCE = 0.0f;

// Every value is read as a float; the counts and times are truncated.
int ReadBombCatInt(const char* key)
{
    // The fraction is cut off, not rounded: 10.9 in the script gives 10.
    return vuz::core::truncateSaturated<int>(getConfigValue<float>(key, BOMB_CAT_TUNING_TABLE));
}

void ReadBombCatTuning()
{
    CBombCat::FALL_SINKER_NUMBER = ReadBombCatInt("FALL_SINKER_NUMBER");
    CBombCat::SINKER_INTERVAL_TIME = ReadBombCatInt("SINKER_INTERVAL_TIME");
    CBombCat::SINKER_OFFSET = getConfigValue<float>("SINKER_OFFSET", BOMB_CAT_TUNING_TABLE);
    CBombCat::CAT_THROW_INTERVAL_TIME = ReadBombCatInt("CAT_THROW_INTERVAL_TIME");
    CBombCat::BOMB_INIT_OFFSET_X = getConfigValue<float>("BOMB_INIT_OFFSET_X", BOMB_CAT_TUNING_TABLE);
    CBombCat::BOMB_INIT_OFFSET_Y = getConfigValue<float>("BOMB_INIT_OFFSET_Y", BOMB_CAT_TUNING_TABLE);
    CBombCat::BOMB_INIT_VELOCITY_X = getConfigValue<float>("BOMB_INIT_VELOCITY_X", BOMB_CAT_TUNING_TABLE);
    CBombCat::BOMB_INIT_VELOCITY_Y = getConfigValue<float>("BOMB_INIT_VELOCITY_Y", BOMB_CAT_TUNING_TABLE);
}

} // namespace

CBombCat::CBombCat()
    : m_nThrowTimer(0), m_bBombed(false), m_nSinkerTimer(0), m_nSweepStart(0), m_nSinkersDropped(0),
      m_nSweepDir(-1), m_pBomb(nullptr)
{
    m_classId = CLASS_ID;
    CBombCat::Init();
}

CBombCat::~CBombCat()
{
    CBombCat::Release();
}

CBombCat* CBombCat::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CBombCat>(machine, TQ_MESSAGE_TAG_ANY_ENEMY, __FILE__, __LINE__, __func__);
}

bool CBombCat::Init()
{
    m_playing = true;
    m_autoAimMask = 0;
    // Init can run again on the same cat; the test keeps the bomb it has instead of taking a
    // second one from the pool.
    if (!m_pBomb) {
        m_pBomb = CAttachActorManager::GetSingleton()->CreateAttachActor();
        m_pBomb->m_owner = this;
        m_pBomb->m_autoAimMask = 0;
        m_pBomb->m_collideType = CAttachActor::COLLIDE_BOUNCE_UP_BONK;
        m_pBomb->m_bounce = CHILD_BOUNCE;
        m_pBomb->InitActorColBox();
    }
    m_type = TQ_MESSAGE_TAG_ANY_ENEMY;
    RefreshLua();
    return true;
}

void CBombCat::RefreshLua()
{
    // Without the scripts the compiled-in values stay until they run.
    if (!L)
        return;
    // The flag belongs to the class, not to one cat, as the values it guards do.
    static bool loaded = false;
    ReadClassTuning(loaded, ReadBombCatTuning);
}

bool CBombCat::InitChild(CAttachActor* child, const short* record)
{
    if (!child->Init(record))
        return false;
    child->InitActorColBox();
    child->m_bounce = CHILD_BOUNCE;
    child->m_collideType = CAttachActor::COLLIDE_BOUNCE_UP_BONK;
    return true;
}

bool CBombCat::Init(const short* record)
{
    // The base result is kept for the end, so the children are still set up when the base load
    // fails.
    const bool loaded = CActor::Init(record);
    if (!m_pBomb || !m_pBomb->Init(record))
        return false;
    // Loaded once: a second load must not take a second set from the pool.
    CAttachActorManager* pool = CAttachActorManager::GetSingleton();
    // With 10 wanted and 4 already held, i runs from 4 to 9 and six are added.
    for (int i = static_cast<int>(m_sinkers.size()); i < FALL_SINKER_NUMBER; ++i) {
        CAttachActor* sinker = pool->CreateAttachActor();
        sinker->m_owner = this;
        // Stored before it is set up, so a sinker whose record fails to load still goes back to
        // the pool in Release.
        m_sinkers.push_back(sinker);
        if (!InitChild(sinker, record))
            return false;
    }
    // Without its throw the cat would never duck away nor bomb, and a bomb
    // or a sinker without its animation would never end it.
    if (loaded && (GetNumAnimations() <= ANIM_BOMB || m_pSprite->GetNumberOfAFrames(ANIM_CAT) <= THROW_AFRAME)) {
        vuz::os::Printer::log("Bomb cat refused: its sprite lacks the throw, the sinker or the bomb.", vuz::ELL_ERROR);
        return false;
    }
    return loaded;
}

bool CBombCat::Release()
{
    CAttachActorManager* pool = CAttachActorManager::Instance();
    TakeOutOfPlay(m_pBomb);
    // The pool may have gone first at exit; it deleted the actors then.
    if (pool)
        pool->ReleaseAttachActor(m_pBomb);
    m_pBomb = nullptr;
    for (unsigned i = 0; i < m_sinkers.size(); ++i) {
        TakeOutOfPlay(m_sinkers[i]);
        if (pool)
            pool->ReleaseAttachActor(m_sinkers[i]);
    }
    m_sinkers.clear();
    return true;
}

void CBombCat::PutInPlay(CAttachActor* child)
{
    // Children are used again from throw to throw and sweep to sweep; one still in play must not
    // be added to the physics twice.
    if (child->m_bActive)
        return;
    child->Activate();
    if (Physics* physics = Physics::Instance())
        physics->AddActor(child);
}

void CBombCat::TakeOutOfPlay(CAttachActor* child)
{
    if (!child || !child->m_bActive || !CAttachActorManager::Instance())
        return;
    // The reverse order of PutInPlay: out of the physics first, then inactive.
    if (Physics* physics = Physics::Instance())
        physics->RemoveActor(child);
    child->InActivate();
}

int CBombCat::SinkersPerSweep() const
{
    // Counts the sinkers really held, not FALL_SINKER_NUMBER, which the script may change after
    // this cat has loaded.
    return static_cast<int>(m_sinkers.size());
}

int CBombCat::DropsPerBombardment() const
{
    return SWEEPS * SinkersPerSweep();
}

void CBombCat::Activate()
{
    CActor::Activate();
    // A count of 0 also makes CheckInActivate refuse, so a woken cat with sinkers stays active
    // until it has dropped a full bombardment.
    m_nSinkersDropped = 0;
    SetAnimation(ANIM_CAT, 1, true);
}

void CBombCat::InActivate()
{
    m_bBombed = false;
    CActor::InActivate();
}

bool CBombCat::CheckActivate(float cx, float cy)
{
    if (!CActor::CheckActivate(cx, cy))
        return false;
    CActor* hero = CAttachActor::GetHero();
    if (!hero)
        return false;
    const float dx = hero->m_pos.X - m_spawnPos.X;
    const float dy = hero->m_pos.Y - m_spawnPos.Y;
    // Measured from the spawn point, not from where the cat is now; a hero at exactly
    // WAKE_DISTANCE still wakes it.
    return std::sqrt(dx * dx + dy * dy) <= WAKE_DISTANCE;
}

bool CBombCat::CheckInActivate(float cx, float cy)
{
    return CActor::CheckInActivate(cx, cy) && m_nSinkersDropped >= DropsPerBombardment();
}

void CBombCat::Draw()
{
    if (m_pBomb)
        m_pBomb->Draw();
    for (unsigned i = 0; i < m_sinkers.size(); ++i)
        m_sinkers[i]->Draw();
    CActor::Draw();
}

unsigned int CBombCat::SweepEdge(float x)
{
    return vuz::core::truncateSaturated<unsigned int>(x);
}

void CBombCat::SetBombed()
{
    m_bBombed = true;
    // The timer starts full, so the first sinker falls on the next update that adds time: 200 + 16
    // is above 200.
    m_nSinkerTimer = SINKER_INTERVAL_TIME;
    m_nSinkersDropped = 0;
    const IActorLevel* level = IActorLevel::Current();
    m_nSweepStart = level ? SweepEdge(level->GetCameraRect().LowerRightCorner.X) : 0;
    m_nSweepDir = -1;
}

void CBombCat::Throw()
{
    // An ended animation holds its last step: a throw on that step would be
    // repeated for as long as the cat stays away.
    if (!m_pBomb || m_curAnim != ANIM_CAT || m_curAFrame != THROW_AFRAME || HasEnded())
        return;
    PutInPlay(m_pBomb);
    m_pBomb->ChangeState(CBombInitState::GetSingletonPtr());
}

void CBombCat::Appear()
{
    m_visible = true;
    SetAnimation(ANIM_CAT, 1, true);
    // Coming back ends a bombardment that is still running, because Update drops sinkers and
    // shakes the camera only while this is set.
    m_bBombed = false;
}

void CBombCat::DropSinker()
{
    // Must be above 0 for the remainders and the division below; Update tests this before it
    // calls.
    const int n = SinkersPerSweep();
    const int i = m_nSinkersDropped % n;
    CAttachActor* sinker = m_sinkers[static_cast<unsigned>(i)];
    PutInPlay(sinker);
    const IActorLevel* level = IActorLevel::Current();
    const vuz::core::rectf camera = level ? level->GetCameraRect() : vuz::core::rectf(0.0f, 0.0f, 0.0f, 0.0f);
    // From a start of 800 with direction -1 and an offset of 100, index 3 is dropped at x = 500.
    const float x = static_cast<float>(m_nSweepStart) + static_cast<float>(m_nSweepDir * i) * SINKER_OFFSET;
    sinker->SetPosition(std::trunc(x), std::trunc(camera.UpperLeftCorner.Y), 0.0f);
    sinker->ChangeState(CSinkerInitState::GetSingletonPtr());
    ++m_nSinkersDropped;
    // With 10 sinkers, the tenth drop gives 10 / 10 = 1, which is odd, so the next sweep runs from
    // the left edge to the right; after the twentieth the quotient is 2 and it runs from the right
    // edge again.
    if (m_nSinkersDropped % n == 0) {
        // The sweeps go back and forth, each from the edge of the moment.
        if ((m_nSinkersDropped / n) % 2 == 1) {
            m_nSweepStart = SweepEdge(camera.UpperLeftCorner.X);
            m_nSweepDir = 1;
        } else {
            m_nSweepStart = SweepEdge(camera.LowerRightCorner.X);
            m_nSweepDir = -1;
        }
    }
    // Back to 0, not to the full interval as in SetBombed, so the next drop has to wait.
    m_nSinkerTimer = 0;
}

void CBombCat::ShakeForLandedSinkers()
{
    IActorLevel* level = IActorLevel::Current();
    if (!level)
        return;
    // Asked on each frame of a bombardment, so the shake is requested again for as long as a
    // sinker is on the ground.
    for (unsigned i = 0; i < m_sinkers.size(); ++i)
        if (m_sinkers[i]->m_bOnGround)
            level->ShakeCamera(IActorLevel::SHORT_SHAKE);
}

void CBombCat::Update()
{
    // Comes first, so it judges the animation step before this update hides the cat or brings it
    // back.
    Throw();
    const int dt = static_cast<int>(FrameIntervalTime());
    bool appeared = false;
    if (m_visible) {
        if (HasEnded()) {
            m_visible = false;
            // The pause is counted from the end of the throw animation; this frame's time is not
            // added to it.
            m_nThrowTimer = 0;
        }
    } else {
        m_nThrowTimer += dt;
        // Reaching the interval exactly is enough here, while the sinker timer below has to exceed
        // its own.
        if (m_nThrowTimer >= CAT_THROW_INTERVAL_TIME) {
            Appear();
            appeared = true;
        }
    }
    // A cat without sinkers calls down nothing.
    if (!appeared && m_bBombed && SinkersPerSweep() > 0) {
        if (m_nSinkersDropped < DropsPerBombardment()) {
            m_nSinkerTimer += dt;
            // One frame drops one sinker at most, even if it lasted several intervals, since
            // DropSinker clears the timer.
            if (m_nSinkerTimer > SINKER_INTERVAL_TIME)
                DropSinker();
        }
        ShakeForLandedSinkers();
    }
    // Outside the bombardment test, so sinkers already falling go on moving after the cat has
    // returned and cleared m_bBombed.
    for (unsigned i = 0; i < m_sinkers.size(); ++i)
        m_sinkers[i]->Update();
    if (m_pBomb)
        m_pBomb->Update();
    CActor::Update();
}
