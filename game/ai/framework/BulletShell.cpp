#include "ai/framework/BulletShell.h"

BulletShell::BulletShell() : m_shells(), m_angles() {}

BulletShell::~BulletShell()
{
    Release();
}

bool BulletShell::Init()
{
    // The slots are filled from the attach-actor pool once it holds actors.
    return true;
}

void BulletShell::Reset()
{
    for (int i = 0; i < SHELL_COUNT; ++i)
        m_angles[i] = 0.0f;
}

void BulletShell::Update(float) {}

void BulletShell::Draw() {}

bool BulletShell::Release()
{
    for (int i = 0; i < SHELL_COUNT; ++i)
        m_shells[i] = nullptr;
    return true;
}
