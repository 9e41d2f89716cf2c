/*
 * Saves GUI trees as XML and loads them back, checking which elements, attributes and skin survive
 * and what broken or unreachable files leave behind. A typical test builds elements through hub,
 * turns them into text with save(), feeds that text to load() on an environment from fresh(), and
 * compares the new tree with the old. Other tests hand load() XML written by hand, or save and
 * load by file name in a temporary folder. Environments made by the fixture share one file system
 * and one driver, and every element belongs to its environment, so pointers to elements are good
 * only while that environment lives.
 */
#include "RecordingLogger.h"
#include "TempDir.h"
#include "engine/io/CurrentDirectory.h"
#include "engine/io/SaveTargets.h"
#include "engine/video/RecordingVideoDriver.h"

#include "gui/CGUIEnvironment.h"
#include "gui/IGUIButton.h"
#include "gui/IGUIContextMenu.h"
#include "gui/IGUIImage.h"
#include "gui/IGUITab.h"
#include "gui/IGUITabControl.h"
#include "gui/IGUITable.h"
#include "gui/IGUIWindow.h"
#include "io/FileSizeLimit.h"
#include "io/CFileSystem.h"
#include "io/CMemoryWriteFile.h"
#include "io/IReadFile.h"
#include "io/IWriteFile.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

using namespace vuz;
using namespace vuz::gui;

namespace {

typedef core::rect<s32> Rect;

// Environments over a real file system and a recording driver (320 x 480);
// GUI files are written to and read from memory.
class GuiFile : public ::testing::Test
{
protected:
    // Members are initialised in the order they are declared, not in the order listed here. make()
    // reads fileSystem and driver, so both must stay declared above env, and env above hub.
    GuiFile() : fileSystem(new io::CFileSystem()), driver(new test::RecordingVideoDriver()), env(make()), hub(env) {}
    ~GuiFile() override
    {
        // Environments go before the driver and the file system they were made with, so nothing
        // they may still use is gone while they are torn down.
        for (CGUIEnvironment* other : others)
            other->drop();
        env->drop();
        driver->drop();
        fileSystem->drop();
    }

    // The caller owns the reference returned and must drop it; fresh() passes that duty to others.
    CGUIEnvironment* make() { return new CGUIEnvironment(fileSystem, driver, nullptr); }
    // A further environment, dropped with the fixture.
    CGUIEnvironment* fresh()
    {
        others.push_back(make());
        return others.back();
    }

    // The file saveGUI writes, without its byte-order mark.
    std::wstring save(IGUIElement* start = nullptr) { return saveFrom(hub, start); }
    // Works on whichever environment is given, so a test can also save one that was loaded. With a
    // null start the whole tree is written.
    static std::wstring saveFrom(IGUIEnvironment* from, IGUIElement* start = nullptr)
    {
        io::CMemoryWriteFile* file = new io::CMemoryWriteFile("gui.xml");
        // A failed save is reported but does not stop the helper, so the text returned may then be
        // empty or cut short.
        EXPECT_TRUE(from->saveGUI(file, start));
        std::wstring text;
        const u8* data = file->getData();
        // Each character takes four bytes, lowest first, and the byte-order mark takes the first
        // four. The bound i + 3 < size keeps a partial character at the end from being read: with
        // 10 bytes only those from 4 to 7 are used, and an empty file gives an empty text.
        for (u32 i = 4; i + 3 < file->getSize(); i += 4)
            text += static_cast<wchar_t>(data[i] | data[i + 1] << 8 | data[i + 2] << 16 | data[i + 3] << 24);
        // The data pointer comes from the file, so the text has to be complete before the file is
        // dropped.
        file->drop();
        return text;
    }

    // Loads the text, as 4-byte little-endian characters after a byte-order mark.
    static bool load(IGUIEnvironment* into, const std::wstring& text, IGUIElement* parent = nullptr)
    {
        std::vector<u8> bytes = {0xFF, 0xFE, 0, 0};
        // The reverse of saveFrom(): '<' is 0x3C and becomes 3C 00 00 00. Going through u32 makes
        // the shift work on an unsigned value even where wchar_t is signed.
        for (wchar_t c : text)
            for (int shift = 0; shift < 32; shift += 8)
                bytes.push_back(static_cast<u8>(static_cast<u32>(c) >> shift));
        // The vector keeps the bytes and outlives the file, which is dropped before this function
        // returns.
        io::IReadFile* file =
            io::createMemoryReadFile(bytes.data(), static_cast<s32>(bytes.size()), "gui.xml", false);
        const bool loaded = into->loadGUI(file, parent);
        file->drop();
        return loaded;
    }

