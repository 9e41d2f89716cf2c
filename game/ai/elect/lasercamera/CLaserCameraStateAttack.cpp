/*
 * Fires a camera's laser and sweeps it until a hero gets out of range. The state itself holds no
 * data: what changes from frame to frame, such as the angle, the idle clock and the beam's end, is
 * kept on the CLaserCamera. Update turns the beam and throws its end out to FAR_END;
 * CheckCollision then takes the beam's contacts one by one, where CutBeam pulls the end in and
 * BurnHero leaves it alone. Exit puts back the angle, the beam's end, the light and the sound.
 */
#include "ai/elect/lasercamera/CLaserCameraStateAttack.h"

#include "ai/elect/lasercamera/CLaserCamera.h"
#include "ai/elect/lasercamera/CLaserCameraStateIdle.h"
#include "ai/framework/AnimationLoops.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/framework/ShapeProperties.h"
#include "ai/hero/CWeaponInfo.h"
#include "common/runtime/Root.h"

#include <cmath>

namespace {

// A hit whose normal is shorter than this found no surface.
const float MIN_NORMAL_LENGTH_SQ = 0.1f;
// A beam whose downward part is below this is level: no pull-back above a
// roller, which would throw the end without bound along the beam.
const float LEVEL_BEAM = 1e-6f;

float DistanceSq(const b2Vec2& a, float x, float y)
{
    return (x - a.x) * (x - a.x) + (y - a.y) * (y - a.y);
}

} // namespace

bool CLaserCameraStateAttack::Init()
{
    m_checkFuncs = {IsIdle};
    return true;
}

bool CLaserCameraStateAttack::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CLaserCameraStateAttack::Enter(CStateMachine* machine)
{
    CLaserCamera* camera = CLaserCamera::CastPointer(machine);
    // Played once, since Update waits for its end before it lights the beam.
    camera->SetAnimation(CLaserCamera::ANIM_WIND_UP, ONCE, true);
    camera->playSound(BUZZ_SOUND, true, false, false, -1);
}

void CLaserCameraStateAttack::Exit(CStateMachine* machine)
{
    CLaserCamera* camera = CLaserCamera::CastPointer(machine);
    camera->ResetCurAngle();
    camera->ResetLaserCamera();
    camera->m_laserEnd = vuz::core::vector2df(CLaserCamera::FAR_END, CLaserCamera::FAR_END);
    camera->SetLaserEnable(false);
    camera->StopFireEffect();
    camera->stopSound(BUZZ_SOUND);
}

// With two heroes, one out of range is enough: kept as the camera was made.
CState* CLaserCameraStateAttack::IsIdle(CStateMachine* machine)
{
    const CLaserCamera* camera = CLaserCamera::CastPointer(machine);
    const IActorLevel* level = IActorLevel::Current();
    // Without a level there are no heroes to lose, so the attack goes on.
    const int count = level ? level->GetMainPlayerCount() : 0;
    for (int i = 0; i < count; ++i) {
        CActor* hero = level->GetMainPlayer(i);
        if (hero && !camera->SeesHero(hero))
            return CLaserCameraStateIdle::GetSingletonPtr();
    }
    return nullptr;
}

void CLaserCameraStateAttack::Update(CStateMachine* machine)
{
    CLaserCamera* camera = CLaserCamera::CastPointer(machine);
    if (camera->m_curAnim == CLaserCamera::ANIM_WIND_UP) {
        if (!camera->HasEnded())
            return;
        camera->SetAnimation(CLaserCamera::ANIM_FIRE, LOOP_FOREVER, true);
        camera->SetLaserEnable(true);
        camera->StartFireEffect();
    }
    // While the idle clock runs the angle stands still. An intermittent beam, put out by Sweep at
    // the end, is lit again as the clock runs out, and the sweep goes on in the next frame.
    if (camera->m_fCurIdleTime > 0.0f) {
        camera->m_fCurIdleTime -= static_cast<float>(FrameIntervalTime());
        if (camera->m_fCurIdleTime <= 0.0f && camera->m_bIntermit)
            camera->SetLaserEnable(true);
    } else {
        Sweep(*camera);
    }
    // CutBeam takes only hits nearer than the present end, so the end must start each frame far
    // out, or the beam would stay short after an obstacle has gone. The fire effect is likewise
    // hidden until a contact shows it again.
    camera->m_laserEnd = vuz::core::vector2df(CLaserCamera::FAR_END, CLaserCamera::FAR_END);
    camera->AdjustLaser();
    camera->HideFireEffect();
}

