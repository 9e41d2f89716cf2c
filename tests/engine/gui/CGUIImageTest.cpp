/*
 * Checks how a GUI image draws, holds its texture and passes through attributes, using a driver
 * that records calls instead of painting. Each test gets its elements from the fixture's
 * environment, and the drawing tests compare what drawn() returns with rectangles in screen
 * coordinates. The fixture owns one reference each to the driver, the environment and the texture,
 * so a test that shifts the texture's count has to restore it before the destructor runs.
 */
#include "GuiTestSupport.h"
#include "engine/video/RecordingVideoDriver.h"
#include "engine/video/TestTexture.h"

#include "gui/CGUIImage.h"
#include "gui/IGUISkin.h"
#include "io/CAttributes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vuz;
using namespace vuz::gui;

namespace {

typedef core::rect<s32> Rect;

// A parent at (20,20)-(120,100) that clips its children; a 64 x 32 texture.
class GuiImage : public ::testing::Test
{
protected:
    // Members are initialised in the order they are declared, so the driver exists before the
    // environment that takes it, and the environment before hub.
    GuiImage()
        : driver(new test::RecordingVideoDriver()), env(new CGUIEnvironment(nullptr, driver, nullptr)), hub(env),
          texture(new test::TestTexture("picture", {64, 32}, video::ECF_A8R8G8B8, &destroyed))
    {
        parent = test::addRecording(env, env->getRootGUIElement(), "parent", Rect(20, 20, 120, 100), &log);
    }
    ~GuiImage() override
    {
        // The environment goes first, because its elements may still hold the texture and give
        // their references back as they die.
        env->drop();
        // The texture was given the address of this flag. Once its last reference is gone, another
        // drop would reach a deleted object.
        if (!destroyed)
            texture->drop();
        driver->drop();
    }

    CGUIImage* addImage(const Rect& r, IGUIElement* under = nullptr)
    {
        // The cast gives the tests getImage() and getColor() of the concrete class.
        return static_cast<CGUIImage*>(hub->addImage(r, under ? under : parent));
    }
    std::vector<test::DriverCall> drawn(IGUIElement* element)
    {
        // Forgets earlier draws, so the returned copy holds the calls of this one draw.
        driver->Calls.clear();
        element->draw();
        return driver->Calls;
    }

