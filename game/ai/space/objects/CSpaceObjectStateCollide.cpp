/*
 * Throws the pieces of a broken object outward and waits until they are gone. Enter hides the
 * object and launches each piece from its position, Update moves them, and the check returns to
 * Init once no piece is visible. Pieces, speeds and accelerations live in the object in three
 * arrays with matching indices. The state is a shared singleton and keeps no data per object.
 */
#include "ai/space/objects/CSpaceObjectStateCollide.h"

#include "ai/space/objects/CSpaceObject.h"
#include "ai/space/objects/CSpaceObjectStateInit.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "core/vuzMath.h"
#include "utility/Math.h"

#include <cmath>

namespace {
// px/s outward, px/s^2 downward.
const float PIECE_SPEED = 800.0f;
const float PIECE_FALL = 100.0f;
} // namespace

bool CSpaceObjectStateCollide::Init()
{
    m_checkFuncs.push_back(CheckChange2Init);
    return true;
}

bool CSpaceObjectStateCollide::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CSpaceObjectStateCollide::Enter(CStateMachine* machine)
{
    CSpaceObject* object = CSpaceObject::CastPointer(machine);
    object->m_visible = false;
    for (vuz::u32 i = 0; i < object->m_pieces.size(); ++i) {
        const float angle = static_cast<float>(Math::Rand(360) - 180) * vuz::core::DEGTORAD;
        // Y grows downward: an angle of 90 degrees gives (0, 800), straight down.
        object->m_pieceVelocities[i] =
            vuz::core::vector2df(PIECE_SPEED * std::cos(angle), PIECE_SPEED * std::sin(angle));
        object->m_pieceAccelerations[i] = vuz::core::vector2df(0.0f, PIECE_FALL);
        AnimObject2D* piece = object->m_pieces[i];
        piece->SetAnimation(CSpaceObject::ANIM_FRAGMENT, -1, true);
        piece->m_pos = vuz::core::vector3df(object->m_pos.X, object->m_pos.Y, 0.0f);
        piece->m_visible = true;
    }
}

void CSpaceObjectStateCollide::Update(CStateMachine* machine)
{
    CSpaceObject* object = CSpaceObject::CastPointer(machine);
    // The frame interval is in milliseconds, the speeds are per second.
    const float dt = static_cast<float>(FrameIntervalTime()) / 1000.0f;
    // Integer thirds of the design space about the view's centre.
    const float right = static_cast<float>(SCREEN_WIDTH / 3);
    const float bottom = static_cast<float>(SCREEN_HEIGHT / 3);
    for (vuz::u32 i = 0; i < object->m_pieces.size(); ++i) {
        AnimObject2D* piece = object->m_pieces[i];
        const vuz::core::vector2df v = object->m_pieceVelocities[i];
        const vuz::core::vector2df next = v + object->m_pieceAccelerations[i] * dt;
        object->m_pieceVelocities[i] = next;
        // Moves by the mean of old and new speed, which is exact for constant acceleration. From
        // rest with dt 0.1, the speed becomes 10 and the piece falls 0.5 px.
        const float y = piece->m_pos.Y + dt * (v.Y + next.Y) / 2.0f;
        const float x = piece->m_pos.X + dt * (v.X + next.X) / 2.0f;
        // A piece that reaches an edge is hidden and keeps its last position inside. Nothing in
        // this state shows it again, so the exit check can rely on the flag.
        if (y >= bottom || x >= right || y <= -bottom || x <= -right)
            piece->m_visible = false;
        else
            piece->m_pos = vuz::core::vector3df(x, y, 0.0f);
        piece->Update(static_cast<float>(FrameIntervalTime()));
    }
}

CState* CSpaceObjectStateCollide::CheckChange2Init(CStateMachine* machine)
{
    return CSpaceObject::CastPointer(machine)->AnyPieceVisible() ? nullptr : CSpaceObjectStateInit::GetSingletonPtr();
}
