#pragma once

// The engine file system that the game's loaders and savers go through.

#include "common/runtime/Root.h"
#include "device/VuzDevice.h"
#include "io/IFileSystem.h"

// Null until Root holds a device.
inline vuz::io::IFileSystem* GetGameFileSystem()
{
    vuz::VuzDevice* device = Root::GetSingleton()->m_device;
    return device ? device->getFileSystem() : nullptr;
}
