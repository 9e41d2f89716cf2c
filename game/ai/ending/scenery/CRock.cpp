/*
 * Starts the rock in its waiting state on each activation and leaves the rest to its states. Its
 * progress is not stored in flags: the shaking, falling and in-water answers are read from the
 * current animation and whether that has ended.
 */
#include "ai/ending/scenery/CRock.h"

#include "ai/ending/scenery/CRockStateWait.h"
#include "ai/framework/IActorLevel.h"
#include "common/base/GameAssert.h"
#include "common/draw2d/Graphics.h"

namespace {

bool g_rockLoaded = false;

} // namespace

CRock::CRock()
{
    m_type = TQ_MESSAGE_TAG_ROCK;
    m_classId = CLASS_ID;
    CRock::Init();
}

CRock::~CRock()
{
    CRock::Release();
}

CRock* CRock::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CRock>(machine, TQ_MESSAGE_TAG_ROCK, __FILE__, __LINE__, __PRETTY_FUNCTION__);
}

void CRock::Draw()
{
    gRenderingLevelEndRock = true;
    CActor::Draw();
    gRenderingLevelEndRock = false;
}

void CRock::Activate()
{
    CActor::Activate();
    ChangeState(CRockStateWait::GetSingletonPtr());
}

void CRock::RefreshLua()
{
    g_rockLoaded = true;
}

bool CRock::Init()
{
    RefreshLua();
    return true;
}

bool CRock::Release()
{
    return true;
}

bool CRock::EndedAnimation(int anim) const
{
    // Both parts are needed, since HasEnded alone would also be true at the end of the earlier
    // fall animations.
    return m_curAnim == anim && HasEnded();
}

bool CRock::IsShaking() const
{
    return m_curAnim == ANIM_SHAKE;
}

bool CRock::IsFalling() const
{
    return EndedAnimation(ANIM_SHAKE);
}

bool CRock::IsInWater() const
{
    return EndedAnimation(ANIM_SPLASH);
}

bool CRock::HasCreditsEnded()
{
    const IActorLevel* level = IActorLevel::Current();
    // No level counts as credits still running, so the waiting state stays.
    return level && level->HasCreditsEnded();
}