    test::RecordingVideoDriver* driver;
    CGUIEnvironment* env;
    IGUIEnvironment* hub;
    bool destroyed = false;
    test::TestTexture* texture;
    test::EventLog log;
    IGUIElement* parent;
};

TEST_F(GuiImage, AddImageTakesTheTexturesSizeAtThePosition)
{
    IGUIImage* image = hub->addImage(texture, core::position2di(10, 5), false, parent, 3, L"pic");

    // The far corner is the position plus the 64 x 32 texture: 10 + 64 = 74 and 5 + 32 = 37.
    EXPECT_EQ(Rect(10, 5, 74, 37), image->getRelativePosition());
    EXPECT_EQ(texture, static_cast<CGUIImage*>(image)->getImage());
    EXPECT_FALSE(image->isAlphaChannelUsed());
    EXPECT_FALSE(image->isImageScaled());
    EXPECT_EQ(video::SColor(255, 255, 255, 255), static_cast<CGUIImage*>(image)->getColor());
    EXPECT_EQ(3, image->getID());
    EXPECT_STREQ(L"pic", image->getText());
    EXPECT_STREQ("image", image->getTypeName());
}

TEST_F(GuiImage, DrawsTheTextureAtItsSizeOrStretchedClippedToTheElement)
{
    // Larger than the element, which the parent cuts at its right edge.
    CGUIImage* image = addImage(Rect(70, 10, 130, 30));
    image->setImage(texture);
    const video::SColor tint(200, 10, 20, 30);
    image->setColor(tint);
    // On screen the element is (90,30)-(150,50), its rectangle moved by the parent's (20,20). The
    // parent ends at x = 120, so only the left 30 of its 60 px stay visible.
    const Rect clip(90, 30, 120, 50);
    ASSERT_EQ(clip, image->getAbsoluteClippingRect());

    struct Case
    {
        const char* name;
        bool scaled;
        bool alpha;
        Rect dest;
        bool gradient;
    };
    // Unscaled, the destination is the corner plus the texture's size, 90 + 64 = 154 and 30 + 32 =
    // 62, even though this passes the element's lower edge. Scaled, it is the element's whole
    // rectangle, not the clipped one, so the picture keeps its proportions when cut.
    const Case cases[] = {
        {"at its own size from the corner", false, true, Rect(90, 30, 154, 62), false},
        {"stretched over the element", true, false, Rect(90, 30, 150, 50), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image->setScaleImage(c.scaled);
        image->setUseAlphaChannel(c.alpha);
        EXPECT_EQ(c.scaled, image->isImageScaled());
        const std::vector<test::DriverCall> calls = drawn(image);
        ASSERT_EQ(1u, calls.size());
        const test::DriverCall& call = calls[0];
        EXPECT_EQ("image", call.what);
        EXPECT_EQ(texture, call.texture);
        EXPECT_EQ(c.dest, call.dest);
        EXPECT_EQ(Rect(0, 0, 64, 32), call.source);
        ASSERT_TRUE(call.clipped);
        EXPECT_EQ(clip, call.clip);
        EXPECT_EQ(c.gradient, call.gradient);
        // The tint has to reach all four corners on the plain path as well as on the gradient one.
        for (video::SColor corner : {call.leftUp, call.leftDown, call.rightUp, call.rightDown})
            EXPECT_EQ(tint, corner);
        EXPECT_EQ(c.alpha, call.useAlpha);
    }
}

TEST_F(GuiImage, WithoutATextureTheElementShowsTheDarkestShadowThenItsChildren)
{
    CGUIImage* image = addImage(Rect(10, 10, 50, 40));
    IGUISkin* skin = env->getSkin();
    // An unusual colour shows that the rectangle takes its colour from the skin at drawing time.
    skin->setColor(EGDC_3D_DARK_SHADOW, video::SColor(255, 1, 2, 3));
    CGUIImage* child = addImage(Rect(5, 5, 15, 15), image);
    child->setImage(texture);

    const std::vector<test::DriverCall> calls = drawn(image);

    // The order counts: a child drawn before the rectangle would be painted over.
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ("rectangle", calls[0].what);
    EXPECT_EQ(video::SColor(255, 1, 2, 3), calls[0].leftUp);
    EXPECT_EQ(Rect(30, 30, 70, 60), calls[0].dest);
    EXPECT_TRUE(calls[0].clipped);
    EXPECT_EQ(Rect(30, 30, 70, 60), calls[0].clip);
    EXPECT_EQ("image", calls[1].what);
    EXPECT_EQ(texture, calls[1].texture);

    // The child has a texture and is itself visible, so an empty record shows that hiding an
    // element also hides what is below it.
    image->setVisible(false);
    EXPECT_TRUE(drawn(image).empty());
}

TEST_F(GuiImage, WithoutSkinOrDriverOnlyTheChildrenAreDrawn)
{
    CGUIImage* bare = addImage(Rect(0, 0, 10, 10));
    test::addRecording(env, bare, "child", Rect(0, 0, 5, 5), &log);
    // Without a texture the element would need the skin's shadow colour, so with no skin it has
    // nothing to draw itself.
    env->setSkin(nullptr);
    EXPECT_TRUE(drawn(bare).empty());
    EXPECT_EQ("child:draw", log.back());

    CGUIEnvironment* headless = new CGUIEnvironment(nullptr, nullptr, nullptr);
    IGUIEnvironment* headlessHub = headless;
    // This image does have a texture; here it is the missing driver that keeps it from drawing.
    IGUIImage* image = headlessHub->addImage(texture, core::position2di(0, 0));
    test::EventLog headlessLog;
    test::addRecording(headless, image, "child", Rect(0, 0, 5, 5), &headlessLog);
    image->draw();
    EXPECT_EQ(test::EventLog{"child:draw"}, headlessLog);
    // Must come before headlessLog leaves scope, as the recording child was given its address.
    headless->drop();
}

TEST_F(GuiImage, TheFactorysImageUsesAlphaAndShowsAnEmptyShadow)
{
    IGUIImage* image = static_cast<IGUIImage*>(hub->addGUIElement("image", parent));

    ASSERT_NE(nullptr, image);
    EXPECT_TRUE(image->isAlphaChannelUsed());
    EXPECT_EQ(nullptr, static_cast<CGUIImage*>(image)->getImage());
    const std::vector<test::DriverCall> calls = drawn(image);
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ("rectangle", calls[0].what);
    // The factory gives no size, so the rectangle is empty and sits at the parent's corner
    // (20,20). The draw call is still made.
    EXPECT_EQ(Rect(20, 20, 20, 20), calls[0].dest);
}

TEST_F(GuiImage, TheImageHoldsOneReferenceToItsTexture)
{
    CGUIImage* image = addImage(Rect(0, 0, 10, 10));
    image->setImage(texture);
    // One reference belongs to the fixture and one to the image.
    EXPECT_EQ(2, texture->getReferenceCount());

    // Held only by the image: setting it again must not let it go.
    texture->drop();
    image->setImage(texture);
    EXPECT_FALSE(destroyed);
    // The same texture comes in as goes out. If the old reference were released before the new one
    // was taken, the count would touch 0 and the texture would be deleted in between.
    EXPECT_EQ(1, texture->getReferenceCount());

    // Takes back the fixture's own reference, which the destructor will drop.
    texture->grab();
    test::TestTexture* other = new test::TestTexture("other", {4, 4});
    image->setImage(other);
    EXPECT_EQ(1, texture->getReferenceCount());
    EXPECT_EQ(2, other->getReferenceCount());
    image->setImage(nullptr);
    EXPECT_EQ(1, other->getReferenceCount());
    EXPECT_EQ(nullptr, image->getImage());

    image->setImage(other);
    // Removal ends the image's life, since the tree held its only reference. The count of 1
    // afterwards shows that its destructor lets the texture go.
    image->remove();
    EXPECT_EQ(1, other->getReferenceCount());
    other->drop();
}

TEST_F(GuiImage, AttributesComeBackInTheirOrder)
{
    CGUIImage* image = addImage(Rect(1, 2, 30, 40));
    image->setImage(texture);
    image->setUseAlphaChannel(true);
    image->setScaleImage(true);
    image->setColor(video::SColor(128, 10, 20, 30));
    io::CAttributes attributes(driver);
    image->serializeAttributes(&attributes, nullptr);

    // The base class writes its attributes first, so these four are looked for at the end of the
    // list, counted back from its length.
    const std::vector<std::string> own = {"Texture", "UseAlphaChannel", "Color", "ScaleImage"};
    const u32 count = attributes.getAttributeCount();
    // Guards the unsigned subtraction below, which would wrap round with fewer than four
    // attributes.
    ASSERT_GE(count, own.size());
    for (size_t i = 0; i < own.size(); ++i)
        EXPECT_EQ(own[i], attributes.getAttributeName(static_cast<s32>(count - own.size() + i)));

    // Starts with another rectangle, no texture and a different colour, so the matches below can
    // only come from reading.
    CGUIImage* copy = addImage(Rect(0, 0, 1, 1));
    copy->deserializeAttributes(&attributes, nullptr);
    EXPECT_EQ(texture, copy->getImage());
    EXPECT_TRUE(copy->isAlphaChannelUsed());
    EXPECT_TRUE(copy->isImageScaled());
    EXPECT_EQ(video::SColor(128, 10, 20, 30), copy->getColor());
    EXPECT_EQ(Rect(1, 2, 30, 40), copy->getRelativePosition());
}

TEST_F(GuiImage, AttributesOfAnyKindReadSafely)
{
    struct Case
    {
        const char* name;
        std::function<void(io::CAttributes&)> fill;
    };
    // These entries carry the image's own attribute names with kinds or values it would not write,
    // such as a float far beyond the range of an integer.
    const Case cases[] = {
        {"none at all", [](io::CAttributes&) {}},
        {"numbers everywhere",
         [](io::CAttributes& a) {
             a.addInt("Texture", -7, false);
             a.addInt("UseAlphaChannel", 99, false);
             a.addInt("Color", -1, false);
             a.addFloat("ScaleImage", 1e30f, false);
         }},
        {"texts everywhere",
         [](io::CAttributes& a) {
             a.addString("Texture", "no such texture", false);
             a.addString("UseAlphaChannel", "maybe", false);
             a.addString("Color", "zzzzzzzzzzzzzzzzzzzzzzzzzz", false);
             a.addString("ScaleImage", "", false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGUIImage* image = addImage(Rect(0, 0, 10, 10));
        image->setImage(texture);
        io::CAttributes attributes(driver);
        c.fill(attributes);
        // The qualified call runs the base class's version alone. It adds the common attributes
        // after the odd ones without writing proper values for the image's own four names.
        image->IGUIElement::serializeAttributes(&attributes, nullptr);
        image->deserializeAttributes(&attributes, nullptr);
        // Whether the texture survived the reading is left open: with one the image draws a
        // picture, without one a rectangle, and either way that is one call.
        EXPECT_EQ(1u, drawn(image).size());
        image->remove();
    }
    // Every image let its texture go again.
    EXPECT_EQ(1, texture->getReferenceCount());
}

} // namespace
