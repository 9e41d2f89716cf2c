/*
 * Checks how a resource name is resolved: first the manager's two pack slots in order, then a
 * loose file on disk. The fixture writes three packs and two loose files, opens the packs, and
 * puts the fonts and strings into the slots. Tests then mostly construct a CLumoraMemoryStream by
 * name, which reaches the manager through the running client. Names present in several places show
 * which source wins, and spoiled packs show when a fault is noted.
 */
#include "client/app/CLumora.h"
#include "client/resource/CLumoraMemoryStream.h"
#include "client/resource/CLumoraResFile.h"
#include "client/resource/CLumoraResourceManager.h"

#include "online/client/ClientFileSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using contentgen::PackMode;
using lumora::CLumoraMemoryStream;
using lumora::CLumoraResFile;
using lumora::CLumoraResourceManager;
using test::bytesOf;

namespace {

// The length is passed along, so content is compared in full, even past a zero byte.
std::string contentOf(CLumoraMemoryStream& stream) { return std::string(stream.GetBuffer(), stream.GetLength()); }

// A client whose manager holds the font pack in slot 0 and the string pack
// in slot 1, as while the client starts.
class ResourceManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // "shared.bin" is in both packs with different text, so its content tells which slot
        // answered. "font1.bsprite" is likewise both a record and a loose file.
        Files.writePack("lmo_font.pak", {{"font1.bsprite", bytesOf("font")}, {"shared.bin", bytesOf("from fonts")}},
                        PackMode::Zlib);
        Files.writePack("lmo_str.pak", {{"EN.bin", bytesOf("english")}, {"shared.bin", bytesOf("from strings")}},
                        PackMode::Stored);
        Files.writePack("lmo_res.pak", {{"menu.bsprite", bytesOf("menu")}}, PackMode::Zlib);
        Files.write("loose.txt", "on disk only");
        Files.write("font1.bsprite", "loose font");
        // The packs are opened only after they are written; Art is opened too but takes no slot,
        // so that tests can try to add it.
        ASSERT_TRUE(Fonts.Open("lmo_font.pak"));
        ASSERT_TRUE(Strings.Open("lmo_str.pak"));
        ASSERT_TRUE(Art.Open("lmo_res.pak"));
        Manager().AddResFile(&Fonts);
        Manager().AddResFile(&Strings);
    }

    CLumoraResourceManager& Manager() { return *Client.GetResourceManager(); }

    // Declared first and so destroyed last, after the packs and the client.
    test::ClientFiles Files;
    CLumora Client{nullptr, nullptr, nullptr, 0, nullptr, false};
    CLumoraResFile Fonts, Strings, Art;
};

TEST_F(ResourceManager, SlotsAreSearchedInOrder)
{
    EXPECT_EQ(Manager().GetResFile(0), &Fonts);
    EXPECT_EQ(Manager().GetResFile(1), &Strings);
    CLumoraMemoryStream shared("shared.bin");
    EXPECT_EQ(contentOf(shared), "from fonts");
    CLumoraMemoryStream english("EN.bin");
    EXPECT_EQ(contentOf(english), "english");
    // A pack's record shadows the loose file of the same name.
    CLumoraMemoryStream font("font1.bsprite");
    EXPECT_EQ(contentOf(font), "font");

    const CLumoraResFile::Entry* entry = nullptr;
    CLumoraResFile* pack = nullptr;
    int size = -1;
    // The name matches whatever its case, and the size is that of the content, "from fonts", 10
    // bytes.
    EXPECT_TRUE(Manager().FindRecord("SHARED.BIN", &entry, &pack, size));
    EXPECT_EQ(pack, &Fonts);
    EXPECT_EQ(size, 10);
    // Only packs are asked here, so a file on disk does not count. A miss also clears the three
    // outputs, and no result of the earlier search remains.
    EXPECT_FALSE(Manager().FindRecord("loose.txt", &entry, &pack, size));
    EXPECT_EQ(entry, nullptr);
    EXPECT_EQ(pack, nullptr);
    EXPECT_EQ(size, 0);
}

TEST_F(ResourceManager, AThirdPackIsIgnored)
{
    Manager().AddResFile(&Art);
    Manager().AddResFile(&Fonts);
    EXPECT_EQ(Manager().GetResFile(0), &Fonts);
    EXPECT_EQ(Manager().GetResFile(1), &Strings);
    CLumoraMemoryStream menu("menu.bsprite");
    // The pack was not taken, so its record cannot be found, and no loose file has the name.
    EXPECT_EQ(menu.GetLength(), 0);

    // Removing frees a slot; removing what is not there changes nothing.
    Manager().RemoveResFile(&Art);
    Manager().RemoveResFile(nullptr);
    Manager().RemoveResFile(&Fonts);
    // The strings do not move up: slot 0 stays empty until the next pack added takes it, which
    // puts that pack first in the search.
    EXPECT_EQ(Manager().GetResFile(0), nullptr);
    EXPECT_EQ(Manager().GetResFile(1), &Strings);
    Manager().AddResFile(&Art);
    EXPECT_EQ(Manager().GetResFile(0), &Art);
    CLumoraMemoryStream found("menu.bsprite");
    EXPECT_EQ(contentOf(found), "menu");
}

