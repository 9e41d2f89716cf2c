/*
 * Runs the file open dialog against a real temporary folder and a parent element that records the
 * events reaching it. Tests open a dialog through the fixture, find its parts by element type and
 * creation order, and feed it events, either straight into OnEvent or by way of the environment
 * and the clicked buttons. Results are read back from the dialog, the parent's log and the current
 * directory. That directory belongs to the whole process and the dialog moves it while browsing,
 * so a good part of the checks is about when it returns to where the dialog found it.
 */
#include "GuiTestSupport.h"
#include "RecordingGuiTest.h"
#include "TempDir.h"
#include "engine/gui/FakeFont.h"
#include "engine/io/CurrentDirectory.h"
#include "engine/video/RecordingVideoDriver.h"

#include "core/Keycodes.h"
#include "core/os.h"
#include "gui/IGUIButton.h"
#include "gui/IGUIFileOpenDialog.h"
#include "gui/IGUIListBox.h"
#include "gui/IGUIStaticText.h"
#include "io/CFileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace vuz;
using namespace vuz::gui;

namespace {

typedef core::rect<s32> Rect;

// A name with bytes above 0x7F: "café.txt" in UTF-8.
const char* const HIGH_NAME = "caf\xC3\xA9.txt";

// A folder of files and sub-folders entered as the working directory, and a
// recording parent (0, 0, 480, 320) for the dialogs; the skin's window font
// draws glyphs 8 pixels wide and lines 12 high.
class GuiFileOpenDialog : public ::testing::Test
{
protected:
    // The folder is filled before the process enters it, and both happen before a dialog exists,
    // since a dialog lists the working directory it finds. start is read back from the process
    // instead of taken from folder.root(), so later comparisons use the spelling that current()
    // returns.
    GuiFileOpenDialog()
        : fileSystem(new io::CFileSystem()), driver(new test::RecordingVideoDriver()),
          env(new CGUIEnvironment(fileSystem, driver, nullptr)), hub(env), font(new test::FakeFont(8, 12))
    {
        os::Timer::setTime(0);
        folder.write("alpha.txt", "a");
        folder.write("beta.dat", "b");
        folder.write("sub/inner.txt", "i");
        folder.write(HIGH_NAME, "c");
        std::filesystem::create_directories(folder.path("empty"));
        here.change(folder.root());
        start = test::CurrentDirectory::current();
        env->getSkin()->setFont(font, EGDF_WINDOW);
        parent = test::addRecording(env, env, "parent", Rect(0, 0, 480, 320), &log);
    }
    // The environment goes first, while the driver, font and file system it was given still have
    // the fixture's own reference.
    ~GuiFileOpenDialog() override
    {
        env->drop();
        font->drop();
        driver->drop();
        fileSystem->drop();
    }

    IGUIFileOpenDialog* open(bool modal = false) { return hub->addFileOpenDialog(L"Open", modal, parent); }

    // The n-th child of the type, in the order the dialog made them.
    template <typename T>
    static T* part(IGUIElement* dialog, EGUI_ELEMENT_TYPE type, u32 n = 0)
    {
        return test::childOfType<T>(dialog, type, n);
    }
    // The three buttons differ by creation order alone: 0 is close, 1 is OK, 2 is cancel. If the
    // dialog makes them in another order, these helpers must follow, or tests will press the wrong
    // button.
    static IGUIButton* closeButton(IGUIElement* d) { return part<IGUIButton>(d, EGUI_ELEMENT_BUTTON, 0); }
    static IGUIButton* okButton(IGUIElement* d) { return part<IGUIButton>(d, EGUI_ELEMENT_BUTTON, 1); }
    static IGUIButton* cancelButton(IGUIElement* d) { return part<IGUIButton>(d, EGUI_ELEMENT_BUTTON, 2); }
    static IGUIListBox* list(IGUIElement* d) { return part<IGUIListBox>(d, EGUI_ELEMENT_LIST_BOX); }
    static IGUIStaticText* folderLine(IGUIElement* d) { return part<IGUIStaticText>(d, EGUI_ELEMENT_STATIC_TEXT); }

