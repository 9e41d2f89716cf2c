#pragma once

// Game tests whose code reaches files through Root: a headless device with the
// null driver gives the engine file system, and a temporary folder holds the
// files the test writes.

#include "common/base/SafeDelete.h"
#include "common/runtime/Root.h"
#include "device/SVuzCreationParameters.h"
#include "device/VuzDevice.h"

#include "DrivenClock.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace test {

class GameFileSystemFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        useHeadlessSDL();
        vuz::SVuzCreationParameters parameters;
        parameters.driverType = vuz::video::EDT_NULL;
        Device = vuz::createDeviceEx(parameters);
        ASSERT_NE(Device, nullptr);
        Root::GetSingleton()->m_device = Device;
    }

    void TearDown() override
    {
        SAFE_DELETE(Root::Instance());
        if (Device)
            Device->drop();
        Device = nullptr;
    }

    vuz::VuzDevice* Device = nullptr;
    TempDir Dir;
};

} // namespace test
