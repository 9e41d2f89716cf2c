// The fonts and the menus' pictures the content generator makes, loaded as
// the game loads them: by their file names, with their textures, through the
// sprite manager and the loader's checks.

#include "SpriteFiles.h"

#include "common/draw2d/ASprite.h"
#include "contentgen/Generator.h"

#include <memory>
#include <set>

using namespace test;

namespace {

class GeneratedSprites : public TexturingSpriteTest
{
protected:
    // The generated file and its sheet, written where the game looks for them.
    void writeGenerated(const contentgen::DataFiles& files, const std::string& stem)
    {
        for (const char* ending : {".bsprite", ".png"}) {
            const auto file = files.find("2d/" + stem + ending);
            ASSERT_NE(file, files.end()) << stem << ending;
            write("data/2d/" + stem + ending, file->second);
        }
    }
};

TEST_F(GeneratedSprites, TheFontsAndButtonPicturesLoadWithTheirSheets)
{
    contentgen::DataFiles files;
    contentgen::GenerateReport report;
    std::string error;
    ASSERT_TRUE(contentgen::buildDataFiles(CONTENT_DIR, files, report, error)) << error;
    const struct
    {
        const char* stem;
        float scale; // design pixels per unit
        bool glyphs;
        std::vector<std::pair<int, wchar_t>> fixed;
    } cases[] = {
        {"font_m", 2, true, {}},
        {"font_t", 2, true, {{178, L'"'}}},
        {"space_numbers", 1, true, {}},
        {"jpfont", 2, true, {{488, L'"'}, {489, L'\''}}},
        {"font_free", 2, true, {}},
        {"botton", 1, false, {}},
        {"menu_resource", 1, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stem);
        writeGenerated(files, c.stem);
        const std::string path = std::string("data/2d/") + c.stem + ".bsprite";
        // The fonts and dialogs name a sprite by its path.
        const std::shared_ptr<ASprite> sprite = manager().CreateASprite(path.c_str(), path.c_str(), true);
        ASSERT_NE(sprite, nullptr);
        ASSERT_EQ(sprite->GetNumberOfImages(), 1);
        ASSERT_NE(sprite->GetTex(0), nullptr);
        EXPECT_EQ(sprite->GetTex(0)->getOriginalSize().Width, sprite->GetImage(0).width);
        EXPECT_EQ(sprite->GetTex(0)->getOriginalSize().Height, sprite->GetImage(0).height);
        EXPECT_FLOAT_EQ(sprite->m_dimScaleX, c.scale);
        EXPECT_FLOAT_EQ(sprite->m_dimScaleY, c.scale);
        if (!c.glyphs)
            continue;
        // One character per frame, each once, as the font builds its table.
        std::set<wchar_t> seen;
        for (int f = 0; f < sprite->GetNumberOfFrames(); ++f) {
            const wchar_t* desc = sprite->GetFrameDesc(f);
            EXPECT_NE(desc[0], 0) << f;
            EXPECT_EQ(desc[1], 0) << f;
            EXPECT_TRUE(seen.insert(static_cast<wchar_t>(desc[0] & 0xFFFF)).second) << f;
        }
        EXPECT_EQ(sprite->GetFrameDesc(0)[0], L'?');
        for (const auto& [frame, character] : c.fixed) {
            ASSERT_LT(frame, sprite->GetNumberOfFrames());
            EXPECT_EQ(sprite->GetFrameDesc(frame)[0], character);
        }
    }
}

} // namespace