    // Copies the texts out row by row, so the result stays usable after the dialog enters another
    // folder and refills its list.
    static std::vector<std::wstring> items(IGUIElement* dialog)
    {
        std::vector<std::wstring> found;
        IGUIListBox* box = list(dialog);
        for (u32 i = 0; i < box->getItemCount(); ++i)
            found.push_back(box->getListItem(i));
        return found;
    }
    // Selects the list's first row twice, whatever the list holds.
    static void chooseFirstRow(IGUIElement* dialog)
    {
        IGUIListBox* box = list(dialog);
        // An empty list has no row to select. The extra row gives the dialog a selection with no
        // folder entry behind it, which it has to ignore.
        if (box->getItemCount() == 0)
            box->addItem(L"stray");
        box->setSelected(0);
        dialog->OnEvent(test::gui(EGUI_EVENT_LIST_BOX_CHANGED, box));
        dialog->OnEvent(test::gui(EGUI_EVENT_LIST_BOX_SELECTED_AGAIN, box));
    }
    // Selects the entry as a click in the list does, once or a second time.
    static void choose(IGUIElement* dialog, const char* name, bool again = false)
    {
        const std::vector<std::wstring> names = items(dialog);
        const core::stringw wide(name);
        const auto it = std::find(names.begin(), names.end(), std::wstring(wide.c_str()));
        // A missing name would otherwise select the index one past the last row. The failed
        // assertion leaves just this helper; the calling test carries on.
        ASSERT_NE(names.end(), it) << name;
        IGUIListBox* box = list(dialog);
        // The event names the list box but carries no row, so the selection has to be in place
        // before the event is sent.
        box->setSelected(static_cast<s32>(it - names.begin()));
        dialog->OnEvent(test::gui(again ? EGUI_EVENT_LIST_BOX_SELECTED_AGAIN : EGUI_EVENT_LIST_BOX_CHANGED, box));
    }
    static void chooseTwice(IGUIElement* dialog, const char* name)
    {
        choose(dialog, name);
        choose(dialog, name, true);
    }
    // Widens byte by byte as the dialog does, with no UTF-8 decoding: the two bytes of the
    // accented letter become two characters.
    static std::wstring wide(const std::string& bytes) { return core::stringw(bytes.c_str()).c_str(); }
    bool logged(const std::string& entry) const { return std::count(log.begin(), log.end(), entry) > 0; }
    test::RecordingElement* recordingParent() { return static_cast<test::RecordingElement*>(parent); }

