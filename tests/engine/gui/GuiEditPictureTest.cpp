// Edit boxes (a selection, a wrapped multi-line box with its caret, a
// password box, a disabled box), a tab control whose captions overflow, and a
// file-open dialog over a test folder, drawn on the GL ES driver turned as the
// game turns it.

#include "GuiPictureSupport.h"
#include "GuiTestSupport.h"
#include "TempDir.h"
#include "engine/io/CurrentDirectory.h"

#include "core/Keycodes.h"
#include "core/os.h"
#include "gui/CGUIEditBox.h"
#include "gui/IGUIButton.h"
#include "gui/IGUIFileOpenDialog.h"
#include "gui/IGUIFont.h"
#include "gui/IGUISkin.h"
#include "gui/IGUIStaticText.h"
#include "gui/IGUITabControl.h"
#include "io/CFileSystem.h"

#include <filesystem>

namespace {

using namespace vuz;
using namespace vuz::gui;
using test::logicalPixel;
using test::Pixel;
using test::sameRGB;
typedef core::rect<s32> Rect;

constexpr u32 EDIT_CLEAR = 0xFF483828;

using test::typed;

class GuiEditPicture : public test::GuiPictureTest
{
protected:
    void SetUp() override
    {
        test::GuiPictureTest::SetUp();
        if (!Driver)
            return;
        // The dialog lists the working folder through the environment's file system.
        Env->drop();
        FileSystem = new io::CFileSystem();
        Env = new CGUIEnvironment(FileSystem, Driver, nullptr);
        Gui = Env;
    }
    void TearDown() override
    {
        if (FileSystem)
            FileSystem->drop();
        test::GuiPictureTest::TearDown();
    }

    io::CFileSystem* FileSystem = nullptr;
};

// tests/output/gui_edit.png in the build tree.
TEST_F(GuiEditPicture, EditBoxesATabControlAndTheFileOpenDialog)
{
    test::TempDir folder;
    folder.write("alpha.txt", "a");
    folder.write("beta.dat", "b");
    folder.write("levels/one.xml", "1");
    folder.write("caf\xC3\xA9.txt", "c");
    std::filesystem::create_directories(folder.path("sounds"));
    test::CurrentDirectory here(folder.root());
    IGUISkin* skin = Env->getSkin();

    // The edit boxes down the left.
    IGUIEditBox* selected = Gui->addEditBox(L"Scrapvale", Rect(5, 80, 125, 100));
    IGUIEditBox* wrapped = Gui->addEditBox(L"The crane lifts the rusty crate over the", Rect(5, 105, 125, 165));
    wrapped->setMultiLine(true);
    wrapped->setWordWrap(true);
    IGUIEditBox* password = Gui->addEditBox(L"secret", Rect(5, 170, 125, 190));
    password->setPasswordBox(true);
    IGUIEditBox* disabled = Gui->addEditBox(L"Locked", Rect(5, 195, 125, 215));
    disabled->setEnabled(false);

    // A tab control along the top whose captions do not fit.
    IGUITabControl* tabs = Gui->addTabControl(Rect(5, 5, 475, 65), nullptr, true, true);
    const wchar_t* captions[] = {L"Actors", L"Triggers", L"Layers",  L"Pickups", L"Sounds",
                                 L"Lights", L"Paths",    L"Cameras", L"Music",   L"Scripts"};
    for (const wchar_t* caption : captions)
        tabs->addTab(caption);
    tabs->setActiveTab(1);

    // The dialog centred in a parent that fills the lower right.
    IGUIElement* corner = Gui->addStaticText(nullptr, Rect(130, 70, 480, 320), false, false);
    IGUIFileOpenDialog* dialog = Gui->addFileOpenDialog(L"Open a level", false, corner);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getAbsolutePosition(), Rect(130, 70, 480, 320));

    // "vale" selected in the first box, which has the focus while the tree is drawn.
    ASSERT_TRUE(Env->setFocus(selected));
    selected->OnEvent(test::key(KEY_END));
    for (int i = 0; i < 4; ++i)
        selected->OnEvent(test::key(KEY_LEFT, true));
    os::Timer::setTime(1000);
    beginFrame(EDIT_CLEAR);
    Env->drawAll();
    // Drawn last, the caret leaves the line's rectangle starting at it: between "Scrap" and "vale".
    const core::position2d<s32> selectedCaret = static_cast<CGUIEditBox*>(selected)->getLineRect().UpperLeftCorner;
    const s32 lineTop = selectedCaret.Y;

    // Then the wrapped box takes the focus and a key, and is drawn again over
    // itself 100 ms later with its caret showing.
    ASSERT_TRUE(Env->setFocus(wrapped));
    wrapped->OnEvent(test::key(KEY_END, false, true));
    wrapped->OnEvent(typed(L' '));
    for (wchar_t c : std::wstring(L"gap"))
        wrapped->OnEvent(typed(c));
    os::Timer::setTime(1100);
    wrapped->draw();
    const Rect caret = static_cast<CGUIEditBox*>(wrapped)->getLineRect();
    endFrame();

    // The captions overflow: both scroll buttons show.
    int scrollButtons = 0;
    for (IGUIElement* child : tabs->getChildren())
        scrollButtons += child->getType() == EGUI_ELEMENT_BUTTON && child->isVisible();
    EXPECT_EQ(scrollButtons, 2);

    // The wrapped text broke into lines and never scrolled sideways.
    EXPECT_GT(static_cast<CGUIEditBox*>(wrapped)->getBrokenLines().size(), 2u);
    EXPECT_EQ(static_cast<CGUIEditBox*>(wrapped)->getHorizontalScroll(), 0);

    // The highlight lies behind the selected characters "vale", not behind "Scrap".
    IGUIFont* font = skin->getFont();
    const s32 selectionLeft = selectedCaret.X;
    const s32 textLeft = selectionLeft - font->getDimension(L"Scrap").Width;
    const s32 selectionRight = selectionLeft + font->getDimension(L"vale").Width;
    const Pixel highlight = test::pixelOf(skin->getColor(EGDC_HIGHLIGHT).color);
    auto highlighted = [&](s32 left, s32 right) {
        int count = 0;
        for (s32 py = lineTop; py < lineTop + font->getDimension(L"A").Height; ++py)
            for (s32 px = left; px < right; ++px)
                count += sameRGB(logicalPixel(px, py), highlight);
        return count;
    };
    EXPECT_EQ(highlighted(textLeft, selectionLeft), 0);
    EXPECT_GT(highlighted(selectionLeft, selectionRight), (selectionRight - selectionLeft) * 4);

    // Ink at the caret: the "_" sits on the caret's line, at its left.
    const s32 ink = static_cast<s32>(skin->getColor(EGDC_BUTTON_TEXT).getRed());
    int inked = 0;
    for (s32 py = caret.UpperLeftCorner.Y; py < caret.UpperLeftCorner.Y + font->getDimension(L"_").Height; ++py)
        for (s32 px = caret.UpperLeftCorner.X; px < caret.UpperLeftCorner.X + font->getDimension(L"_").Width; ++px)
            inked += std::abs(static_cast<s32>(logicalPixel(px, py).r) - ink) < 40;
    EXPECT_GT(inked, 2);

    test::writeScreenPicture(Driver, "gui_edit.png");
}

} // namespace
