// Texts past U+007F, in GUI and scene files written in every text format the
// XML writer has, come back whole, and names with bytes past 127 come back
// byte for byte beside them.

#include "gui/CGUIEnvironment.h"
#include "gui/IGUIEditBox.h"
#include "gui/IGUIStaticText.h"
#include "io/CFileSystem.h"
#include "io/CMemoryWriteFile.h"
#include "io/IReadFile.h"
#include "scene/CSceneManager.h"
#include "scene/nodes/CTextSceneNode.h"
#include "video/CNullDriver.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

using namespace vuz;

namespace {

// A file system whose XML writers write the given text format.
class FormatFileSystem : public io::CFileSystem
{
public:
    explicit FormatFileSystem(io::ETEXT_FORMAT format) : Format(format) {}
    // Code that asks for a writer by file alone gets the chosen format this way. The base call is
    // qualified because this override hides any base overload of the same name.
    io::IXMLWriter* createXMLWriter(io::IWriteFile* file) override
    {
        return io::CFileSystem::createXMLWriter(file, Format);
    }

private:
    io::ETEXT_FORMAT Format;
};

struct Format
{
    // Also the source of the test's name suffix, so entries must still differ once everything but
    // letters and digits is removed.
    const char* what;
    io::ETEXT_FORMAT format;
};

const Format FORMATS[] = {
    {"UTF-8", io::TF_UTF8},         {"UTF-16 LE", io::TF_UTF16_LE}, {"UTF-16 BE", io::TF_UTF16_BE},
    {"UTF-32 LE", io::TF_UTF32_LE}, {"UTF-32 BE", io::TF_UTF32_BE},
};

struct Text
{
    const char* what;
    const wchar_t* text;
};

// Each entry strains a different part of the encoding. U+1F600 needs the surrogate pair D83D DE00
// in UTF-16, U+0100 is the bytes 00 01 in UTF-16 LE, where stopping at a zero byte would cut the
// text, and the last entry holds characters that XML must escape.
const Text TEXTS[] = {
    {"Latin-1", L"Caf\u00E9 na\u00EFve \u00C0 \u00FF"},
    {"Cyrillic", L"\u0416\u0443\u0440\u043D\u0430\u043B"},
    {"CJK", L"\u4E2D\u6587\u6587\u5B57"},
    {"past U+FFFF", L"\U0001F600 \U00020BB7"},
    {"low byte 0", L"\u0100\u4E00\u0400\u3000"},
    {"mixed, escaped", L"T\u00E9\u0416\u4E2D\U0001F600 <&\"'> end"},
};

// A name with bytes past 127: UTF-8 and a lone Latin-1 byte.
const char* const NAME = "Fen\xC3\xAAtre \xE9";

struct Saved
{
    std::string bytes;
    bool saved;
};

// Runs save on a memory file and returns what was written along with save's own result, so the
// caller can check for failure before loading.
template <class Save>
Saved saveInMemory(Save save)
{
    io::CMemoryWriteFile* file = new io::CMemoryWriteFile("texts.xml");
    const bool saved = save(file);
    // Copied before the drop, while the file still holds its buffer, and by size, since UTF-16 and
    // UTF-32 output contains zero bytes.
    Saved result{std::string(reinterpret_cast<const char*>(file->getData()), file->getSize()), saved};
    file->drop();
    return result;
}

template <class Load>
bool loadFromMemory(const std::string& bytes, Load load)
{
    // The buffer stays the string's own; the file reading it is dropped before this function
    // returns, so the caller's string outlives it.
    io::IReadFile* file = io::createMemoryReadFile(const_cast<char*>(bytes.data()), static_cast<s32>(bytes.size()),
                                                   "texts.xml", false);
    const bool loaded = load(file);
    file->drop();
    return loaded;
}

// Every test here runs once for each entry of FORMATS, with a new file system and driver each
// time.
class TextsInFiles : public testing::TestWithParam<Format>
{
protected:
    TextsInFiles()
        : Files(new FormatFileSystem(GetParam().format)),
          Driver(video::createNullDriver(Files, core::dimension2d<s32>(320, 480)))
    {
    }
    ~TextsInFiles() override
    {
        Driver->drop();
        Files->drop();
    }