    test::TempDir folder;
    // Declared after the folder: the process leaves it before it goes.
    test::CurrentDirectory here;
    std::string start;
    // An entry is the element's name, a colon, and the event with its number. In these tests gui5
    // is a button click, gui8 and gui9 are a first and a repeated choice in the list, gui10
    // reports a file and gui11 a cancel; mouse0 is a left press and mouse6 a move.
    test::EventLog log;
    io::CFileSystem* fileSystem;
    test::RecordingVideoDriver* driver;
    CGUIEnvironment* env;
    // The same object as env seen through its interface, so calls that leave out arguments take
    // the interface's defaults.
    IGUIEnvironment* hub;
    test::FakeFont* font;
    IGUIElement* parent;
};

struct CentringCase
{
    s32 parentWidth, parentHeight;
    Rect expected;
};

TEST_F(GuiFileOpenDialog, SitsInTheMiddleOfItsParentWithHalvesTruncatedTowardZero)
{
    // The dialog measures 350 x 250. In a 480 x 320 parent it starts at (480 - 350) / 2 = 65 and
    // (320 - 250) / 2 = 35; in a 351 x 251 parent the spare pixel halves to 0.
    const CentringCase cases[] = {
        {480, 320, Rect(65, 35, 415, 285)},
        {351, 251, Rect(0, 0, 350, 250)},
        // (100 - 350) / 2 and (49 - 250) / 2: -125 and -100, not -101.
        {100, 49, Rect(-125, -100, 225, 150)},
    };
    for (const CentringCase& c : cases) {
        IGUIElement* holder =
            test::addRecording(env, env, "holder", Rect(0, 0, c.parentWidth, c.parentHeight), nullptr);
        EXPECT_EQ(c.expected, hub->addFileOpenDialog(nullptr, false, holder)->getRelativePosition())
            << c.parentWidth << "x" << c.parentHeight;
    }
}

TEST_F(GuiFileOpenDialog, HasItsButtonsListAndFolderLineAsSubElements)
{
    IGUIFileOpenDialog* dialog = open();
    IGUISkin* skin = env->getSkin();
    const s32 b = skin->getSize(EGDS_WINDOW_BUTTON_WIDTH);
    EXPECT_EQ(EGUI_ELEMENT_FILE_OPEN_DIALOG, dialog->getType());
    EXPECT_STREQ(L"Open", dialog->getText());
    EXPECT_STREQ(L"", dialog->getFileName());
    EXPECT_TRUE(dialog->isTabGroup());

    struct PartCase
    {
        const char* name;
        IGUIElement* element;
        Rect rectangle;
        const wchar_t* text;
    };
    // Positions are relative to the 350 x 250 dialog. The close button is a square of side b whose
    // right edge stays 4 pixels inside the dialog's, hence 346 - b as its left.
    const PartCase parts[] = {
        {"close", closeButton(dialog), Rect(346 - b, 3, 346, 3 + b), L""},
        {"ok", okButton(dialog), Rect(270, 30, 340, 50), skin->getDefaultText(EGDT_MESSAGE_BOX_OKAY)},
        {"cancel", cancelButton(dialog), Rect(270, 55, 340, 75), skin->getDefaultText(EGDT_MESSAGE_BOX_CANCEL)},
        {"list", list(dialog), Rect(10, 55, 260, 230), nullptr},
        {"folder", folderLine(dialog), Rect(10, 30, 260, 50), nullptr},
    };
    // The exact count makes a sixth part fail here, even if the five listed ones are right.
    ASSERT_EQ(5u, dialog->getChildren().size());
    for (const PartCase& p : parts) {
        ASSERT_NE(nullptr, p.element) << p.name;
        EXPECT_EQ(p.rectangle, p.element->getRelativePosition()) << p.name;
        EXPECT_TRUE(p.element->isSubElement()) << p.name;
        if (p.text) {
            EXPECT_STREQ(p.text, p.element->getText()) << p.name;
        }
    }
    EXPECT_FALSE(closeButton(dialog)->isTabStop());
    EXPECT_STREQ(skin->getDefaultText(EGDT_WINDOW_CLOSE), closeButton(dialog)->getToolTipText().c_str());

    // Growing the dialog keeps the buttons at the right edge and stretches the list.
    dialog->setRelativePosition(Rect(0, 0, 450, 300));
    // The dialog grew by 100 in width and 50 in height. OK moves from 270 to 370 at the same size,
    // the list's right and bottom edges go from 260 to 360 and from 230 to 280, and the folder
    // line just widens.
    EXPECT_EQ(Rect(370, 30, 440, 50), okButton(dialog)->getRelativePosition());
    EXPECT_EQ(Rect(10, 55, 360, 280), list(dialog)->getRelativePosition());
    EXPECT_EQ(Rect(10, 30, 360, 50), folderLine(dialog)->getRelativePosition());
}

TEST_F(GuiFileOpenDialog, ListsTheWorkingFolderWithFolderAndFileIcons)
{
    IGUIFileOpenDialog* dialog = open();
    IGUISkin* skin = env->getSkin();
    const s32 folderIcon = static_cast<s32>(skin->getIcon(EGDI_DIRECTORY));
    const s32 fileIcon = static_cast<s32>(skin->getIcon(EGDI_FILE));
    // With equal icons the comparisons below could not tell a folder from a file.
    ASSERT_NE(folderIcon, fileIcon);

    // Folders first, then files, as the file list orders them.
    struct Entry
    {
        std::wstring name;
        s32 icon;
    };
    // Order matters, as rows are compared by index. The last name is expected in widened form:
    // byte 0xC3 is 195, which read as a signed char is 195 - 256 = -61, and it sits at index 3,
    // right after "caf".
    const Entry expected[] = {
        {L"..", folderIcon},     {L"empty", folderIcon},   {L"sub", folderIcon},
        {L"alpha.txt", fileIcon}, {L"beta.dat", fileIcon}, {wide(HIGH_NAME), fileIcon},
    };
    IGUIListBox* box = list(dialog);
    ASSERT_EQ(6u, box->getItemCount());
    for (u32 i = 0; i < 6; ++i) {
        EXPECT_EQ(expected[i].name, box->getListItem(i)) << i;
        EXPECT_EQ(expected[i].icon, box->getIcon(i)) << i;
    }
    // Each byte is widened on its own, sign and all.
    EXPECT_EQ(static_cast<wchar_t>(-61), box->getListItem(5)[3]);
    EXPECT_EQ(wide(start), std::wstring(folderLine(dialog)->getText()));
}

TEST_F(GuiFileOpenDialog, ChoosingAFolderOnceClearsTheNameAndTwiceEntersIt)
{
    IGUIFileOpenDialog* dialog = open();
    // One choice is enough to set the full name, which is the folder, a slash and the entry.
    choose(dialog, "alpha.txt");
    EXPECT_EQ(wide(start + "/alpha.txt"), std::wstring(dialog->getFileName()));

    // The file name from the step before must not survive a folder choice, or OK would report a
    // file that is no longer selected. The working directory stays put until the second choice.
    choose(dialog, "sub");
    EXPECT_STREQ(L"", dialog->getFileName());
    EXPECT_EQ(start, test::CurrentDirectory::current());

    choose(dialog, "sub", true);
    EXPECT_STREQ(L"", dialog->getFileName());
    EXPECT_EQ(start + "/sub", test::CurrentDirectory::current());
    EXPECT_EQ((std::vector<std::wstring>{L"..", L"inner.txt"}), items(dialog));
    EXPECT_EQ(wide(start + "/sub"), std::wstring(folderLine(dialog)->getText()));
    // Every choice climbs on to the parent, entering a folder too.
    EXPECT_EQ((test::EventLog{"parent:gui8", "parent:gui8", "parent:gui9"}), log);

    // ".." is an ordinary row and takes the same two steps as a named folder. The six rows show
    // that the list was filled anew.
    chooseTwice(dialog, "..");
    EXPECT_EQ(start, test::CurrentDirectory::current());
    EXPECT_EQ(6u, items(dialog).size());
}

TEST_F(GuiFileOpenDialog, TwoClicksOnTheListsFirstRowGoUpAFolder)
{
    IGUIFileOpenDialog* dialog = open(true);
    // The list lies at (75, 90, 325, 265) on the screen; its first row is "..".
    const Rect box = list(dialog)->getAbsolutePosition();
    // The dialog stands at (65, 35) and the list at (10, 55) inside it, which gives 75 and 90; the
    // far corner is 65 + 260 = 325 and 35 + 230 = 265. The point clicked below, (100, 92), is
    // therefore 2 pixels under the list's top edge.
    ASSERT_EQ(Rect(75, 90, 325, 265), box);
    // These events go through the environment and not straight to the dialog, so the list box
    // itself has to turn the second click into a repeated choice.
    for (int clicks = 0; clicks < 2; ++clicks) {
        env->postEventFromUser(test::mouse(EMIE_LMOUSE_PRESSED_DOWN, 100, 92));
        env->postEventFromUser(test::mouse(EMIE_LMOUSE_LEFT_UP, 100, 92));
    }
    // This is the directory that holds the temporary folder. Its contents are unknown, so only the
    // path is checked.
    const std::string up = std::filesystem::path(start).parent_path().string();
    EXPECT_EQ(up, test::CurrentDirectory::current());
    EXPECT_EQ(wide(up), std::wstring(folderLine(dialog)->getText()));
    EXPECT_STREQ(L"", dialog->getFileName());
    // Cancelling returns to the starting folder even from above it.
    test::clickByKey(cancelButton(dialog));
    EXPECT_EQ(start, test::CurrentDirectory::current());
}

TEST_F(GuiFileOpenDialog, AFileChosenTwiceIsReportedByItsFullNameAtOk)
{
    IGUIFileOpenDialog* dialog = open(true);
    IGUIElement* screen = dialog->getParent();
    ASSERT_EQ(EGUI_ELEMENT_MODAL_SCREEN, screen->getType());
    std::wstring reported;
    std::string folderAtReport;
    // Name and folder are copied inside the handler, because after the click the dialog is gone
    // and its directory change undone. The copies show what a real parent would see at the moment
    // of the report.
    recordingParent()->onEvent = [&](const SEvent& e) {
        if (e.eventType == EET_GUI_EVENT && e.GUIEvent.kind == EGUI_EVENT_FILE_SELECTED) {
            EXPECT_EQ(dialog, e.GUIEvent.caller);
            EXPECT_EQ(nullptr, e.GUIEvent.element);
            reported = static_cast<IGUIFileOpenDialog*>(e.GUIEvent.caller)->getFileName();
            folderAtReport = test::CurrentDirectory::current();
        }
    };

    // Enters the sub-folder first so that the reported path differs from the starting folder, then
    // clears the log to leave just the file's events.
    chooseTwice(dialog, "sub");
    log.clear();
    choose(dialog, "inner.txt");
    choose(dialog, "inner.txt", true);
    // The second choice is the dialog's own: the parent sees only the first.
    EXPECT_EQ((test::EventLog{"parent:gui8"}), log);
    EXPECT_EQ(wide(start + "/sub/inner.txt"), std::wstring(dialog->getFileName()));
    // Choosing a file twice does not close the dialog: it is still the modal screen's child, and
    // the report waits for OK.
    ASSERT_EQ(1u, screen->getChildren().size());

    test::clickByKey(okButton(dialog));
    EXPECT_EQ(wide(start + "/sub/inner.txt"), reported);
    // The full name stays good: the folder the dialog found is back before the report.
    EXPECT_EQ(start, folderAtReport);
    EXPECT_EQ(start, test::CurrentDirectory::current());
    EXPECT_TRUE(logged("parent:gui10"));
    // Dialog and modal screen are gone.
    EXPECT_TRUE(parent->getChildren().empty());
}

TEST_F(GuiFileOpenDialog, AHighByteNameNarrowsBackToThePathOnDisk)
{
    IGUIFileOpenDialog* dialog = open();
    chooseTwice(dialog, HIGH_NAME);
    // Narrowing undoes the widening for each character: -61 becomes byte 0xC3 again. A program can
    // thus turn getFileName() back into a path that opens the file.
    const core::stringc narrowed(dialog->getFileName());
    EXPECT_EQ(start + "/" + HIGH_NAME, std::string(narrowed.c_str()));
    EXPECT_TRUE(std::filesystem::exists(narrowed.c_str()));
}

TEST_F(GuiFileOpenDialog, CancelAndCloseGiveUpAndPutTheFolderBack)
{
    const char* const buttons[] = {"cancel", "close"};
    for (const char* which : buttons) {
        log.clear();
        // Modal, so the empty parent checked below means that the screen around the dialog has
        // gone as well.
        IGUIFileOpenDialog* dialog = open(true);
        chooseTwice(dialog, "sub");
        // With a file already chosen there is a name that could be reported by mistake; giving up
        // must send gui11 and no gui10.
        chooseTwice(dialog, "inner.txt");
        ASSERT_EQ(start + "/sub", test::CurrentDirectory::current());
        test::clickByKey(std::string(which) == "cancel" ? cancelButton(dialog) : closeButton(dialog));
        EXPECT_TRUE(logged("parent:gui11")) << which;
        EXPECT_FALSE(logged("parent:gui10")) << which;
        EXPECT_TRUE(parent->getChildren().empty()) << which;
        EXPECT_EQ(start, test::CurrentDirectory::current()) << which;
    }
}

TEST_F(GuiFileOpenDialog, AParentMayRemoveTheDialogWhileItReports)
{
    IGUIFileOpenDialog* dialog = open();
    // The handler removes the dialog in the middle of its own event handling. The dialog has to
    // stay alive until that call returns, and must cope with being out of its parent already.
    recordingParent()->onEvent = [&](const SEvent& e) {
        if (e.eventType == EET_GUI_EVENT && e.GUIEvent.kind == EGUI_EVENT_FILE_CHOOSE_CANCELLED)
            e.GUIEvent.caller->remove();
    };
    // Nothing else holds it, not even the focus.
    ASSERT_EQ(nullptr, env->getFocus());
    // The missing focus matters because a focus reference would keep the dialog alive by itself
    // and the test would prove nothing.
    test::clickByKey(cancelButton(dialog));
    EXPECT_TRUE(logged("parent:gui11"));
    EXPECT_TRUE(parent->getChildren().empty());
}

TEST_F(GuiFileOpenDialog, OkWithoutAFileIsPassedOnAndTheDialogStays)
{
    // Both cases leave the file name empty: nothing touched at all, and a folder chosen once.
    const char* const chosen[] = {nullptr, "sub"};
    for (const char* name : chosen) {
        log.clear();
        IGUIFileOpenDialog* dialog = open();
        if (name)
            choose(dialog, name);
        // Drops the gui8 left by choosing the folder, so that the click is the sole entry
        // expected.
        log.clear();
        test::clickByKey(okButton(dialog));
        EXPECT_EQ((test::EventLog{"parent:gui5"}), log) << (name ? name : "nothing");
        ASSERT_EQ(1u, parent->getChildren().size());
        EXPECT_EQ(dialog, *parent->getChildren().begin());
        // The next round counts one child of the parent again, so this dialog has to leave first.
        dialog->remove();
    }
}

TEST_F(GuiFileOpenDialog, TheFolderComesBackOnceWhenTheDialogGoes)
{
    // Going with its parent.
    IGUIElement* holder = test::addRecording(env, env, "holder", Rect(0, 0, 480, 320), nullptr);
    chooseTwice(hub->addFileOpenDialog(nullptr, false, holder), "sub");
    ASSERT_EQ(start + "/sub", test::CurrentDirectory::current());
    // No button is pressed here: the directory comes back because the dialog is destroyed along
    // with its holder.
    holder->remove();
    EXPECT_EQ(start, test::CurrentDirectory::current());

    // A dialog someone still holds after it closed leaves later changes alone.
    IGUIFileOpenDialog* dialog = open();
    // The extra reference keeps the object alive past the cancel, which separates closing from
    // destruction. Closing restores the folder; the drop at the end, after the test has moved to
    // "empty", must not restore it a second time.
    dialog->grab();
    chooseTwice(dialog, "sub");
    test::clickByKey(cancelButton(dialog));
    EXPECT_EQ(start, test::CurrentDirectory::current());
    ASSERT_TRUE(here.change(start + "/empty"));
    dialog->drop();
    EXPECT_EQ(start + "/empty", test::CurrentDirectory::current());
}

TEST_F(GuiFileOpenDialog, ADragKeepsThePointerInsideTheParentShrunkByOne)
{
    // The helper receives a way to open the dialog and the rectangle where it starts, the centred
    // place in the 480 x 320 parent.
    test::expectDragInsideParentShrunkByOne(env, [this] { return open(); }, Rect(65, 35, 415, 285));
}

TEST_F(GuiFileOpenDialog, ReleaseOrFocusLossEndsTheDrag)
{
    const SEvent enders[] = {test::mouse(EMIE_LMOUSE_LEFT_UP, 0, 0), test::gui(EGUI_EVENT_FOCUS_LOST, nullptr)};
    for (const SEvent& end : enders) {
        IGUIFileOpenDialog* dialog = open();
        // The press starts a drag at (100, 100) and the move to (110, 100) shifts the dialog by 10
        // to the right, from 65 to 75. The later move to (150, 150) must leave that rectangle as
        // it is.
        dialog->OnEvent(test::mouse(EMIE_LMOUSE_PRESSED_DOWN, 100, 100));
        dialog->OnEvent(test::mouse(EMIE_MOUSE_MOVED, 110, 100));
        dialog->OnEvent(end);
        log.clear();
        // Without a drag the move goes on to the parent.
        EXPECT_FALSE(dialog->OnEvent(test::mouse(EMIE_MOUSE_MOVED, 150, 150)));
        EXPECT_EQ(Rect(75, 35, 425, 285), dialog->getRelativePosition());
        EXPECT_EQ((test::EventLog{"parent:mouse6"}), log);
        dialog->remove();
    }
}

TEST_F(GuiFileOpenDialog, TheWheelGoesToTheListAndADisabledDialogPassesAllOn)
{
    IGUIFileOpenDialog* dialog = open();
    SEvent wheel = test::mouse(EMIE_MOUSE_WHEEL, 0, 0);
    wheel.wheel = -1.0f;
    // The dialog reports the wheel as handled, so nothing climbs to the parent and the log stays
    // empty.
    EXPECT_TRUE(dialog->OnEvent(wheel));
    EXPECT_TRUE(log.empty());

    dialog->setEnabled(false);
    // Enabled, these would start a drag, move the dialog and close it. Disabled, they show up at
    // the parent in the same order, while the position and the child count stay unchanged.
    const SEvent passed[] = {test::mouse(EMIE_LMOUSE_PRESSED_DOWN, 100, 100),
                             test::mouse(EMIE_MOUSE_MOVED, 120, 120),
                             test::gui(EGUI_EVENT_BUTTON_CLICKED, cancelButton(dialog))};
    for (const SEvent& e : passed)
        EXPECT_FALSE(dialog->OnEvent(e));
    EXPECT_EQ((test::EventLog{"parent:mouse0", "parent:mouse6", "parent:gui5"}), log);
    EXPECT_EQ(Rect(65, 35, 415, 285), dialog->getRelativePosition());
    EXPECT_EQ(1u, parent->getChildren().size());
}

TEST_F(GuiFileOpenDialog, WithoutASkinOrFileSystemTheListStaysEmpty)
{
    // No skin: plain texts, a 15-pixel close button, no list.
    env->setSkin(nullptr);
    IGUIFileOpenDialog* plain = open();
    // The right edge is still 346, and 346 - 15 = 331 gives the left.
    EXPECT_EQ(Rect(331, 3, 346, 18), closeButton(plain)->getRelativePosition());
    EXPECT_STREQ(L"Close", closeButton(plain)->getToolTipText().c_str());
    EXPECT_STREQ(L"OK", okButton(plain)->getText());
    EXPECT_STREQ(L"Cancel", cancelButton(plain)->getText());
    EXPECT_EQ(0u, list(plain)->getItemCount());
    // Without a skin there is no frame, only the children draw.
    plain->draw();
    // The file system is present here but the list was not filled, so the helper's added row must
    // not lead to a file name.
    chooseFirstRow(plain);
    EXPECT_STREQ(L"", plain->getFileName());

    // No file system: nothing listed, nothing chosen, the folder stays.
    CGUIEnvironment* bare = new CGUIEnvironment(nullptr, driver, nullptr);
    // Without a parent the dialog's modal screen goes under the root element, which is why the
    // root is checked for children after the cancel.
    IGUIFileOpenDialog* dialog = bare->addFileOpenDialog(L"Open", true, nullptr, 7);
    EXPECT_EQ(7, dialog->getID());
    EXPECT_EQ(0u, list(dialog)->getItemCount());
    EXPECT_STREQ(L"", folderLine(dialog)->getText());
    chooseFirstRow(dialog);
    EXPECT_STREQ(L"", dialog->getFileName());
    // Cancelling has to work with no file system to restore a folder through.
    test::clickByKey(cancelButton(dialog));
    EXPECT_TRUE(bare->getRootGUIElement()->getChildren().empty());
    EXPECT_EQ(start, test::CurrentDirectory::current());
    bare->drop();
}

TEST_F(GuiFileOpenDialog, DrawsItsFrameAndCaptionThroughTheSkin)
{
    test::expectWindowFrameAndCaption(env, driver, font, open(), L"Open");
}

TEST_F(GuiFileOpenDialog, AModalDialogSitsInAScreenThatHasTheFocusInside)
{
    // Three ways to place a dialog: in a given parent, on the root when none is given, and within
    // a modal screen of its own.
    IGUIFileOpenDialog* loose = hub->addFileOpenDialog(L"Loose", false, parent, 3);
    EXPECT_EQ(parent, loose->getParent());
    EXPECT_EQ(3, loose->getID());
    IGUIFileOpenDialog* onRoot = hub->addFileOpenDialog(nullptr, false);
    EXPECT_EQ(env->getRootGUIElement(), onRoot->getParent());
    EXPECT_STREQ(L"", onRoot->getText());

    IGUIFileOpenDialog* modal = open(true);
    IGUIElement* screen = modal->getParent();
    EXPECT_EQ(EGUI_ELEMENT_MODAL_SCREEN, screen->getType());
    EXPECT_EQ(parent, screen->getParent());
    // The same rectangle as for a dialog placed directly in the parent: the screen in between does
    // not shift it.
    EXPECT_EQ(Rect(65, 35, 415, 285), modal->getRelativePosition());
    EXPECT_EQ(modal, env->getFocus());
}

} // namespace
