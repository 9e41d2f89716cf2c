#include "nodes/TVQMaterials.h"
#include "video/CNullDriver.h"

#include <gtest/gtest.h>

using namespace vuz;

namespace {

class TypedDriver : public video::CNullDriver
{
public:
    explicit TypedDriver(s32 type) : CNullDriver(nullptr, core::dimension2d<s32>(320, 480)), Type(type) {}
    video::E_DRIVER_TYPE getDriverType() const override { return static_cast<video::E_DRIVER_TYPE>(Type); }

    s32 Type;
};

} // namespace

TEST(InitVideoDriver, RefusesOnlyAMissingDriver)
{
    EXPECT_FALSE(InitVideoDriver(nullptr));
    // The GL types 10 to 12 and every other type alike.
    for (s32 type : {0, 8, 9, 10, 11, 12, 24}) {
        TypedDriver* driver = new TypedDriver(type);
        EXPECT_TRUE(InitVideoDriver(driver)) << type;
        EXPECT_EQ(driver->getReferenceCount(), 1) << type;
        driver->drop();
    }
}
