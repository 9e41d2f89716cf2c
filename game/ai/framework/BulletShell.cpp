#include "ai/framework/BulletShell.h"

#include "ai/framework/AttachActorStateInit.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/Physics.h"
#include "utility/Math.h"

#include <cmath>

namespace {

const char* const SHELL_SPRITE = "data/2d/lv_common/bonus.bsprite";
const int SHELL_ANIM = 7;
// Math::Rand(0, 100) above this throws a shell: about one shot in nine.
const int NO_SHELL_ROLL = 89;
// px/s backwards: the least, and the most added at random.
const int SHELL_MIN_SPEED = 200;
const int SHELL_EXTRA_SPEED = 400;
// px/s^2.
const float SHELL_GRAVITY = 2200.0f;
// rad per update, away from zero.
const float SHELL_SPIN = 0.5f;
// Retired this far below the view, px.
const float RETIRE_BELOW_VIEW = 200.0f;

void Hide(CAttachActor* shell)
{
    shell->m_visible = false;
    shell->m_playing = false;
}

} // namespace

BulletShell::BulletShell() : m_shells(), m_angles() {}

BulletShell::~BulletShell()
{
    Release();
}

bool BulletShell::Init()
{
    // Loaded again, the set gives back the shells it held.
    Release();
    CAttachActorManager* pool = CAttachActorManager::GetSingleton();
    for (int i = 0; i < SHELL_COUNT; ++i) {
        CAttachActor* shell = pool->CreateAttachActor();
        m_shells[i] = shell;
        // A missing or broken sprite fails the shells rather than the program.
        if (!shell->TryLoad(SHELL_SPRITE, true))
            return false;
        shell->Activate();
        shell->m_collideType = CAttachActor::COLLIDE_BOUNCE_ON;
        shell->SetAnimation(SHELL_ANIM, 1, true);
        Hide(shell);
        // Never a target of the hero's own aim.
        shell->m_autoAimMask = 0;
        shell->InitActorColBox();
        shell->ChangeState(AttachActorStateInit::GetSingletonPtr());
        // Without a world there is nothing to add it to.
        if (Physics* physics = Physics::Instance())
            physics->AddActor(shell);
        m_angles[i] = 0.0f;
    }
    return true;
}

void BulletShell::Reset()
{
    for (int i = 0; i < SHELL_COUNT; ++i) {
        if (m_shells[i])
            Hide(m_shells[i]);
        m_angles[i] = 0.0f;
    }
}

void BulletShell::Play(float x, float y, float z, vuz::core::vector2df dir)
{
    if (Math::Rand(0, 100, 0) <= NO_SHELL_ROLL)
        return;
    for (int i = 0; i < SHELL_COUNT; ++i) {
        CAttachActor* shell = m_shells[i];
        if (!shell || shell->m_visible)
            continue;
        shell->m_visible = true;
        shell->m_playing = true;
        shell->SetPosition(x, y, z);
        const float speed = static_cast<float>(SHELL_MIN_SPEED + Math::Rand(0, SHELL_EXTRA_SPEED, 0));
        shell->SetV(-dir.X * speed, 0.0f);
        shell->SetA(0.0f, SHELL_GRAVITY);
        m_angles[i] = -dir.X;
        return;
    }
}

void BulletShell::Update(float)
{
    const IActorLevel* level = IActorLevel::Current();
    const vuz::core::rectf view = level ? level->GetCameraRect() : vuz::core::rectf();
    for (int i = 0; i < SHELL_COUNT; ++i) {
        CAttachActor* shell = m_shells[i];
        if (!shell || !shell->m_visible)
            continue;
        shell->Update();
        m_angles[i] += m_angles[i] < 0.0f ? -SHELL_SPIN : SHELL_SPIN;
        if (level && shell->m_pos.Y > view.LowerRightCorner.Y + RETIRE_BELOW_VIEW)
            Retire(shell);
    }
}

// It stays in the set and in use, ready for the next shot.
void BulletShell::Retire(CAttachActor* shell)
{
    Hide(shell);
    shell->m_bCollide = true;
    shell->m_autoAimMask = 0;
    shell->m_bOnGround = false;
}

void BulletShell::Draw()
{
    for (int i = 0; i < SHELL_COUNT; ++i) {
        CAttachActor* shell = m_shells[i];
        if (!shell || !shell->m_visible)
            continue;
        // A turn about the screen normal, pivoting at the shell.
        const float half = m_angles[i] / 2.0f;
        RenderFX* fx = shell->GetRenderFX();
        fx->SetRotate(vuz::core::quaternion(0.0f, 0.0f, std::sin(half), std::cos(half)));
        fx->m_pivotX = shell->m_pos.X;
        fx->m_pivotY = shell->m_pos.Y;
        shell->Draw();
    }
}

bool BulletShell::Release()
{
    CAttachActorManager* pool = CAttachActorManager::Instance();
    for (int i = 0; i < SHELL_COUNT; ++i) {
        if (!m_shells[i])
            continue;
        if (Physics* physics = Physics::Instance())
            physics->RemoveActor(m_shells[i]);
        if (pool)
            pool->ReleaseAttachActor(m_shells[i]);
        m_shells[i] = nullptr;
    }
    return true;
}