// At a sweep end the idle clock restarts, so the camera waits there; a
// one-way sweep has already jumped back to its start.
void CLaserCameraStateAttack::Sweep(CLaserCamera& camera)
{
    bool end = false;
    if (camera.m_bIncrease) {
        end = camera.IncreaseAngle();
        if (end && camera.m_nScanOrientation != 0)
            camera.ResetLaserCamera();
    } else {
        end = camera.DecreaseAngle();
        if (end && camera.m_nScanOrientation != 1)
            camera.ResetLaserCamera();
    }
    if (end && camera.m_bIntermit)
        camera.SetLaserEnable(false);
}

bool CLaserCameraStateAttack::CheckCollision(CStateMachine* machine, b2Shape* other, const b2ContactPoint*)
{
    CLaserCamera* camera = CLaserCamera::CastPointer(machine);
    if (!other)
        return false;
    const ShapeProperties* properties = static_cast<const ShapeProperties*>(other->GetUserData());
    CActor* owner = properties ? properties->m_owner : nullptr;
    if (!owner)
        return CutBeam(*camera, other, false);
    if (owner->GetType() == TQ_MESSAGE_TAG_WORM)
        return BurnHero(*camera, *owner, other);
    if (owner->GetType() == TQ_MESSAGE_TAG_ROLLER)
        return CutBeam(*camera, other, true);
    return false;
}

bool CLaserCameraStateAttack::BurnHero(CLaserCamera& camera, CActor& hero, b2Shape* shape)
{
    const b2Vec2 from = camera.BeamStart();
    const b2Vec2 to = camera.BeamEnd();
    float lambda = 0.0f;
    b2Vec2 normal;
    if (!shape->TestSegment(&lambda, &normal, from, to, 1.0f))
        return false;
    const float hitX = from.x + lambda * (to.x - from.x);
    const float hitY = from.y + lambda * (to.y - from.y);
    // m_laserEnd will not do here: Update has just thrown it far out, and the contact with a wall
    // in front of the hero may come only after this one.
    const bool reached =
        DistanceSq(from, hitX, hitY) <= DistanceSq(from, camera.m_lastLaserEnd.X, camera.m_lastLaserEnd.Y);
    // A hero in a dark beam takes no damage, though the contact still counts as handled.
    if (reached && camera.m_pLaser && camera.m_pLaser->m_visible) {
        IMainPlayer* player = dynamic_cast<IMainPlayer*>(&hero);
        const int damage = player ? player->GetDamageFrom(ACTOR_ATTACK_GENERAL) : 0;
        hero.AddAttacker(&camera, damage, ACTOR_ATTACK_GENERAL);
    }
    return true;
}

// A roller stops the beam ROLLER_LIFT px above where the centre line meets
// it; a level beam (no vertical part) has no "above" and stops on it.
bool CLaserCameraStateAttack::CutBeam(CLaserCamera& camera, b2Shape* shape, bool roller)
{
    const b2Vec2 from = camera.BeamStart();
    const b2Vec2 to = camera.BeamEnd();
    float lambda = 0.0f;
    // Zero to begin with, because the result of the test is not looked at: a miss that writes no
    // normal then fails the length check.
    b2Vec2 normal(0.0f, 0.0f);
    shape->TestSegment(&lambda, &normal, from, to, 1.0f);
    if (normal.x * normal.x + normal.y * normal.y <= MIN_NORMAL_LENGTH_SQ)
        return false;
    const float hitX = from.x + lambda * (to.x - from.x);
    const float hitY = from.y + lambda * (to.y - from.y);
    vuz::core::vector2df end(hitX, hitY);
    if (roller) {
        const float dx = hitX - from.x;
        const float dy = hitY - from.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        if (length > 0.0f && std::fabs(dy / length) > LEVEL_BEAM) {
            const float nx = dx / length;
            const float ny = dy / length;
            // Going back this far along the beam changes the height by exactly ROLLER_LIFT. With a
            // direction of (0.6, 0.8) and a lift of 8 it is 10, which moves the end 6 back and 8
            // up.
            const float back = CLaserCamera::ROLLER_LIFT / ny;
            end = vuz::core::vector2df(hitX - back * nx, hitY - back * ny);
        }
    }
    // The hit itself is compared, not the lifted end, and only a nearer one replaces the end set
    // by an earlier contact.
    if (DistanceSq(from, hitX, hitY) < DistanceSq(from, camera.m_laserEnd.X, camera.m_laserEnd.Y)) {
        camera.m_laserEnd = end;
        camera.AdjustLaser();
    }
    camera.ShowFireEffect();
    return true;
}
