/*
 * Checks who makes the engine's objects and who holds them afterwards. One test builds them by
 * hand through the default factory and follows the reference counts up, then down again as each is
 * dropped. The others put a subclass on the stack: constructing it is enough to make getInstance()
 * return it, and its destructor puts the earlier factory back, so its scope decides which calls it
 * sees.
 */
#include "DeviceTestSupport.h"

#include "device/CVuzFactory.h"
#include "gui/IGUIEnvironment.h"
#include "io/IFileSystem.h"
#include "scene/ISceneManager.h"
#include "video/CNullDriver.h"
#include "video/CTextureManager.h"

namespace {

using namespace vuz;

TEST(VuzFactory, DefaultFactoryMakesTheEnginesObjects)
{
    CVuzFactory* factory = CVuzFactory::getInstance();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(CVuzFactory::getInstance(), factory);
    EXPECT_EQ(CVuzFactory::s_instance, factory);

    io::IFileSystem* fs = factory->createFileSystem();
    ASSERT_NE(fs, nullptr);
    EXPECT_EQ(fs->getReferenceCount(), 1);
    video::IVideoDriver* driver = video::createNullDriver(fs, core::dimension2d<s32>(320, 480));

    gui::IGUIEnvironment* gui = factory->createGUIEnvironment(fs, driver, nullptr);
    ASSERT_NE(gui, nullptr);
    EXPECT_EQ(gui->getReferenceCount(), 1);
    scene::ISceneManager* smgr = factory->createSceneManager(driver, fs, nullptr, gui);
    ASSERT_NE(smgr, nullptr);
    EXPECT_EQ(smgr->getReferenceCount(), 1);
    // Both hold on to what they were made with, and so do the GUI's built-in
    // font and its glyph bank.
    EXPECT_EQ(driver->getReferenceCount(), 5);
    // One reference is the test's own, the other the scene manager's, which was given the GUI.
    EXPECT_EQ(gui->getReferenceCount(), 2);
    EXPECT_FALSE(gui->postEventFromUser(SEvent{}));
    EXPECT_FALSE(smgr->postEventFromUser(SEvent{}));

    video::CTextureManager* textures = factory->createTextureManager(static_cast<video::CNullDriver*>(driver));
    ASSERT_NE(textures, nullptr);
    EXPECT_EQ(textures->getDriver(), driver);
    EXPECT_TRUE(textures->getFullPathMode());
    // Unlike its neighbours this one is not dropped: the caller owns it outright, and deletes it
    // while its driver still lives.
    delete textures;

    // The scene manager lets go of the GUI first, so the GUI's own drop is its last and frees the
    // font and glyph bank. That takes the driver from 5 back to 1.
    smgr->drop();
    gui->drop();
    EXPECT_EQ(driver->getReferenceCount(), 1);
    driver->drop();
    EXPECT_EQ(fs->getReferenceCount(), 1);
    fs->drop();
}

class CountingFactory : public CVuzFactory
{
public:
    io::IFileSystem* createFileSystem() override
    {
        ++FileSystems;
        return CVuzFactory::createFileSystem();
    }
    int FileSystems = 0;
};

TEST(VuzFactory, TheNewestFactoryIsActiveUntilItGoes)
{
    CVuzFactory* standard = CVuzFactory::getInstance();
    {
        CountingFactory counting;
        EXPECT_EQ(CVuzFactory::getInstance(), &counting);
    }
    EXPECT_EQ(CVuzFactory::getInstance(), standard);
}

using FactoryDevice = test::DeviceFixture;

TEST_F(FactoryDevice, TheDeviceMakesItsFileSystemThroughTheActiveFactory)
{
    // Must stand before create(), which asks for the active factory. It is destroyed before
    // TearDown drops the device, so the device outlives its factory.
    CountingFactory counting;
    ASSERT_NE(create(video::EDT_NULL), nullptr);
    EXPECT_EQ(counting.FileSystems, 1);
    // The device, the driver, the GUI and the scene hold it.
    EXPECT_EQ(Device->getFileSystem()->getReferenceCount(), 4);
}

} // namespace
