#include "ai/framework/Physics.h"

#include "common/files/GameFileSystem.h"

Physics::Physics() : m_bCreated(false) {}

Physics::~Physics() {}

bool Physics::Create(const char* mapFile)
{
    Destroy();
    vuz::io::IFileSystem* files = GetGameFileSystem();
    m_bCreated = files && mapFile && files->existFile(mapFile);
    return m_bCreated;
}

void Physics::Destroy()
{
    m_bCreated = false;
}