    // The children a GUI file holds: sub-elements left out.
    static std::vector<IGUIElement*> parts(IGUIElement* element)
    {
        std::vector<IGUIElement*> found;
        // Looks at direct children only, in their order in the tree. Callers index the result, so
        // a changed order would make them look at the wrong element.
        for (IGUIElement* child : element->getChildren())
            if (!child->isSubElement())
                found.push_back(child);
        return found;
    }

    static size_t count(const std::wstring& text, const std::wstring& what)
    {
        size_t n = 0;
        // The search goes on one character after each hit rather than after the whole match, so
        // overlapping matches would count too. The tags looked for here cannot overlap.
        for (size_t at = text.find(what); at != std::wstring::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }

    io::CFileSystem* fileSystem;
    test::RecordingVideoDriver* driver;
    CGUIEnvironment* env;
    // The same object as env seen through its interface. It holds no reference of its own, which
    // is why the destructor drops only env.
    IGUIEnvironment* hub;
    // Holds one reference for each environment from fresh(). An environment a test makes with new
    // itself is not listed here and has to be dropped by that test.
    std::vector<CGUIEnvironment*> others;
};

TEST_F(GuiFile, ASavedWindowWithAButtonLoadsBackAsOneWindowWithOneButton)
{
    // The ID, caption and rectangle all differ from plain defaults, so a value lost on the way
    // shows in the checks after loading.
    IGUIWindow* window = hub->addWindow(Rect(10, 20, 210, 220), false, L"Tools", nullptr, 5);
    hub->addButton(Rect(4, 30, 64, 50), window, 6, L"OK");

    const std::wstring text = save();
    EXPECT_EQ(0u, text.find(L"<?xml version=\"1.0\"?>\r\n"));
    const size_t root = text.find(L"<vuz_gui>");
    const size_t skin = text.find(L"<enum name=\"Skin\" value=\"metallic\" />");
    const size_t windowAt = text.find(L"<element type=\"window\">");
    const size_t buttonAt = text.find(L"<element type=\"button\">");
    // One check covers all four positions: npos is the largest size_t, so if the button is found,
    // the chain root < skin < window < button below can hold only if the other three are found as
    // well.
    ASSERT_NE(std::wstring::npos, buttonAt);
    EXPECT_LT(root, skin);
    EXPECT_LT(skin, windowAt);
    EXPECT_LT(windowAt, buttonAt);
    // The title-bar buttons are the window's own, not written.
    EXPECT_EQ(2u, count(text, L"<element "));
    // The button holds no elements, yet it too is closed by an end tag of its own.
    EXPECT_EQ(2u, count(text, L"</element>"));
    EXPECT_EQ(1u, count(text, L"</vuz_gui>"));

    CGUIEnvironment* other = fresh();
    ASSERT_TRUE(load(other, text));
    const std::vector<IGUIElement*> top = parts(other);
    ASSERT_EQ(1u, top.size());
    EXPECT_EQ(EGUI_ELEMENT_WINDOW, top[0]->getType());
    EXPECT_STREQ(L"Tools", top[0]->getText());
    EXPECT_EQ(5, top[0]->getID());
    EXPECT_EQ(Rect(10, 20, 210, 220), top[0]->getRelativePosition());
    // The loaded window has more children than parts() gives, so it made its own title-bar buttons
    // again although the file does not mention them.
    EXPECT_LT(parts(top[0]).size(), top[0]->getChildren().size());
    const std::vector<IGUIElement*> inside = parts(top[0]);
    ASSERT_EQ(1u, inside.size());
    EXPECT_EQ(EGUI_ELEMENT_BUTTON, inside[0]->getType());
    EXPECT_STREQ(L"OK", inside[0]->getText());
    EXPECT_EQ(Rect(4, 30, 64, 50), inside[0]->getRelativePosition());
}

TEST_F(GuiFile, AMenuKeepsItsSubMenusAndCheckMarks)
{
    IGUIContextMenu* bar = hub->addMenu(nullptr, 3);
    bar->addItem(L"File", 1, true, true);
    bar->addItem(L"View", 2, true, true, true);
    IGUIContextMenu* view = bar->getSubMenu(1);
    // The three items mix the enabled and checked flags: enabled and checked, enabled only,
    // checked only. Swapping the two flags in the file would therefore be noticed.
    view->addItem(L"Grid", 20, true, false, true);
    view->addItem(L"Axes", 21, true, false, false);
    view->addItem(L"Ruler", 22, false, false, true);

    CGUIEnvironment* other = fresh();
    ASSERT_TRUE(load(other, save()));
    const std::vector<IGUIElement*> top = parts(other);
    // The sub-menus must not turn up as elements of their own beside the bar.
    ASSERT_EQ(1u, top.size());
    ASSERT_EQ(EGUI_ELEMENT_MENU, top[0]->getType());
    IGUIContextMenu* loaded = static_cast<IGUIContextMenu*>(top[0]);
    EXPECT_FALSE(loaded->isItemChecked(0));
    EXPECT_TRUE(loaded->isItemChecked(1));
    // The sub-menu has to hang on the same item as before, index 1, and not merely exist.
    IGUIContextMenu* loadedView = loaded->getSubMenu(1);
    ASSERT_NE(nullptr, loadedView);
    ASSERT_EQ(3u, loadedView->getItemCount());
    const bool checked[] = {true, false, true};
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(checked[i], loadedView->isItemChecked(i)) << i;
        EXPECT_EQ(view->isItemEnabled(i), loadedView->isItemEnabled(i)) << i;
        EXPECT_EQ(view->getItemCommandId(i), loadedView->getItemCommandId(i)) << i;
    }
}

TEST_F(GuiFile, AStartElementIsWrittenAsTheOutermostElement)
{
    IGUIWindow* window = hub->addWindow(Rect(10, 20, 210, 220), false, L"Tools");
    hub->addButton(Rect(4, 30, 64, 50), window);

    const std::wstring text = save(window);
    EXPECT_EQ(std::wstring::npos, text.find(L"vuz_gui"));
    EXPECT_EQ(std::wstring::npos, text.find(L"Skin"));
    // The first element tag of any type is the window's, so nothing is wrapped around it.
    EXPECT_EQ(text.find(L"<element "), text.find(L"<element type=\"window\">"));
    EXPECT_EQ(2u, count(text, L"<element "));
}

TEST_F(GuiFile, WithoutASkinTheRootWritesOnlyItsChildren)
{
    // The root's node goes away together with the skin: the button below ends up outermost in the
    // text.
    env->setSkin(nullptr);
    hub->addButton(Rect(4, 30, 64, 50));

    const std::wstring text = save();
    EXPECT_EQ(std::wstring::npos, text.find(L"vuz_gui"));
    EXPECT_EQ(1u, count(text, L"<element type=\"button\">"));
}

TEST_F(GuiFile, AnUnknownTypeIsSkippedWithItsAttributesAndItsChildrenGoUnderTheRoot)
{
    // Type names are case-sensitive: "window" is what a save writes, so "Window" counts as
    // unknown. Its caption "Lost" must not end up on the button or the root, while the button
    // inside still takes its own caption.
    test::AttachedLogger logger;
    ASSERT_TRUE(load(hub, L"<vuz_gui><element type=\"Window\">"
                          L"<attributes><string name=\"Caption\" value=\"Lost\" /></attributes>"
                          L"<element type=\"button\"><attributes><string name=\"Caption\" value=\"Kept\" />"
                          L"<bool name=\"Visible\" value=\"true\" /></attributes></element>"
                          L"</element></vuz_gui>"));

    const std::vector<IGUIElement*> top = parts(env);
    ASSERT_EQ(1u, top.size());
    EXPECT_EQ(EGUI_ELEMENT_BUTTON, top[0]->getType());
    EXPECT_STREQ(L"Kept", top[0]->getText());
    bool logged = false;
    // The hint carries the type as it was spelled in the file. The line is searched for among all
    // those logged, so other messages do not disturb the test.
    for (const test::RecordingLogger::Line& line : logger.lines())
        logged = logged || (line.text == "Could not create GUI element of unknown type" && line.hint == "Window" &&
                            line.level == ELL_INFORMATION);
    EXPECT_TRUE(logged);
}

TEST_F(GuiFile, ASkinOfTheSameTypeIsKeptAndTakesTheFilesAttributes)
{
    // Both values are set before saving and only on the first environment. The second one can get
    // them from nowhere but the file.
    env->getSkin()->setColor(EGDC_3D_FACE, video::SColor(0x12345678));
    env->getSkin()->setSize(EGDS_BUTTON_HEIGHT, 41);
    const std::wstring text = save();

    CGUIEnvironment* other = fresh();
    IGUISkin* before = other->getSkin();
    ASSERT_TRUE(load(other, text));
    // The very same skin object is still in use, so a pointer taken before loading stays good when
    // the type matches.
    EXPECT_EQ(before, other->getSkin());
    EXPECT_EQ(0x12345678u, other->getSkin()->getColor(EGDC_3D_FACE).color);
    EXPECT_EQ(41, other->getSkin()->getSize(EGDS_BUTTON_HEIGHT));
}

TEST_F(GuiFile, ASkinOfAnotherTypeIsReplaced)
{
    struct Case
    {
        const wchar_t* literal;
        // A name that is no known skin, such as "shiny", still replaces the old skin, and the new
        // one reports the unknown type.
        EGUI_SKIN_TYPE type;
    } cases[] = {{L"classic", EGST_CLASSIC}, {L"soft", EGST_SOFT}, {L"shiny", EGST_UNKNOWN}};
    for (const Case& c : cases) {
        CGUIEnvironment* other = fresh();
        IGUISkin* before = other->getSkin();
        // This reference keeps the old skin alive past its replacement. Without it the comparison
        // and the count below could touch a deleted object. A count of 1 afterwards means that
        // only the test still holds it, so the environment has let go.
        before->grab();
        ASSERT_TRUE(load(other, std::wstring(L"<vuz_gui><attributes><enum name=\"Skin\" value=\"") + c.literal +
                                    L"\" /></attributes></vuz_gui>"));
        EXPECT_NE(before, other->getSkin()) << c.literal;
        EXPECT_EQ(c.type, other->getSkin()->getType()) << c.literal;
        EXPECT_EQ(1, before->getReferenceCount()) << c.literal;
        before->drop();
    }
}

TEST_F(GuiFile, ATabControlKeepsItsPagesAndItsActivePage)
{
    IGUITabControl* control = hub->addTabControl(Rect(0, 0, 200, 100), nullptr, false, true, 3);
    control->addTab(L"one");
    control->addTab(L"two");
    control->addTab(L"three");
    // Pages count from 0, so this is "three", the last one added.
    control->setActiveTab(2);
    const std::wstring text = save();

    CGUIEnvironment* other = fresh();
    ASSERT_TRUE(load(other, text));
    ASSERT_EQ(1u, parts(other).size());
    IGUITabControl* loaded = static_cast<IGUITabControl*>(parts(other)[0]);
    ASSERT_EQ(EGUI_ELEMENT_TAB_CONTROL, loaded->getType());
    ASSERT_EQ(3, loaded->getTabCount());
    EXPECT_STREQ(L"three", loaded->getTab(2)->getText());
    EXPECT_EQ(2, loaded->getActiveTab());
}

TEST_F(GuiFile, ATableKeepsItsColumnsRowsAndOrdering)
{
    IGUITable* table = hub->addTable(Rect(0, 0, 200, 100), nullptr, 4, true);
    table->addColumn(L"Name");
    table->addColumn(L"Size");
    // Set before the rows are sorted by setActiveColumn() below, since it decides which way that
    // column sorts.
    table->setColumnOrdering(1, EGCO_DESCENDING);
    for (u32 r = 0; r < 3; ++r) {
        table->addRow(r);
        table->setCellText(r, 0, core::stringw(L"row") + core::stringw(r));
        table->setCellText(r, 1, core::stringw(r));
    }
    // Sorts by "Size" downwards, so the rows are saved as 2, 1, 0. That is why the loaded table
    // has "row2" in its first row and size "0" in its last.
    table->setActiveColumn(1, true);
    const std::wstring text = save();

    CGUIEnvironment* other = fresh();
    ASSERT_TRUE(load(other, text));
    ASSERT_EQ(1u, parts(other).size());
    IGUITable* loaded = static_cast<IGUITable*>(parts(other)[0]);
    ASSERT_EQ(EGUI_ELEMENT_TABLE, loaded->getType());
    ASSERT_EQ(2, loaded->getColumnCount());
    ASSERT_EQ(3, loaded->getRowCount());
    EXPECT_STREQ(L"row2", loaded->getCellText(0, 0));
    EXPECT_STREQ(L"0", loaded->getCellText(2, 1));
    EXPECT_EQ(EGOM_DESCENDING, loaded->getActiveColumnOrdering());
    // The order of the rows and the direction survive, but which column was active does not: no
    // column is active after loading.
    EXPECT_EQ(-1, loaded->getActiveColumn());
    // Counts sub-elements as well, unlike parts(), so a child made a second time by loading would
    // show here.
    EXPECT_EQ(2u, loaded->getChildren().size());
}

TEST_F(GuiFile, LoadingFitsTheRootToTheScreen)
{
    ASSERT_TRUE(load(hub, L"<vuz_gui><attributes><enum name=\"Skin\" value=\"metallic\" /></attributes></vuz_gui>"));
    // The file gives no rectangle for the root; the size is that of the recording driver's screen.
    EXPECT_EQ(Rect(0, 0, 320, 480), env->getRelativePosition());
    EXPECT_EQ(Rect(0, 0, 320, 480), env->getAbsolutePosition());
}

TEST_F(GuiFile, ElementsOutsideTheRootsNodeComeUnderTheGivenParent)
{
    IGUIWindow* window = hub->addWindow(Rect(10, 20, 210, 220));
    // The text has no root node, so the parent passed in decides where the button goes. The root
    // keeps the window as its only part.
    ASSERT_TRUE(load(hub, L"<element type=\"button\"></element>", window));

    ASSERT_EQ(1u, parts(window).size());
    EXPECT_EQ(EGUI_ELEMENT_BUTTON, parts(window)[0]->getType());
    EXPECT_EQ(1u, parts(env).size());
}

// The shape of the tree as "type(children) ": 0 for a button, 16 for a static text.
std::string shape(IGUIElement* element)
{
    std::string out;
    for (IGUIElement* child : element->getChildren()) {
        if (child->isSubElement())
            continue;
        out += std::to_string(child->getType());
        // Works depth first. A static text holding a button, followed by another button, gives
        // "16(0 ) 0 ": each element ends with a space, and the brackets are left out where nothing
        // is inside.
        const std::string inner = shape(child);
        if (!inner.empty())
            out += "(" + inner + ")";
        out += " ";
    }
    return out;
}

TEST_F(GuiFile, BrokenFilesLoadWhatTheyHoldSoundly)
{
    const std::wstring button = L"<element type=\"button\"></element>";
    struct Case
    {
        const char* what;
        std::wstring text;
        std::string shape;
        // The message that must be among those logged. With nullptr the log is not checked for
        // that case.
        const char* logged;
    } cases[] = {
        {"an empty element holds nothing", L"<element type=\"staticText\" />" + button, "16 0 ", nullptr},
        {"an empty attribute block ends at once",
         L"<element type=\"staticText\"><attributes /></element>" + button, "16 0 ", nullptr},
        {"an unknown XML element is passed over",
         L"<element type=\"staticText\"><junk><element type=\"button\" /></junk></element>", "16(0 ) ",
         "Found unknown element in GUI file"},
        {"a file that ends early ends the reading", L"<element type=\"staticText\"><element type=\"button\"><attri",
         "16(0 ) ", nullptr},
        {"an element of no type", L"<element>" + button + L"</element>", "0 ",
         "Could not create GUI element of unknown type"},
        {"no XML at all", L"\x01\xFFFF garbage < > & ;", "", nullptr},
        {"an end without a start", L"</element></vuz_gui>" + button, "0 ", nullptr},
    };
    // The expected shapes show where children go. Those of an unknown XML element stay under the
    // element around it, "16(0 ) ", while those of an element without a type move up to the root,
    // "0 ". What was read before a sudden end is kept.
    for (const Case& c : cases) {
        // A logger for each case, so a message from an earlier case cannot satisfy a later one.
        test::AttachedLogger logger;
        CGUIEnvironment* other = fresh();
        // Loading reports success for every one of these texts, even the one without XML. Only the
        // tree and the log tell what was lost.
        EXPECT_TRUE(load(other, c.text)) << c.what;
        EXPECT_EQ(c.shape, shape(other)) << c.what;
        bool found = false;
        for (const test::RecordingLogger::Line& line : logger.lines())
            found = found || (c.logged && line.text == c.logged);
        EXPECT_EQ(c.logged != nullptr, found) << c.what;
    }
}

TEST_F(GuiFile, ElementsNestedTooDeeplyAreSkippedWithWhatTheyHold)
{
    // More than the 256 levels that are loaded, so the innermost 44 elements are skipped.
    const int depth = 300;
    std::wstring text;
    for (int i = 0; i < depth; ++i)
        text += L"<element type=\"staticText\"><attributes><bool name=\"Visible\" value=\"true\" /></attributes>";
    for (int i = 0; i < depth; ++i)
        text += L"</element>";
    text += L"<element type=\"button\"></element>";

    test::AttachedLogger logger;
    ASSERT_TRUE(load(hub, text));

    int levels = 0;
    // Follows the first child down from the root, which is not counted itself. The button after
    // the chain is the root's second part and does not lengthen the walk.
    for (IGUIElement* at = env; !parts(at).empty(); at = parts(at)[0])
        ++levels;
    EXPECT_EQ(256, levels);
    // What follows the skipped elements is read where it stands.
    const std::vector<IGUIElement*> top = parts(env);
    ASSERT_EQ(2u, top.size());
    EXPECT_EQ(EGUI_ELEMENT_BUTTON, top[1]->getType());
    int skipped = 0;
    for (const test::RecordingLogger::Line& line : logger.lines())
        skipped += line.text == "GUI element nested too deeply, skipped with what it holds" ? 1 : 0;
    // Only the outermost skipped element is logged; the 43 inside it go without a message of their
    // own.
    EXPECT_EQ(1, skipped);
}

TEST_F(GuiFile, FilesThatCannotBeHadFailWithAMessage)
{
    test::AttachedLogger logger;
    test::TempDir dir;

    // The casts pick the overload that takes a file; a bare nullptr would fit the one taking a
    // name as well.
    EXPECT_FALSE(hub->loadGUI(static_cast<io::IReadFile*>(nullptr)));
    EXPECT_FALSE(hub->loadGUI(dir.path("missing.xml").c_str()));
    EXPECT_FALSE(hub->saveGUI(static_cast<io::IWriteFile*>(nullptr)));
    EXPECT_FALSE(hub->saveGUI(dir.path("no/such/folder/gui.xml").c_str()));
    // Four calls fail but only three log: saving to a null file returns false without a message.
    // The indexes below rely on the order of the calls.
    ASSERT_EQ(3u, logger.lines().size());
    EXPECT_EQ("Unable to open GUI file", logger.lines()[0].text);
    EXPECT_EQ("Unable to open gui file", logger.lines()[1].text);
    EXPECT_EQ(dir.path("missing.xml"), logger.lines()[1].hint);
    EXPECT_EQ(ELL_ERROR, logger.lines()[1].level);
    EXPECT_EQ("Not saved, the file there is kept: it cannot be written (No such file or directory)",
              logger.lines()[2].text);
    EXPECT_EQ(dir.path("no/such/folder/gui.xml"), logger.lines()[2].hint);

    // An environment without a file system can neither save nor load, even with a file handed to
    // it that is already open. It fails before a byte is written or an element made.
    CGUIEnvironment* bare = new CGUIEnvironment(nullptr, driver, nullptr);
    IGUIEnvironment* bareHub = bare;
    io::CMemoryWriteFile* file = new io::CMemoryWriteFile("gui.xml");
    EXPECT_FALSE(bareHub->saveGUI(file));
    EXPECT_EQ(0u, file->getSize());
    file->drop();
    EXPECT_FALSE(load(bare, L"<element type=\"button\" />"));
    EXPECT_TRUE(bare->getChildren().empty());
    bare->drop();
}

// Images and buttons loaded where their textures cannot be had (a driver
// that knows none of them) keep the textures' names: the next save is the
// first.
TEST_F(GuiFile, TexturesThatCannotBeHadKeepTheirNamesThroughTheNextSave)
{
    // Registered only with the fixture's driver. The second driver below knows none of these
    // names, so its textures cannot be had.
    for (const char* name : {"Pics/Up.png", "Pics/Down.png", "Pics/Photo.png"})
        driver->registerTexture(name, core::dimension2d<s32>(16, 16));
    IGUIButton* button = hub->addButton(Rect(10, 10, 60, 40), nullptr, 1, L"Go");
    button->setImage(driver->getTexture("Pics/Up.png"));
    button->setPressedImage(driver->getTexture("Pics/Down.png"));
    hub->addImage(driver->getTexture("Pics/Photo.png"), core::position2d<s32>(70, 10));
    const std::wstring first = save();
    for (const wchar_t* name : {L"\"Pics/Up.png\"", L"\"Pics/Down.png\"", L"\"Pics/Photo.png\""})
        EXPECT_NE(std::wstring::npos, first.find(name)) << std::string(name, name + std::wcslen(name));

    test::RecordingVideoDriver* bare = new test::RecordingVideoDriver();
    // Made by hand because fresh() would use the fixture's driver, which does know the textures.
    // The test must therefore drop both this and its driver.
    CGUIEnvironment* other = new CGUIEnvironment(fileSystem, bare, nullptr);
    ASSERT_TRUE(load(other, first));
    const std::vector<IGUIElement*> loaded = parts(other);
    ASSERT_EQ(2u, loaded.size());
    EXPECT_EQ(EGUI_ELEMENT_BUTTON, loaded[0]->getType());
    EXPECT_EQ(EGUI_ELEMENT_IMAGE, loaded[1]->getType());
    // Compares the whole text, so the names and every other attribute written have to come through
    // unchanged.
    EXPECT_TRUE(saveFrom(other) == first);
    // A texture set from outside replaces the name kept, none included.
    static_cast<IGUIImage*>(loaded[1])->setImage(nullptr);
    // Once an image has been set, even to null, the name from the file is forgotten and the next
    // save no longer writes it.
    EXPECT_EQ(std::wstring::npos, saveFrom(other).find(L"\"Pics/Photo.png\""));
    other->drop();
    bare->drop();
}

TEST_F(GuiFile, ANamedFileIsReplacedAndLoadsBack)
{
    test::TempDir dir;
    // Old contents much longer than the limit set below and easy to recognise, so any change to
    // the file shows.
    const std::string name = dir.write("gui.xml", std::string(5000, 'x'));
    hub->addButton(Rect(4, 30, 64, 50), nullptr, 6, L"OK");

    // A file that would pass the most an XML file holds leaves the old one.
    io::setXMLFileLimit(100);
    EXPECT_FALSE(hub->saveGUI(name.c_str()));
    // The limit belongs to no object of this test. Left at 100 it would also refuse the save by
    // name that follows.
    io::setXMLFileLimit(-1);
    EXPECT_EQ(test::TempDir::contents(name), std::string(5000, 'x'));

    ASSERT_TRUE(hub->saveGUI(name.c_str()));
    // An opened file on a full disk takes the GUI into its buffer; its flush
    // finds it lost.
    io::IWriteFile* full = fileSystem->createAndWriteFile("/dev/full", false);
    ASSERT_NE(full, nullptr);
    EXPECT_FALSE(hub->saveGUI(full));
    full->drop();

    // Loads what the successful save by name wrote; the failed save to the full device has not
    // touched that file.
    IGUIEnvironment* other = fresh();
    ASSERT_TRUE(other->loadGUI(name.c_str()));
    IGUIElement* root = other->getRootGUIElement();
    ASSERT_EQ(1u, parts(root).size());
    EXPECT_STREQ(L"OK", parts(root)[0]->getText());
}

// Saved by name, a GUI lands in the file its name leads to, or is refused
// with why, whatever stands at the name or beside it, and nothing else in
// its folder changes.
TEST_F(GuiFile, ASaveByNameLandsWhereItsNameLeadsOrIsRefusedWithWhy)
{
    test::TempDir dir;
    // Makes the bare name "gui.xml" below mean a file in the temporary folder. Declared after dir,
    // it is destroyed before it.
    const test::CurrentDirectory here(dir.root());
    hub->addButton(Rect(4, 30, 64, 50), nullptr, 6, L"OK");
    test::checkSavesBesideWhatStands({"gui.xml", "<old/>",
                                      [this] {
                                          // Returns an empty string for a save that worked,
                                          // otherwise the last message logged, or "?" if the save
                                          // was refused without one. The logger is new on each
                                          // call, so reasons from earlier saves do not mix in.
                                          test::AttachedLogger log;
                                          if (hub->saveGUI("gui.xml"))
                                              return std::string();
                                          return log.lines().empty() ? std::string("?") : log.lines().back().text;
                                      },
                                      false});
}

} // namespace
