/*
 * Sets a colony up and answers the questions its states ask. Building one reads the tuning,
 * requests the bug sprite and pool space, and enters the first state. The bugs stay in the shared
 * pool, found by their owner, so the colony keeps no list of them, only its idle countdown.
 */
#include "ai/elect/bugcolony/CBugColony.h"

#include "ai/elect/bugcolony/CBugColonyStateInit.h"
#include "ai/framework/CAttachActorEx.h"
#include "ai/framework/CAttachActorExManager.h"
#include "ai/framework/ClassTuning.h"
#include "ai/framework/IActorLevel.h"
#include "common/runtime/Root.h"

int BUG_AMOUNT = 0;
int BUG_LENGTH = 0;
int BUG_IDLETIME = 0;

namespace {

const char* const COLONY_TUNING_TABLE = "bugColony_params";

void ReadColonyTuning()
{
    BUG_AMOUNT = getConfigValue<int>("BUG_AMOUNT", COLONY_TUNING_TABLE);
    BUG_LENGTH = getConfigValue<int>("BUG_LENGTH", COLONY_TUNING_TABLE);
    BUG_IDLETIME = getConfigValue<int>("BUG_IDLETIME", COLONY_TUNING_TABLE);
}

} // namespace

CBugColony::CBugColony() : m_idleTime(0)
{
    // Set before Init, since CastPointer asks for a machine with this tag and Init enters the
    // first state.
    m_type = TQ_MESSAGE_TAG_BUG_COLONY;
    CBugColony::Init();
}

CBugColony::~CBugColony()
{
    CBugColony::Release();
}

CBugColony* CBugColony::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CBugColony>(machine, TQ_MESSAGE_TAG_BUG_COLONY, __FILE__, __LINE__,
                                           __PRETTY_FUNCTION__);
}

bool CBugColony::Init()
{
    RefreshLua();
    CAttachActorExManager* pool = CAttachActorExManager::GetSingleton();
    pool->RequestLoadRes(BUG_SPRITE);
    // Kept: every colony grows the shared pool again.
    pool->RequestHugePool();
    ChangeState(CBugColonyStateInit::GetSingletonPtr());
    return true;
}

void CBugColony::RefreshLua()
{
    // One flag for the whole class, so the tuning is shared by all colonies. Without L nothing is
    // tried and the flag stays as it is, leaving the read to a later call.
    static bool loaded = false;
    if (L)
        ReadClassTuning(loaded, ReadColonyTuning);
}

bool CBugColony::Release()
{
    // The pool may have gone first at exit, and its objects with it.
    if (CAttachActorExManager* pool = CAttachActorExManager::Instance())
        pool->ReleaseAttachActors(this, CAttachActorExManager::ALL);
    return true;
}

void CBugColony::UpdateIdleTime()
{
    // May run below zero, which IsIdleEnd allows for: 10 ms left less a 16 ms frame gives -6, and
    // the idle time is over.
    m_idleTime -= static_cast<int>(FrameIntervalTime());
}

bool CBugColony::IsAllBugOutOfScreen()
{
    const IActorLevel* level = IActorLevel::Current();
    const vuz::core::array<CAttachActorEx*> bugs = CAttachActorExManager::GetSingleton()->GetAttachActor(this);
    // With no level there is no camera to be inside, so the bugs count as gone.
    if (!level)
        return true;
    const vuz::core::rectf camera = level->GetCameraRect();
    // Inside as the camera counts it: strictly within its edges.
    for (vuz::u32 i = 0; i < bugs.size(); ++i) {
        const float x = bugs[i]->m_pos.X;
        const float y = bugs[i]->m_pos.Y;
        // Only a bug's position is tested, not its sprite's size. With a camera from x 0 to 800, a
        // bug at x 0 is out and one at x 1 is in, given a y within the edges.
        if (camera.UpperLeftCorner.X < x && x < camera.LowerRightCorner.X && camera.UpperLeftCorner.Y < y &&
            y < camera.LowerRightCorner.Y)
            return false;
    }
    return true;
}