TEST_F(ResourceManager, MissingNamesFallBackToTheDisk)
{
    CLumoraMemoryStream loose("loose.txt");
    EXPECT_EQ(contentOf(loose), "on disk only");
    // The caller owns the stream returned. For a missing name this call gives null, while a stream
    // constructed by name is merely empty.
    std::unique_ptr<CLumoraMemoryStream> asStream(Manager().GetResourceAsStream("loose.txt"));
    ASSERT_NE(asStream, nullptr);
    EXPECT_EQ(contentOf(*asStream), "on disk only");

    CLumoraMemoryStream nowhere("nowhere.bin");
    EXPECT_EQ(nowhere.GetLength(), 0);
    EXPECT_EQ(nowhere.GetBuffer(), nullptr);
    EXPECT_EQ(Manager().GetResourceAsStream("nowhere.bin"), nullptr);

    // A name too long to hash is missing everywhere, even on disk.
    const std::string longName = std::string(130, 'z');
    Files.write(longName, "unreachable");
    CLumoraMemoryStream tooLong(longName.c_str());
    EXPECT_EQ(tooLong.GetLength(), 0);
}

// A record its pack lists but cannot give whole is noted on the pack, naming
// the record, unless a plain file stands in for it.
TEST_F(ResourceManager, ARecordThatCannotBeHadIsNotedOnItsPackUnlessAFileStandsIn)
{
    // With both slots emptied, the damaged pack is the only one searched.
    Manager().RemoveResFile(&Fonts);
    Manager().RemoveResFile(&Strings);
    std::vector<std::uint8_t> written;
    std::string error;
    ASSERT_TRUE(contentgen::writeResourcePack({{"a.bin", bytesOf(std::string(200, 'a'))}}, PackMode::Zlib, written,
                                              error));
    std::string spoiled = test::textOf(written);
    // The change hits the end of the file, where the only record lies, and leaves the directory
    // alone. Opening therefore finds nothing wrong, and the fault appears only once the record is
    // read.
    spoiled[spoiled.size() - 2] = static_cast<char>(spoiled[spoiled.size() - 2] ^ 0x5A);
    Files.write("spoiled.pak", spoiled);
    CLumoraResFile zlibPack;
    ASSERT_TRUE(zlibPack.Open("spoiled.pak"));
    EXPECT_EQ(zlibPack.GetFault(), "") << "the directory is whole";
    Manager().AddResFile(&zlibPack);
    CLumoraMemoryStream unpacked("a.bin");
    EXPECT_EQ(unpacked.GetLength(), 0);
    EXPECT_EQ(zlibPack.GetFault(), "spoiled.pak: record a.bin cannot be unpacked");
    Manager().RemoveResFile(&zlibPack);

    // The record's end moved up to two bytes after its start: no room for
    // its size word, though the directory is in order.
    ASSERT_TRUE(contentgen::writeResourcePack({{"b.bin", bytesOf("bee")}}, PackMode::Stored, written, error));
    std::string squeezed = test::textOf(written);
    // In a pack of one record, byte 12 begins the record's offset and byte 20 the offset where it
    // ends. Changing the low byte is enough because the offsets in so small a file fit in it.
    const std::uint32_t start = static_cast<std::uint8_t>(squeezed[12]);
    squeezed[20] = static_cast<char>(start + 2);
    Files.write("squeezed.pak", squeezed);
    // The pass without a loose file has to come first, since the file stays on disk once written.
    for (const bool loose : {false, true}) {
        if (loose)
            Files.write("b.bin", "loose bee");
        // A new pack for each pass, so that a fault noted in the first cannot show in the second.
        CLumoraResFile storedPack;
        ASSERT_TRUE(storedPack.Open("squeezed.pak"));
        Manager().AddResFile(&storedPack);
        CLumoraMemoryStream b("b.bin");
        EXPECT_EQ(contentOf(b), loose ? "loose bee" : "");
        EXPECT_EQ(storedPack.GetFault(), loose ? "" : "squeezed.pak: record b.bin is cut or damaged");
        // The manager keeps a pointer to the pack, which ends with this pass, so the slot must be
        // freed first.
        Manager().RemoveResFile(&storedPack);
    }
}

TEST_F(ResourceManager, WithoutAClientOnlyTheDiskAnswers)
{
    CLumora* const running = g_pLumoraInstance;
    // The stream finds the manager through this global. Without it the loose file answers,
    // although the font pack holds a record of the same name.
    g_pLumoraInstance = nullptr;
    CLumoraMemoryStream fromDisk("font1.bsprite");
    EXPECT_EQ(contentOf(fromDisk), "loose font");
    // Put back before the fixture takes its client down.
    g_pLumoraInstance = running;
}

} // namespace