    // Through the interfaces, where the operations' defaults are.
    gui::IGUIEnvironment* environment() { return new gui::CGUIEnvironment(Files, Driver, nullptr); }

    // Declared before Driver because members are initialised in this order and the driver is
    // created from Files.
    FormatFileSystem* Files;
    video::IVideoDriver* Driver;
};

// Saves a label and an edit box from one environment, loads the bytes into a second and finds both
// by the ids 1 and 2 they were created with.
TEST_P(TextsInFiles, AGUIFileGivesBackEveryTextWholeAndEveryNameByteForByte)
{
    for (const Text& t : TEXTS) {
        SCOPED_TRACE(t.what);
        gui::IGUIEnvironment* from = environment();
        gui::IGUIStaticText* label =
            from->addStaticText(t.text, core::rect<s32>(0, 0, 100, 40), false, true, nullptr, 1);
        label->setName(NAME);
        gui::IGUIEditBox* box = from->addEditBox(t.text, core::rect<s32>(0, 50, 100, 70), true, nullptr, 2);
        box->setWordWrap(true);
        const Saved saved = saveInMemory([&](io::IWriteFile* file) { return from->saveGUI(file); });
        // The source is gone before loading starts, so what the second environment shows can only
        // have come from the saved bytes.
        from->drop();
        ASSERT_TRUE(saved.saved);

        gui::IGUIEnvironment* to = environment();
        ASSERT_TRUE(loadFromMemory(saved.bytes, [&](io::IReadFile* file) { return to->loadGUI(file); }));
        gui::IGUIElement* root = to->getRootGUIElement();
        gui::IGUIElement* loadedLabel = root->getElementFromId(1);
        gui::IGUIElement* loadedBox = root->getElementFromId(2);
        ASSERT_NE(loadedLabel, nullptr);
        ASSERT_NE(loadedBox, nullptr);
        // Wrapped in a string so that the characters are compared, not the pointers.
        EXPECT_EQ(std::wstring(loadedLabel->getText()), t.text);
        EXPECT_EQ(std::wstring(loadedBox->getText()), t.text);
        EXPECT_EQ(std::string(loadedLabel->getName()), NAME);
        to->drop();
    }
}

TEST_P(TextsInFiles, ASceneFileGivesBackEveryTextWholeAndEveryNameByteForByte)
{
    // One environment serves all the scene managers and supplies the font for the text nodes, so
    // it is dropped only after the loop.
    gui::IGUIEnvironment* gui = environment();
    for (const Text& t : TEXTS) {
        SCOPED_TRACE(t.what);
        scene::ISceneManager* from = new scene::CSceneManager(Driver, Files, nullptr, nullptr, gui);
        scene::ISceneNode* node = from->addTextSceneNode(gui->getBuiltInFont(), t.text);
        ASSERT_NE(node, nullptr);
        node->setName(NAME);
        const Saved saved = saveInMemory([&](io::IWriteFile* file) { return from->saveScene(file); });
        from->drop();
        ASSERT_TRUE(saved.saved);

        scene::ISceneManager* to = new scene::CSceneManager(Driver, Files, nullptr, nullptr, gui);
        ASSERT_TRUE(loadFromMemory(saved.bytes, [&](io::IReadFile* file) { return to->loadScene(file); }));
        // Exactly one child: the text node must be neither lost nor doubled, and begin() below
        // needs an element to point at.
        ASSERT_EQ(to->getRootSceneNode()->getChildren().size(), 1u);
        scene::ISceneNode* loaded = *to->getRootSceneNode()->getChildren().begin();
        // Stops the test on any other node type, for which the cast below would be invalid.
        ASSERT_EQ(loaded->getType(), scene::ESNT_TEXT);
        EXPECT_EQ(std::wstring(static_cast<scene::CTextSceneNode*>(loaded)->getText().c_str()), t.text);
        EXPECT_EQ(std::string(loaded->getName()), NAME);
        to->drop();
    }
    gui->drop();
}

INSTANTIATE_TEST_SUITE_P(EveryWriterFormat, TextsInFiles, testing::ValuesIn(FORMATS),
                         [](const testing::TestParamInfo<Format>& info) {
                             // GoogleTest allows no spaces or hyphens in these names, so "UTF-16
                             // LE" becomes "UTF16LE".
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

} // namespace
