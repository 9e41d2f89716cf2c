#include "app/CApplication.h"

#include "common/GameGlobals.h"
#include "common/Root.h"
#include "common/SafeDelete.h"
#include "common/UniqueTimer.h"
#include "device/VuzDevice.h"
#include "io/IFileSystem.h"

CApplication::CApplication() : m_timer(new UniqueTimer()) {}

CApplication::~CApplication() { SAFE_DELETE(m_timer); }

bool CApplication::StartUp()
{
    vuz::VuzDevice* device = Root::GetSingleton()->m_device;
    vuz::io::IFileSystem* fileSystem = device->getFileSystem();
    if (!fileSystem)
        return false;
    // Content is found beside the executable, wherever the program was started.
    fileSystem->changeWorkingDirectoryTo(appPath);
    return true;
}

void CApplication::Update(int interval)
{
    if (gSingleStepEnabled) {
        if (!gStepForward)
            return;
        gStepForward = false;
    } else {
        gStepForward = false;
    }

    m_timer->Tick(interval);

    if (IsResourceError()) {
        Root::GetSingleton()->m_device->closeDevice();
        return;
    }
}

void CApplication::Render()
{
    if (IsResourceError())
        return;
}

void CApplication::ShutDown() {}
