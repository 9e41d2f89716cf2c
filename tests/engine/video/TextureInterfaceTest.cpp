/*
 * Checks the state that the texture base class keeps for itself, using a texture with no graphics
 * object behind it: its name, its filter and wrap values, and the flag bits that tell a later bind
 * which of them to send. The constructor lower-cases the name while setName does not, and a setter
 * raises its flag only on a real change.
 */
#include "TestTexture.h"

#include <gtest/gtest.h>

namespace {

using namespace vuz;
using video::ITexture;

TEST(TextureInterface, NameFoldsOnlyAsciiCapitals)
{
    struct Case
    {
        const c8* given;
        const c8* stored;
    };
    // '@', '[', '`' and '{' are the ASCII neighbours of the letter ranges, so a bound that is off
    // by one shows. Bytes from 0x80 up pass unchanged, and null turns into the empty name.
    const Case cases[] = {
        {"Data/2D/Hero_01.PNG", "data/2d/hero_01.png"},
        {"@[`{AZaz", "@[`{azaz"},
        {"\xC0\xC9\xDA\x80\xFF", "\xC0\xC9\xDA\x80\xFF"},
        {"", ""},
        {nullptr, ""},
    };
    for (const Case& c : cases) {
        test::TestTexture texture(c.given);
        EXPECT_EQ(texture.getName(), c.stored) << (c.given ? c.given : "(null)");
    }
}

TEST(TextureInterface, SetNameKeepsTheTextAsGiven)
{
    test::TestTexture texture("a");
    texture.setName("New/NAME");
    EXPECT_EQ(texture.getName(), "New/NAME");
    texture.setName(nullptr);
    EXPECT_EQ(texture.getName(), "");
}

TEST(TextureInterface, StartsWithEveryParameterMarkedForTheFirstBind)
{
    test::TestTexture texture("t");
    EXPECT_EQ(texture.MinFilter, video::ETFILTER_NEAREST);
    EXPECT_EQ(texture.MagFilter, video::ETFILTER_LINEAR);
    EXPECT_EQ(texture.WrapU, video::ETWRAP_REPEAT);
    EXPECT_EQ(texture.WrapV, video::ETWRAP_REPEAT);
    EXPECT_EQ(texture.Flags, 0xFFu);
    EXPECT_FALSE(texture.hasMipMaps());
    EXPECT_FALSE(texture.isRenderTarget());
}

// Each setter marks its own bit, and only when the value really changes.
TEST(TextureInterface, SettersMarkOnlyRealChanges)
{
    // Pointers to members let one loop run the same steps on the four setters, each with its
    // field, starting value and flag bit.
    struct Case
    {
        const char* what;
        void (ITexture::*set)(u8);
        u8 ITexture::*field;
        u8 initial;
        u32 bit;
    };
    const Case cases[] = {
        {"min filter", &ITexture::setMinFilter, &ITexture::MinFilter, 0, video::ETF_MIN_FILTER_CHANGED},
        {"mag filter", &ITexture::setMagFilter, &ITexture::MagFilter, 1, video::ETF_MAG_FILTER_CHANGED},
        {"wrap U", &ITexture::setWrapU, &ITexture::WrapU, 0, video::ETF_WRAP_U_CHANGED},
        {"wrap V", &ITexture::setWrapV, &ITexture::WrapV, 0, video::ETF_WRAP_V_CHANGED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestTexture texture("t");
        texture.Flags = video::ETF_HAS_MIPMAPS; // as after a bind

        (texture.*c.set)(c.initial);
        EXPECT_EQ(texture.Flags, u32(video::ETF_HAS_MIPMAPS)) << "same value: nothing to send";

        (texture.*c.set)(3);
        EXPECT_EQ(texture.*c.field, 3);
        EXPECT_EQ(texture.Flags, video::ETF_HAS_MIPMAPS | c.bit);

        // Clears the change bits as a bind would; setting 3 once more must then leave them clear.
        texture.Flags &= ~u32(video::ETF_CHANGE_BITS);
        (texture.*c.set)(3);
        EXPECT_EQ(texture.Flags, u32(video::ETF_HAS_MIPMAPS));
    }
}

} // namespace
