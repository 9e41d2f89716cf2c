// Whole frames of the client on GL with the generated packs: the first frame
// paints the sign-in page, and the edit screen shows its field, its buttons
// and the keyboard; saved as tests/output/online_signin_first.png and
// tests/output/online_edit.png.

#include "client/app/CLumora.h"
#include "client/graphics/CLumoraASprite.h"
#include "client/resource/CLumoraRawFile.h"
#include "client/screens/LumoraStateEdit.h"

#include "engine/video/GLESContext.h"
#include "online/client/graphics/LogicalScreen.h"
#include "online/client/graphics/SavedWindow.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

using test::kWindowHeight;
using test::kWindowWidth;

bool near(test::Pixel p, int r, int g, int b)
{
    const int tolerance = 24;
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

bool black(test::Pixel p) { return p.r == 0 && p.g == 0 && p.b == 0; }

class ClientFrame : public testing::Test
{
protected:
    ClientFrame() : context(kWindowWidth, kWindowHeight) { std::strcpy(g_lmoResourcePath, GAME_DIR "/"); }
    ~ClientFrame() override { g_lmoResourcePath[0] = '\0'; }

    // One frame as the bridge runs it.
    void frame()
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        client.Update();
    }

    test::GLESContext context;
    CLumora client{nullptr, nullptr, nullptr, 0, nullptr, false};
};

TEST_F(ClientFrame, TheFirstFramePaintsTheSignInPage)
{
    ASSERT_TRUE(context.isCurrent()) << "the frames need a GL ES 1.1 context";
    frame();
    test::saveWindow(VUZ_TEST_OUTPUT_DIR "/online_signin_first.png");
    ASSERT_NE(client.GetASprite(0), nullptr);
    EXPECT_FALSE(client.GetASprite(0)->IsEmpty()) << "the menu sprite came from lmo_res.pak";
    // The backdrop's title band and its body cover the screen.
    EXPECT_FALSE(black(test::logicalPixel(240, 20)));
    EXPECT_FALSE(black(test::logicalPixel(240, 200)));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ClientFrame, TheEditScreenShowsItsFieldButtonsAndKeyboard)
{
    ASSERT_TRUE(context.isCurrent()) << "the frames need a GL ES 1.1 context";
    frame();
    char name[16] = "bob";
    client.PushLumoraState(new LumoraStateEdit(&client, "User name", name, false, 15));
    frame();
    test::saveWindow(VUZ_TEST_OUTPUT_DIR "/online_edit.png");
    EXPECT_EQ(client.GetCurState()->State(), LumoraState::STATE_EDIT);
    // The dark text field right of the text, the back and OK buttons and a
    // key of the keyboard's top row.
    EXPECT_TRUE(near(test::logicalPixel(360, 130), 0x18, 0x28, 0x40));
    EXPECT_FALSE(black(test::logicalPixel(43, 118)));
    EXPECT_FALSE(black(test::logicalPixel(437, 118)));
    EXPECT_FALSE(black(test::logicalPixel(25, 185)));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
