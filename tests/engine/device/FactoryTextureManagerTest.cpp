/*
 * Checks that a null driver gets its texture manager from the factory active at the moment the
 * driver is created. The subclass marks its managers by switching full path mode off, so the mode
 * read back through the driver tells which factory made them.
 */
#include "device/CVuzFactory.h"
#include "video/CNullDriver.h"
#include "video/CTextureManager.h"

#include <gtest/gtest.h>

namespace {

using namespace vuz;

class ShortNamesFactory : public CVuzFactory
{
public:
    video::CTextureManager* createTextureManager(video::CNullDriver* driver) override
    {
        ++Made;
        video::CTextureManager* manager = CVuzFactory::createTextureManager(driver);
        manager->setFullPathMode(false);
        return manager;
    }
    int Made = 0;
};

// The video library cannot see the factory; linking the device library
// installs the hook through which drivers still reach it.
TEST(VuzFactory, DriversMakeTheirTextureManagerThroughTheActiveFactory)
{
    // The baseline: made by the default factory, the manager has full path mode on.
    video::IVideoDriver* plain = video::createNullDriver(nullptr, core::dimension2d<s32>(320, 480));
    EXPECT_TRUE(static_cast<video::CNullDriver*>(plain)->getTextureManager()->getFullPathMode());
    plain->drop();

    // From here until the end of the test this factory is active, so the next driver must go
    // through it.
    ShortNamesFactory factory;
    video::IVideoDriver* driver = video::createNullDriver(nullptr, core::dimension2d<s32>(320, 480));
    EXPECT_EQ(factory.Made, 1);
    video::CTextureManager* manager = static_cast<video::CNullDriver*>(driver)->getTextureManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->getDriver(), driver);
    EXPECT_FALSE(manager->getFullPathMode());
    driver->drop();
}

} // namespace
