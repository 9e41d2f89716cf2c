/*
 * Supplies the behaviour hero kinds share unless they override it: lives, dragging, rebirth and
 * key queries. Construction runs the base Init, which refreshes the weapon values. Key queries go
 * through GetKeyboard and tolerate a missing keyboard, while the Root singleton itself must
 * already exist.
 */
#include "ai/hero/CWormBase.h"

#include "ai/framework/IActorLevel.h"
#include "ai/hero/states/CWormState.h"
#include "common/input/Keyboard.h"
#include "common/runtime/Root.h"

CWormBase::CWormBase() : m_playerIndex(0), m_bLocalPlayer(false), m_lives(START_LIVES), m_weaponInfo(), m_statPlayer(0)
{
    // The qualified call runs this class's Init; a derived override cannot run yet during
    // construction.
    CWormBase::Init();
}

CWormBase::~CWormBase() {}

bool CWormBase::IsAutoAimingTarget(int)
{
    return false;
}

int CWormBase::GetDamageFrom(int attackKind)
{
    return CWeaponInfo::GetDamage(attackKind, this);
}

bool CWormBase::CheckActivate(float, float)
{
    return false;
}

bool CWormBase::CheckInActivate(float, float)
{
    // The camera position is ignored; only a removed hero is deactivated.
    return m_bRemoved;
}

bool CWormBase::Init()
{
    CWeaponInfo::RefreshLua();
    return true;
}

bool CWormBase::Release()
{
    return true;
}

void CWormBase::Rebirth()
{
    Reset();
}

MAINPLAYER_REBIRTH_POINT* CWormBase::CreateRebirthPointData(MAINPLAYER_REBIRTH_POINT* point, bool force)
{
    if (!force || !point || !m_bActive)
        return nullptr;
    point->time = FrameCurrentTime();
    point->x = m_pos.X;
    // y grows downwards, so a hero at 200 is stored at 199.
    point->y = m_pos.Y - REBIRTH_LIFT;
    return point;
}

bool CWormBase::Drag(float x, float y)
{
    if (!m_bActive || !m_currentState)
        return false;
    CWormState* state = dynamic_cast<CWormState*>(m_currentState);
    // A state that returns true has dealt with the drag itself; Drag reports true either way.
    if (!state || !state->DragCallBack(this, x, y))
        SetPosition(x, y, 0.0f);
    return true;
}

bool CWormBase::IsDieAnimNeeded()
{
    return false;
}

void CWormBase::AddLife(int n)
{
    // One 1-up is counted per call, whatever n is.
    if (IActorLevel* level = IActorLevel::Current())
        level->Count1UP(1, m_playerIndex);
    // The sum is widened so that it cannot overflow before it is clamped: 9 lives and n = -10 give
    // 0.
    const long long lives = static_cast<long long>(m_lives) + n;
    m_lives = lives < 0 ? 0 : (lives > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(lives));
}

Keyboard* CWormBase::GetKeyboard()
{
    return Root::GetSingleton()->GetKeyBoard();
}

void CWormBase::SetLocalPlayer(bool local)
{
    m_bLocalPlayer = local;
    if (Keyboard* keyboard = GetKeyboard())
        keyboard->SetLocalPlayer(local);
}

bool CWormBase::IsKeyHeld(int keys)
{
    Keyboard* keyboard = GetKeyboard();
    return keyboard && keyboard->IsKeyDown(keys);
}

bool CWormBase::IsKeyUp(int keys)
{
    Keyboard* keyboard = GetKeyboard();
    // Without a keyboard keys read as up, matching IsKeyHeld's false.
    return !keyboard || keyboard->IsKeyUp(keys);
}

bool CWormBase::WasKeyPressed(int keys)
{
    Keyboard* keyboard = GetKeyboard();
    return keyboard && keyboard->WasKeyPressed(keys);
}

bool CWormBase::WasKeyReleased(int keys)
{
    Keyboard* keyboard = GetKeyboard();
    return keyboard && keyboard->WasKeyReleased(keys);
}

bool CWormBase::IsAnyKeyDown()
{
    Keyboard* keyboard = GetKeyboard();
    return keyboard && keyboard->IsAnyKeyDown();
}
