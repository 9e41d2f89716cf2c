// The client started beside copies of the generated packs with one of them
// damaged, or the string or picture pack missing: instead of a sign-in page without
// pictures or with "?" for every label, it says which pack is broken and why
// (on standard error and on its error screen), and a tap ends it. Pictures:
// tests/output/online_broken_*.png.

#include "engine/gui/BuiltInInk.h"
#include "client/app/CLumora.h"
#include "client/graphics/CLumoraASprite.h"
#include "client/graphics/CLumoraFont.h"
#include "client/resource/CLumoraMemoryStream.h"
#include "client/resource/CLumoraRawFile.h"
#include "client/resource/CLumoraResFile.h"
#include "client/resource/CLumoraResourceManager.h"
#include "client/screens/LumoraState.h"
#include "client/ui/CLumoraMessageBox.h"

#include "contentgen/ResourcePack.h"
#include "gui/BuiltInFont.h"
#include "video/IImage.h"

#include "engine/video/GLESContext.h"
#include "online/client/graphics/LogicalScreen.h"
#include "online/client/graphics/SavedWindow.h"

#include "DamagedBytes.h"
#include "TempDir.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

namespace {

using test::builtInInk;

const char* const PACKS[] = {"lmo_font.pak", "lmo_res.pak", "lmo_str.pak"};

std::string readPack(const char* name)
{
    std::ifstream in(std::string(GAME_DIR) + "/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What becomes of a pack's bytes; no bytes leave it out.
using Damage = std::function<std::optional<std::string>(std::string)>;

// The generated packs in a folder of the test's own, one of them damaged or
// a folder in its place, where the client looks for its files.
class PacksBeside
{
public:
    PacksBeside(const std::string& damaged, const Damage& damage, bool folder = false)
    {
        for (const char* pack : PACKS) {
            const std::optional<std::string> bytes = pack == damaged ? damage(readPack(pack)) : readPack(pack);
            if (bytes)
                m_dir.write(pack, *bytes);
        }
        if (folder)
            std::filesystem::create_directories(m_dir.path(damaged));
        std::strcpy(g_lmoResourcePath, (m_dir.root() + "/").c_str());
    }
    ~PacksBeside() { g_lmoResourcePath[0] = '\0'; }

private:
    test::TempDir m_dir;
};

using test::cutInHalf;
using test::emptied;
using test::flippedAfterHeader;

std::string whole(std::string bytes) { return bytes; }
std::optional<std::string> removed(std::string) { return std::nullopt; }

// A byte of the last record's compressed data spoiled; the directory is whole.
std::string spoiledRecord(std::string bytes)
{
    bytes[bytes.size() - 6] = static_cast<char>(bytes[bytes.size() - 6] ^ 0x5A);
    return bytes;
}

struct Case
{
    const char* name;
    const char* pack;
    Damage damage;
    // A folder stands in the pack's place.
    bool folder = false;
    // What is said after the pack's name, where the case fixes it.
    const char* fault = nullptr;
};

class BrokenPack : public testing::Test
{
protected:
    BrokenPack() : context(test::kWindowWidth, test::kWindowHeight) {}

    // One frame of the client as the bridge runs it, with the touch given.
    int frame(CLumora& client, bool down)
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        client.handleTouch(240, 160, down);
        return client.Update();
    }

    test::GLESContext context;
};

TEST_F(BrokenPack, TheClientNamesTheDamagedPackInsteadOfSigningIn)
{
    ASSERT_TRUE(context.isCurrent()) << "the frames need a GL ES 1.1 context";
    {
        // Whole packs: no fault, the sign-in page.
        PacksBeside packs("", whole);
        CLumora client(nullptr, nullptr, nullptr, 0, nullptr, false);
        frame(client, false);
        EXPECT_EQ(client.GetPackFault(), "");
        ASSERT_NE(client.GetCurState(), nullptr);
        EXPECT_EQ(client.GetCurState()->State(), LumoraState::STATE_LOGIN);
    }
    const Case cases[] = {
        {"strings_cut", "lmo_str.pak", cutInHalf},
        {"strings_empty", "lmo_str.pak", emptied},
        {"strings_flipped", "lmo_str.pak", flippedAfterHeader},
        {"strings_record", "lmo_str.pak", spoiledRecord},
        // Nor are its tables beside it: every label would read "?".
        {"strings_missing", "lmo_str.pak", removed, false, "missing"},
        // A pack that stands but does not open is named with why.
        {"strings_folder", "lmo_str.pak", removed, true, "a folder"},
        {"pictures_cut", "lmo_res.pak", cutInHalf},
        {"pictures_record", "lmo_res.pak", spoiledRecord},
        // Nor are its pictures beside it: the sign-in page would have none.
        {"pictures_missing", "lmo_res.pak", removed, false, "missing"},
        {"pictures_folder", "lmo_res.pak", removed, true, "a folder"},
        {"fonts_cut", "lmo_font.pak", cutInHalf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PacksBeside packs(c.pack, c.damage, c.folder);
        CLumora client(nullptr, nullptr, nullptr, 0, nullptr, false);
        testing::internal::CaptureStderr();
        EXPECT_EQ(frame(client, false), 0);
        const std::string errors = testing::internal::GetCapturedStderr();
        test::saveWindow(VUZ_TEST_OUTPUT_DIR "/online_broken_" + std::string(c.name) + ".png");

        const std::string fault = client.GetPackFault();
        EXPECT_EQ(fault.rfind(std::string(c.pack) + ": ", 0), 0u) << fault;
        EXPECT_GT(fault.size(), std::strlen(c.pack) + 2) << "what is wrong is said";
        if (c.fault) {
            EXPECT_EQ(fault, std::string(c.pack) + ": " + c.fault);
        }
        EXPECT_EQ(errors, "online client: " + fault + "\n");
        ASSERT_NE(client.GetCurState(), nullptr);
        EXPECT_EQ(client.GetCurState()->State(), LumoraState::STATE_BROKEN_PACK) << "not the sign-in page";
        ASSERT_NE(client.GetCurState()->GetMessageBox(), nullptr);
        EXPECT_EQ(std::string(client.GetCurState()->GetMessageBox()->GetText()), fault) << "the box says it whole";

        // A tap ends the client: the frame goes back to the game.
        frame(client, true);
        frame(client, false);
        EXPECT_NE(frame(client, false), 0);
    }
}


// The font pack's own fonts are what is damaged: the client says so in the
// GUI's built-in font instead of an empty box.
TEST_F(BrokenPack, ADamagedFontPackIsNamedInTheEnginesBuiltInFont)
{
    ASSERT_TRUE(context.isCurrent()) << "the frames need a GL ES 1.1 context";
    PacksBeside packs("lmo_font.pak", cutInHalf);
    CLumora client(nullptr, nullptr, nullptr, 0, nullptr, false);
    testing::internal::CaptureStderr();
    frame(client, false);
    const std::string errors = testing::internal::GetCapturedStderr();
    test::saveWindow(VUZ_TEST_OUTPUT_DIR "/online_broken_fonts_builtin.png");
    const std::string fault = client.GetPackFault();
    ASSERT_EQ(fault.rfind("lmo_font.pak: ", 0), 0u) << fault;
    EXPECT_EQ(errors, "online client: " + fault + "\n");
    ASSERT_NE(client.GetCurState(), nullptr);
    ASSERT_EQ(client.GetCurState()->State(), LumoraState::STATE_BROKEN_PACK);
    CLumoraMessageBox* box = client.GetCurState()->GetMessageBox();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->GetTitle(), nullptr);
    EXPECT_EQ(std::string(box->GetText()), fault);

    // Every font draws with the built-in font's glyphs.
    vuz::core::array<vuz::core::rect<vuz::s32>> glyphs;
    vuz::video::IImage* picture = vuz::gui::createBuiltInFontImage(glyphs);
    ASSERT_NE(picture, nullptr);
    picture->drop();
    for (int i = 0; i < CLumora::FONT_COUNT; ++i) {
        SCOPED_TRACE(i);
        const CLumoraASprite* sprite = client.GetFont(i)->GetSprite();
        ASSERT_NE(sprite, nullptr);
        ASSERT_EQ(sprite->GetModuleCount(), std::min<int>(glyphs.size(), 255));
        for (int m : {0, 'A' - 32, 'z' - 32}) {
            EXPECT_EQ(sprite->GetFrameModuleWidth(0, m), glyphs[m].getWidth());
            EXPECT_EQ(sprite->GetModuleHeight(m), glyphs[m].getHeight());
        }
    }

    // The title and the fault drawn whole: blanked, the screen loses their
    // glyphs' ink and nothing else.
    const int expected = builtInInk(box->GetTitle()) + builtInInk(fault);
    EXPECT_GT(expected, 200);
    const std::vector<std::uint8_t> withText = test::readWindow();
    box->SetTitle(" ");
    box->SetText(" ");
    frame(client, false);
    const std::vector<std::uint8_t> blank = test::readWindow();
    int changed = 0;
    for (std::size_t i = 0; i < withText.size(); i += 4)
        changed += std::memcmp(&withText[i], &blank[i], 3) != 0 ? 1 : 0;
    EXPECT_NEAR(changed, expected, expected / 20);
}

// The generated font pack's records but the first font's glyphs, which the
// other fonts' shared picture does not depend on.
std::string withoutFirstFont(const std::string& whole)
{
    std::strcpy(g_lmoResourcePath, GAME_DIR "/");
    std::vector<contentgen::PackRecord> records;
    {
        CLumora reader(nullptr, nullptr, nullptr, 0, nullptr, false);
        lumora::CLumoraResFile pack;
        EXPECT_TRUE(pack.Open("lmo_font.pak"));
        reader.GetResourceManager()->AddResFile(&pack);
        std::vector<std::string> names = {"font.gtx"};
        for (int n = 2; n <= CLumora::FONT_COUNT; ++n)
            names.push_back("font" + std::to_string(n) + ".bsprite");
        for (const std::string& name : names) {
            lumora::CLumoraMemoryStream stream(name.c_str());
            EXPECT_GT(stream.GetLength(), 0) << name;
            const char* bytes = stream.GetBuffer();
            records.push_back({name, std::vector<std::uint8_t>(bytes, bytes + stream.GetLength())});
        }
        reader.GetResourceManager()->RemoveResFile(&pack);
    }
    g_lmoResourcePath[0] = '\0';
    // The pack's count of records (its first word): none but the one is left out.
    EXPECT_EQ(static_cast<std::size_t>(static_cast<unsigned char>(whole[0])), records.size() + 1);
    std::vector<std::uint8_t> pack;
    std::string error;
    EXPECT_TRUE(contentgen::writeResourcePack(records, contentgen::PackMode::Zlib, pack, error)) << error;
    return std::string(pack.begin(), pack.end());
}

// One font lost from a whole pack: only that one speaks in the built-in
// font, and the others keep drawing with the picture they share, which the
// lost font's sprite loaded.
TEST_F(BrokenPack, OneLostFontLeavesTheOthersTheirOwnGlyphsAndPicture)
{
    ASSERT_TRUE(context.isCurrent()) << "the frames need a GL ES 1.1 context";
    const std::string pack = withoutFirstFont(readPack("lmo_font.pak"));
    PacksBeside packs("lmo_font.pak", [&pack](std::string) { return pack; });
    CLumora client(nullptr, nullptr, nullptr, 0, nullptr, false);
    testing::internal::CaptureStderr();
    frame(client, false);
    testing::internal::GetCapturedStderr();
    test::saveWindow(VUZ_TEST_OUTPUT_DIR "/online_broken_first_font.png");
    EXPECT_EQ(client.GetPackFault(), "lmo_font.pak: font1 cannot be read");
    ASSERT_NE(client.GetCurState(), nullptr);
    ASSERT_EQ(client.GetCurState()->State(), LumoraState::STATE_BROKEN_PACK);

    vuz::core::array<vuz::core::rect<vuz::s32>> glyphs;
    vuz::video::IImage* picture = vuz::gui::createBuiltInFontImage(glyphs);
    ASSERT_NE(picture, nullptr);
    picture->drop();
    EXPECT_EQ(client.GetFont(0)->GetSprite()->GetModuleHeight(0), glyphs[0].getHeight());
    EXPECT_NE(client.GetFont(0)->GetSprite(), client.GetFont(3)->GetSprite());
    // The box's text is drawn with the pack's own glyphs.
    CLumoraMessageBox* box = client.GetCurState()->GetMessageBox();
    const std::vector<std::uint8_t> withText = test::readWindow();
    box->SetText(" ");
    frame(client, false);
    const std::vector<std::uint8_t> blank = test::readWindow();
    int changed = 0;
    for (std::size_t i = 0; i < withText.size(); i += 4)
        changed += std::memcmp(&withText[i], &blank[i], 3) != 0 ? 1 : 0;
    EXPECT_GT(changed, 200) << "the fault is written";
    // In glyphs, not in the solid boxes a lost picture would leave.
    const CLumoraASprite* glyphsOfText = client.GetFont(3)->GetSprite();
    int boxes = 0;
    for (unsigned char c : client.GetPackFault())
        boxes += glyphsOfText->GetFrameModuleWidth(0, c - 32) * glyphsOfText->GetFrameModuleHeight(0, c - 32);
    EXPECT_LT(changed, boxes / 2);
}

} // namespace
