// One frame of the client's generated artwork on the portrait window, saved
// as tests/output/online_ui.png: the menu frames, the 83 flags and a line in
// each of the 14 fonts with accents, signs and a character no font has.

#include "client/app/CLumora.h"
#include "client/graphics/CLumoraASprite.h"
#include "client/graphics/CLumoraFont.h"
#include "client/graphics/CLumoraGraphicsGL.h"
#include "client/resource/CLumoraResFile.h"
#include "client/resource/CLumoraResourceManager.h"
#include "client/resource/CLumoraRawFile.h"

#include "contentgen/PngFile.h"

#include "engine/video/GLESContext.h"
#include "online/client/graphics/LogicalScreen.h"
#include "online/client/graphics/SavedWindow.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using test::kWindowHeight;
using test::kWindowWidth;
using test::saveWindow;

TEST(UiPicture, GeneratedArtAndFontsDrawUprightWithMagentaTransparent)
{
    test::GLESContext context(kWindowWidth, kWindowHeight);
    ASSERT_TRUE(context.isCurrent()) << "the picture needs a GL ES 1.1 context";
    std::strcpy(g_lmoResourcePath, GAME_DIR "/");
    CLumora client(nullptr, nullptr, nullptr, 0, nullptr, false);
    lumora::CLumoraResFile fontPack, artPack;
    ASSERT_TRUE(fontPack.Open("lmo_font.pak"));
    ASSERT_TRUE(artPack.Open("lmo_res.pak"));
    client.GetResourceManager()->AddResFile(&fontPack);
    client.GetResourceManager()->AddResFile(&artPack);
    {
        CLumoraASprite menu("menu", nullptr, 1, false);
        CLumoraASprite flags("flag", nullptr, 1, false);
        std::unique_ptr<CLumoraFont> fonts[14];
        for (int n = 0; n < 14; ++n) {
            fonts[n] = std::make_unique<CLumoraFont>();
            fonts[n]->Load(("font" + std::to_string(n + 1)).c_str(), "font");
        }
        ASSERT_FALSE(menu.IsEmpty());
        ASSERT_FALSE(flags.IsEmpty());

        lumora::CLumoraGraphicsGL g;
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        g.BeginDraw2D(kWindowWidth, kWindowHeight);
        g.ResetClip();
        menu.PaintFrame(&g, 0, 0, 0, 0);
        int y = 2;
        for (int n = 0; n < 14; ++n) {
            const std::string line = std::to_string(n + 1) + " \xC3\x84\xC3\x89\xE2\x82\xAC\xE2\x84\xA2 Ag \xE3\x81\x82";
            fonts[n]->DrawString(&g, line.c_str(), 4, y, 0);
            y += fonts[n]->GetLineHeight() - fonts[n]->GetLineSpacing();
        }
        // The flags a quarter of their size in 12 columns on the right half.
        g.BeginScale(0.25f, 0.25f, 0, 0);
        for (int flag = 1; flag <= 83; ++flag)
            flags.PaintFrame(&g, flag, 4 * 241 + ((flag - 1) % 12) * 80, 4 * 2 + ((flag - 1) / 12) * 57, 0);
        g.EndScale();
        for (int frame : {224, 225, 232})
            menu.PaintFrame(&g, frame, 248 + (frame == 224 ? 0 : frame == 225 ? 76 : 152), 130, 0);
        menu.PaintFrame(&g, 8, 250, 251, 0);
        menu.PaintFrame(&g, 10, 320, 251, 0);
        // The loading ring moved from the screen's centre to the lower right.
        g.EnableTextureBlend(true);
        const unsigned tints[] = {0x88F08008, 0x99F08008, 0xCCF08008, 0xFFF08008};
        for (int i = 0; i < 4; ++i) {
            g.SetARGBColor(tints[i]);
            menu.PaintFrame(&g, i == 0 ? 195 : 196 + i - 1, 180, 80, 0);
        }
        g.EnableTextureBlend(false);
        g.EndDraw2D();
        saveWindow(VUZ_TEST_OUTPUT_DIR "/online_ui.png");

        // Nothing magenta shows: not the cleared window, not a texture's key.
        int magenta = 0, white = 0;
        for (int x = 0; x < 480; x += 2)
            for (int yy = 0; yy < 320; yy += 2) {
                const test::Pixel p = test::logicalPixel(x, yy);
                magenta += p.r > 200 && p.g < 60 && p.b > 200;
                white += p.r > 240 && p.g > 240 && p.b > 240;
            }
        EXPECT_EQ(magenta, 0);
        EXPECT_GT(white, 200);
    }
    client.GetResourceManager()->RemoveResFile(&fontPack);
    client.GetResourceManager()->RemoveResFile(&artPack);
    g_lmoResourcePath[0] = '\0';
}
