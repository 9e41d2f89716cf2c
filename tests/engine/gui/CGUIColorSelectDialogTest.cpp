/*
 * Tests the colour dialog from outside: what it builds, how it answers events and what it draws.
 * The fixture opens a dialog in a recording parent, and its helpers find the dialog's buttons,
 * ring, boxes and bars by element type and index, so the tests depend on the order in which the
 * dialog makes its children. Events are then sent to the dialog or its children, and the parent's
 * log shows which of them the dialog let through and which it kept. Pixel tests read the ring back
 * from the image that the recording driver was given. Tests that look at the log clear it after
 * their set-up steps when those may have written to it.
 */
#include "GuiTestSupport.h"
#include "RecordingGuiTest.h"
#include "RecordingSpriteBank.h"

#include "core/Keycodes.h"
#include "core/os.h"
#include "gui/CGUIColorSelectDialog.h"
#include "gui/CGUIImage.h"
#include "gui/IGUIButton.h"
#include "gui/IGUIEditBox.h"
#include "gui/IGUIScrollBar.h"
#include "gui/IGUISkin.h"
#include "video/IImage.h"
#include "video/IVideoDriver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace vuz;
using namespace vuz::gui;

namespace {

typedef core::rect<s32> Rect;

// Rows are numbered in the order the dialog makes them: A, R, G, B, H, S, L. Row 4 is therefore
// the H row with its range up to 360.
const u32 ROWS = 7;
// The ring image's centre and outer radius, in pixels.
const s32 RING_CENTRE = 64;
const s32 RING_RADIUS = 60;

// Dialogs go into a recording parent (0, 0, 480, 320).
class GuiColorSelectDialog : public test::RecordingGuiTest
{
protected:
    GuiColorSelectDialog() : RecordingGuiTest(Rect(0, 0, 480, 320)) {}

    // With modal set, the returned dialog is not a direct child of parent, since a modal screen
    // sits between the two.
    IGUIElement* open(bool modal = false) { return hub->addColorSelectDialog(L"Colour", modal, parent); }

    // Cancel and OK were brought to the front after the close button.
    static IGUIButton* button(IGUIElement* d, u32 n)
    {
        // The index counts only children of the wanted type, in list order. The ring and the rows
        // between the close button and Cancel do not shift it.
        return test::childOfType<IGUIButton>(d, EGUI_ELEMENT_BUTTON, n);
    }
    static IGUIButton* closeButton(IGUIElement* d) { return button(d, 0); }
    static IGUIButton* cancelButton(IGUIElement* d) { return button(d, 1); }
    static IGUIButton* okButton(IGUIElement* d) { return button(d, 2); }
    static CGUIImage* ring(IGUIElement* d) { return test::childOfType<CGUIImage>(d, EGUI_ELEMENT_IMAGE); }
    static IGUIEditBox* edit(IGUIElement* d, u32 row)
    {
        return test::childOfType<IGUIEditBox>(d, EGUI_ELEMENT_EDIT_BOX, row);
    }
    static IGUIScrollBar* bar(IGUIElement* d, u32 row)
    {
        return test::childOfType<IGUIScrollBar>(d, EGUI_ELEMENT_SCROLL_BAR, row);
    }

    // Joins the seven box texts with single spaces, starting at row 0, so that one comparison also
    // shows that no other row has changed. A fresh dialog gives "0 0 0 0 0 0 0".
    static std::wstring texts(IGUIElement* dialog)
    {
        std::wstring all;
        for (u32 row = 0; row < ROWS; ++row)
            all += std::wstring(row ? L" " : L"") + edit(dialog, row)->getText();
        return all;
    }
    // The ring image holds one SColor word per pixel, as the driver uploads it.
    video::SColor ringPixel(s32 dx, s32 dy) const
    {
        video::IImage* image = driver->addedImage(CGUIColorSelectDialog::RING_TEXTURE_NAME);
        const u8* row = static_cast<const u8*>(image->lock()) + (RING_CENTRE + dy) * image->getPitch();
        u32 word = 0;
        // Copying the four bytes avoids reading a u32 through a byte pointer, which alignment and
        // aliasing rules do not allow in general.
        std::memcpy(&word, row + (RING_CENTRE + dx) * sizeof(u32), sizeof(word));
        image->unlock();
        return video::SColor(word);
    }
};

struct ColourCentringCase
{
    s32 parentWidth, parentHeight;
    Rect expected;
};

// The dialog is always 350 x 300 here and its corner is half the difference to the parent's size.
// For 480 x 320 that is (130 / 2, 20 / 2) = (65, 10). A parent of 349 x 299 gives -1 / 2, which
// integer division turns into 0 and not -1, so the dialog stays at the corner.
TEST_F(GuiColorSelectDialog, SitsInTheMiddleOfItsParentWithHalvesTruncatedTowardZero)
{
    const ColourCentringCase cases[] = {
        {480, 320, Rect(65, 10, 415, 310)},
        {351, 301, Rect(0, 0, 350, 300)},
        {349, 299, Rect(0, 0, 350, 300)},
        // Narrower than the dialog: it hangs over the left edge.
        {300, 200, Rect(-25, -50, 325, 250)},
    };
    for (const ColourCentringCase& c : cases) {
        // The holder starts at (5, 5) and not at the origin, so that relative and absolute
        // positions differ and a mix-up of the two would show.
        IGUIElement* holder = test::addRecording(env, env, "holder", Rect(5, 5, 5 + c.parentWidth, 5 + c.parentHeight),
                                                 nullptr);
        // A null caption is accepted and reads back as an empty text.
        IGUIElement* dialog = hub->addColorSelectDialog(nullptr, false, holder);
        EXPECT_EQ(c.expected, dialog->getRelativePosition()) << c.parentWidth << "x" << c.parentHeight;
        EXPECT_EQ(c.expected + core::position2d<s32>(5, 5), dialog->getAbsolutePosition());
        EXPECT_STREQ(L"", dialog->getText());
        // The dialog goes with its holder, so the next case starts with a clean root.
        holder->remove();
    }
}

// Compares the whole children list, in order, with a table. The A, R, G and B rows have three
// children each, and the H, S and L rows four, as their unit text comes between label and box.
// With the close button, the ring, Cancel and OK that makes 28. A new child or a changed order
// breaks the index helpers as well as this table.
TEST_F(GuiColorSelectDialog, MakesItsButtonsRingAndRowsInOrderAsSubElements)
{
    IGUIElement* dialog = open();
    IGUISkin* skin = env->getSkin();
    // The close button is a square of the skin's size whose right edge stays 4 pixels inside the
    // 350 wide dialog, hence 346 - b.
    const s32 b = skin->getSize(EGDS_WINDOW_BUTTON_WIDTH);
    EXPECT_EQ(EGUI_ELEMENT_COLOR_SELECT_DIALOG, dialog->getType());
    EXPECT_STREQ("colorSelectDialog", dialog->getTypeName());
    EXPECT_STREQ(L"Colour", dialog->getText());

    // Per child: kind, rectangle and text; the rows' labels and units are static texts.
    struct ColourChildCase
    {
        EGUI_ELEMENT_TYPE type;
        Rect rectangle;
        const wchar_t* text;
    };
    const ColourChildCase children[] = {
        {EGUI_ELEMENT_BUTTON, Rect(346 - b, 3, 346, 3 + b), L""},
        {EGUI_ELEMENT_IMAGE, Rect(20, 20, 148, 148), L""},
        {EGUI_ELEMENT_STATIC_TEXT, Rect(20, 165, 35, 185), L"A:"},
        {EGUI_ELEMENT_EDIT_BOX, Rect(35, 165, 70, 185), L"0"},
        {EGUI_ELEMENT_SCROLL_BAR, Rect(90, 169, 150, 181), L""},
        {EGUI_ELEMENT_STATIC_TEXT, Rect(20, 205, 35, 225), L"R:"},
        {EGUI_ELEMENT_EDIT_BOX, Rect(35, 205, 70, 225), L"0"},
        {EGUI_ELEMENT_SCROLL_BAR, Rect(90, 209, 150, 221), L""},
        {EGUI_ELEMENT_STATIC_TEXT, Rect(20, 230, 35, 250), L"G:"},
        {EGUI_ELEMENT_EDIT_BOX, Rect(35, 230, 70, 250), L"0"},
        {EGUI_ELEMENT_SCROLL_BAR, Rect(90, 234, 150, 246), L""},
        {EGUI_ELEMENT_STATIC_TEXT, Rect(20, 255, 35, 275), L"B:"},
        {EGUI_ELEMENT_EDIT_BOX, Rect(35, 255, 70, 275), L"0"},
        {EGUI_ELEMENT_SCROLL_BAR, Rect(90, 259, 150, 271), L""},
        {EGUI_ELEMENT_STATIC_TEXT, Rect(180, 205, 195, 225), L"H:"},
        {EGUI_ELEMENT_STATIC_TEXT, Rect(232, 205, 247, 225), L"\u00B0"},
        {EGUI_ELEMENT_EDIT_BOX, Rect(195, 205, 230, 225), L"0"},
        {EGUI_ELEMENT_SCROLL_BAR, Rect(250, 209, 310, 221), L""},
        {EGUI_ELEMENT_STATIC_TEXT, Rect(180, 230, 195, 250), L"S:"},
        {EGUI_ELEMENT_STATIC_TEXT, Rect(232, 230, 247, 250), L"%"},
        {EGUI_ELEMENT_EDIT_BOX, Rect(195, 230, 230, 250), L"0"},
        {EGUI_ELEMENT_SCROLL_BAR, Rect(250, 234, 310, 246), L""},
        {EGUI_ELEMENT_STATIC_TEXT, Rect(180, 255, 195, 275), L"L:"},
        {EGUI_ELEMENT_STATIC_TEXT, Rect(232, 255, 247, 275), L"%"},
        {EGUI_ELEMENT_EDIT_BOX, Rect(195, 255, 230, 275), L"0"},
        {EGUI_ELEMENT_SCROLL_BAR, Rect(250, 259, 310, 271), L""},
        {EGUI_ELEMENT_BUTTON, Rect(270, 55, 340, 75), skin->getDefaultText(EGDT_MESSAGE_BOX_CANCEL)},
        {EGUI_ELEMENT_BUTTON, Rect(270, 30, 340, 50), skin->getDefaultText(EGDT_MESSAGE_BOX_OKAY)},
    };
    const u32 count = sizeof(children) / sizeof(children[0]);
    // This must be an ASSERT: with more children than table entries the loop below would read past
    // the end of the array.
    ASSERT_EQ(count, dialog->getChildren().size());
    u32 i = 0;
    for (IGUIElement* child : dialog->getChildren()) {
        const ColourChildCase& c = children[i];
        EXPECT_EQ(c.type, child->getType()) << i;
        EXPECT_EQ(c.rectangle, child->getRelativePosition()) << i;
        EXPECT_STREQ(c.text, child->getText()) << i;
        EXPECT_TRUE(child->isSubElement()) << i;
        EXPECT_EQ(-1, child->getID()) << i;
        ++i;
    }

    // Each bar spans its row's range in steps of one.
    const s32 maxima[ROWS] = {255, 255, 255, 255, 360, 100, 100};
    // The maxima follow the row order, so the four colour channels end at 255, H at 360 and S and
    // L at 100.
    for (u32 row = 0; row < ROWS; ++row) {
        EXPECT_EQ(maxima[row], bar(dialog, row)->getMax()) << row;
        EXPECT_EQ(1, bar(dialog, row)->getSmallStep()) << row;
        EXPECT_EQ(0, bar(dialog, row)->getPos()) << row;
    }
    EXPECT_TRUE(ring(dialog)->isAlphaChannelUsed());
    EXPECT_FALSE(closeButton(dialog)->isTabStop());
    EXPECT_STREQ(skin->getDefaultText(EGDT_WINDOW_CLOSE), closeButton(dialog)->getToolTipText().c_str());
    EXPECT_STREQ(L"", okButton(dialog)->getToolTipText().c_str());

    // Widening the dialog keeps the buttons at its right edge and the rest in place.
    dialog->setRelativePosition(Rect(65, 10, 465, 310));
    // The dialog grew from 350 to 400 pixels, so whatever is tied to the right edge moves by 50:
    // the close button's edge from 346 to 396, and OK and Cancel from 270 to 320.
    EXPECT_EQ(Rect(396 - b, 3, 396, 3 + b), closeButton(dialog)->getRelativePosition());
    EXPECT_EQ(Rect(320, 30, 390, 50), okButton(dialog)->getRelativePosition());
    EXPECT_EQ(Rect(320, 55, 390, 75), cancelButton(dialog)->getRelativePosition());
    EXPECT_EQ(Rect(20, 20, 148, 148), ring(dialog)->getRelativePosition());
    EXPECT_EQ(Rect(250, 259, 310, 271), bar(dialog, 6)->getRelativePosition());
}

// The bank records each sprite it is asked to draw. One draw of the button must give exactly one
// sprite, in the skin's symbol colour.
TEST_F(GuiColorSelectDialog, TheCloseButtonShowsTheSkinsCloseIconWhenTheSkinHasABank)
{
    test::RecordingSpriteBank* bank = new test::RecordingSpriteBank();
    IGUISkin* skin = env->getSkin();
    skin->setSpriteBank(bank);
    IGUIElement* dialog = open();

    closeButton(dialog)->draw();
    ASSERT_EQ(1u, bank->Draws.size());
    EXPECT_EQ(skin->getIcon(EGDI_WINDOW_CLOSE), bank->Draws[0].index);
    EXPECT_EQ(skin->getColor(EGDC_WINDOW_SYMBOL), bank->Draws[0].color);
    EXPECT_FALSE(bank->Draws[0].loop);

    // Pressed, it shows the same icon.
    closeButton(dialog)->setPressed(true);
    closeButton(dialog)->draw();
    ASSERT_EQ(2u, bank->Draws.size());
    EXPECT_EQ(skin->getIcon(EGDI_WINDOW_CLOSE), bank->Draws[1].index);
    EXPECT_EQ(skin->getColor(EGDC_WINDOW_SYMBOL), bank->Draws[1].color);
    // The skin is detached from the bank before the test gives up the reference it got from new.
    skin->setSpriteBank(nullptr);
    bank->drop();
}

// With no skin to ask, the dialog falls back on built-in values: English texts and a close button
// of 15 pixels, which puts its left edge at 346 - 15 = 331.
TEST_F(GuiColorSelectDialog, WithoutASkinTheButtonsSayCloseOkAndCancelAndNoFrameIsDrawn)
{
    env->setSkin(nullptr);
    IGUIElement* dialog = open();
    EXPECT_EQ(Rect(331, 3, 346, 18), closeButton(dialog)->getRelativePosition());
    EXPECT_STREQ(L"Close", closeButton(dialog)->getToolTipText().c_str());
    EXPECT_STREQ(L"OK", okButton(dialog)->getText());
    EXPECT_STREQ(L"Cancel", cancelButton(dialog)->getText());

    // Clearing here leaves only the calls made by draw(), not those from building the dialog.
    driver->Calls.clear();
    dialog->draw();
    // Only the ring is left to draw, through the image element.
    for (const test::DriverCall& call : driver->Calls)
        EXPECT_NE("rectangle", call.what);
    EXPECT_TRUE(font->Draws.empty());
}

// Runs once with the driver's mip map option on and once with it off. Either way the ring must be
// created without mip levels and the option must afterwards have the value it had before.
TEST_F(GuiColorSelectDialog, TheRingIsBuiltOncePerDriverWithoutMipLevels)
{
    for (bool mipMaps : {true, false}) {
        test::RecordingVideoDriver* own = new test::RecordingVideoDriver();
        own->setOption(video::OPTION_TEXTURE_MIPMAPS, mipMaps);
        CGUIEnvironment* made = new CGUIEnvironment(nullptr, own, nullptr);
        IGUIEnvironment* gui = made;
        // Setting the option above and making the environment may have recorded calls already.
        // They are cleared so that the option calls counted below come from the dialog alone.
        own->Calls.clear();

        IGUIElement* first = gui->addColorSelectDialog(L"1");
        video::ITexture* texture = ring(first)->getImage();
        ASSERT_NE(nullptr, texture);
        EXPECT_STREQ(CGUIColorSelectDialog::RING_TEXTURE_NAME, texture->getName().c_str());
        EXPECT_EQ(core::dimension2d<s32>(128, 128), texture->getOriginalSize());
        EXPECT_EQ(texture, own->getTexture(CGUIColorSelectDialog::RING_TEXTURE_NAME));
        EXPECT_FALSE(own->MipMapsAtCreation.at(CGUIColorSelectDialog::RING_TEXTURE_NAME));
        EXPECT_EQ(mipMaps, own->getOption(video::OPTION_TEXTURE_MIPMAPS));
        const video::IImage* image = own->addedImage(CGUIColorSelectDialog::RING_TEXTURE_NAME);
        ASSERT_NE(nullptr, image);
        EXPECT_EQ(video::ECF_A8R8G8B8, image->getColorFormat());
        const u32 textures = own->getTextureCount();
        const size_t optionCalls = own->callsOf("option").size();
        // One call switches mip maps off and one puts the old value back. Both are made even when
        // the option was off to begin with.
        EXPECT_EQ(2u, optionCalls);

        // A second dialog finds the texture by its name and builds nothing.
        IGUIElement* second = gui->addColorSelectDialog(L"2");
        EXPECT_EQ(texture, ring(second)->getImage());
        EXPECT_EQ(textures, own->getTextureCount());
        EXPECT_EQ(image, own->addedImage(CGUIColorSelectDialog::RING_TEXTURE_NAME));
        EXPECT_EQ(optionCalls, own->callsOf("option").size());

        // The texture stays in the driver after the dialogs go.
        first->remove();
        second->remove();
        EXPECT_EQ(texture, own->getTexture(CGUIColorSelectDialog::RING_TEXTURE_NAME));
        // The environment was given the driver, so it is dropped first.
        made->drop();
        own->drop();
    }
}

struct ColourRingPixelCase
{
    const char* where;
    s32 dx, dy;
    // Alpha, red, green, blue.
    video::SColor expected;
};

// Colour follows the angle, starting with red at the top: a quarter turn clockwise is (127, 255,
// 0) and three quarters are (127, 0, 255). The ring lies between the radii 30 and 60, and its
// alpha changes over 3 pixels at each edge. Everything else holds a grey fill with alpha 0.
TEST_F(GuiColorSelectDialog, TheRingRunsFromRedAtTheTopClockwiseAndFadesAtBothEdges)
{
    open();
    // The pixel on the inner edge has alpha 0 like the fill but already carries the ring's red, so
    // the two are told apart by colour. The diagonal case (43, 43) lies about 60.8 pixels out,
    // just past the radius.
    const video::SColor fill(0, 128, 128, 128);
    const ColourRingPixelCase cases[] = {
        {"centre", 0, 0, fill},
        {"inside the inner edge", 0, -29, fill},
        {"on the inner edge", 0, -30, video::SColor(0, 255, 0, 0)},
        {"end of the inner fade", 0, -33, video::SColor(255, 255, 0, 0)},
        {"top", 0, -45, video::SColor(255, 255, 0, 0)},
        {"right", 45, 0, video::SColor(255, 127, 255, 0)},
        {"left", -45, 0, video::SColor(255, 127, 0, 255)},
        {"start of the outer fade", 0, -57, video::SColor(255, 255, 0, 0)},
        {"on the outer radius", 0, -60, fill},
        {"image corner", -64, -64, fill},
        {"diagonal past the radius", 43, 43, fill},
    };
    for (const ColourRingPixelCase& c : cases)
        EXPECT_EQ(c.expected.color, ringPixel(c.dx, c.dy).color) << c.where;

    // The alpha rises across the inner fade and falls across the outer one.
    for (s32 d = 31; d <= 33; ++d)
        EXPECT_GT(ringPixel(d, 0).getAlpha(), ringPixel(d - 1, 0).getAlpha()) << d;
    // The loop stops before the radius itself, because the pixel at distance 60 is fill with alpha
    // 0 and would fail the second check.
    for (s32 d = 58; d < RING_RADIUS; ++d) {
        EXPECT_LT(ringPixel(0, d).getAlpha(), ringPixel(0, d - 1).getAlpha()) << d;
        EXPECT_GT(ringPixel(0, d).getAlpha(), 0u) << d;
    }
}

// Builds the ring on demand, at any size and supersampling.
class RingBuilder : public CGUIColorSelectDialog
{
public:
    using CGUIColorSelectDialog::CGUIColorSelectDialog;
    using CGUIColorSelectDialog::buildColorRing;
};

// Calls the ring builder directly with a size that is not square and a supersampling of 2. The
// ring is drawn at twice the size in both directions, then each 2 x 2 block is averaged into one
// pixel.
TEST_F(GuiColorSelectDialog, ASupersampledRingIsShrunkByTheBoxFilterAndCutToAShortImage)
{
    RingBuilder* builder = new RingBuilder(L"", env, parent, -1);
    // Making the dialog has already put a ring texture under this name. It is removed so that the
    // image read below is the one from the explicit call.
    driver->removeTexture(driver->getTexture(CGUIColorSelectDialog::RING_TEXTURE_NAME));

    // Drawn 64 x 32 around (32, 32): the lower half of the ring lies below the image.
    builder->buildColorRing(core::dimension2d<s32>(32, 16), 2);
    video::IImage* image = driver->addedImage(CGUIColorSelectDialog::RING_TEXTURE_NAME);
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(core::dimension2d<s32>(32, 16), image->getDimension());
    EXPECT_FALSE(driver->MipMapsAtCreation.at(CGUIColorSelectDialog::RING_TEXTURE_NAME));
    const u8* pixels = static_cast<const u8*>(image->lock());
    auto at = [&](s32 x, s32 y) {
        u32 word = 0;
        std::memcpy(&word, pixels + y * image->getPitch() + x * sizeof(u32), sizeof(word));
        return video::SColor(word);
    };
    // The ring's top, each pixel the mean of a 2 x 2 block, keeps its layout: red.
    const video::SColor top = at(16, 5);
    EXPECT_GT(top.getRed(), 200u);
    EXPECT_LT(top.getBlue(), 50u);
    EXPECT_EQ(255u, top.getAlpha());
    // The middle, at the bottom of the short image, keeps the fill.
    EXPECT_EQ(video::SColor(0, 128, 128, 128).color, at(16, 15).color);
    image->unlock();
    builder->drop();
}

// Drives each bar by keys through its whole range and checks the box of the same row: End gives
// the maximum, Home gives 0 and Right adds one small step.
TEST_F(GuiColorSelectDialog, ABarWritesItsValueIntoItsOwnRowOnly)
{
    IGUIElement* dialog = open();
    const wchar_t* ends[ROWS] = {L"255", L"255", L"255", L"255", L"360", L"100", L"100"};
    for (u32 row = 0; row < ROWS; ++row) {
        IGUIScrollBar* b = bar(dialog, row);
        EXPECT_TRUE(b->OnEvent(test::key(KEY_END)));
        EXPECT_STREQ(ends[row], edit(dialog, row)->getText()) << row;
        b->OnEvent(test::key(KEY_HOME));
        EXPECT_STREQ(L"0", edit(dialog, row)->getText()) << row;
        b->OnEvent(test::key(KEY_RIGHT));
        EXPECT_STREQ(L"1", edit(dialog, row)->getText()) << row;
        // Takes the bar back to 0, so that the joined texts after the loop must be all zeros.
        b->OnEvent(test::key(KEY_LEFT));
    }
    EXPECT_EQ(L"0 0 0 0 0 0 0", texts(dialog));

    // Moving H to its end leaves the other six boxes at 0: the dialog does not convert between the
    // H, S, L rows and the colour channels.
    bar(dialog, 4)->OnEvent(test::key(KEY_END));
    EXPECT_EQ(L"0 0 0 0 360 0 0", texts(dialog));
    // The scroll events stop at the dialog.
    EXPECT_TRUE(log.empty());
}

// The link between box and bar runs one way only: a bar writes its box, but a typed text does not
// move the bar.
TEST_F(GuiColorSelectDialog, TypingIntoABoxChangesNothingElse)
{
    IGUIElement* dialog = open();
    IGUIEditBox* hue = edit(dialog, 4);
    ASSERT_TRUE(env->setFocus(hue));
    // Puts the cursor behind the existing "0", so the typed digits are appended and the box reads
    // "042".
    hue->OnEvent(test::key(KEY_END));
    for (wchar_t c : std::wstring(L"42"))
        hue->OnEvent(test::typed(c));
    log.clear();
    hue->OnEvent(test::key(KEY_RETURN));

    EXPECT_EQ(L"0 0 0 0 042 0 0", texts(dialog));
    for (u32 row = 0; row < ROWS; ++row)
        EXPECT_EQ(0, bar(dialog, row)->getPos()) << row;
    // Enter climbs past the dialog to its parent.
    EXPECT_EQ((test::EventLog{"parent:gui16"}), log);
}

// The dialog consumes a scroll event whoever sent it, even with a null caller, but writes a box
// only when the caller is one of its own bars.
TEST_F(GuiColorSelectDialog, ScrollEventsOfOtherBarsAreTakenAndChangeNothing)
{
    IGUIElement* dialog = open();
    IGUIScrollBar* stranger = hub->addScrollBar(true, Rect(0, 0, 50, 10), parent);
    // A position other than 0 matters here: if the dialog copied it into some row, the texts would
    // show a 3.
    stranger->setPos(3);
    EXPECT_TRUE(dialog->OnEvent(test::gui(EGUI_EVENT_SCROLL_BAR_CHANGED, stranger)));
    EXPECT_TRUE(dialog->OnEvent(test::gui(EGUI_EVENT_SCROLL_BAR_CHANGED, nullptr)));
    EXPECT_EQ(L"0 0 0 0 0 0 0", texts(dialog));
    EXPECT_TRUE(log.empty());
}

struct ColourClosingCase
{
    const char* button;
    const char* reported;
};

// Each of the three buttons makes the dialog send one event to its parent and then remove itself.
// The close button reports the same event as Cancel.
TEST_F(GuiColorSelectDialog, OkReportsSelectedCloseAndCancelReportCancelledAndTheDialogGoes)
{
    const ColourClosingCase cases[] = {{"ok", "parent:gui10"}, {"cancel", "parent:gui11"}, {"close", "parent:gui11"}};
    for (const ColourClosingCase& c : cases) {
        IGUIElement* dialog = open();
        IGUIEditBox* kept = edit(dialog, 0);
        // The extra reference keeps the box alive after the dialog is gone, so that its count can
        // still be read. The three are the children list's, the dialog's own and this one.
        kept->grab();
        // The dialog holds its rows with a reference of its own besides its children list's.
        EXPECT_EQ(3, kept->getReferenceCount());
        const std::string name = c.button;
        IGUIButton* button = name == "ok" ? okButton(dialog) : name == "cancel" ? cancelButton(dialog)
                                                                                 : closeButton(dialog);
        log.clear();
        test::clickByKey(button);
        EXPECT_EQ((test::EventLog{c.reported}), log) << c.button;
        EXPECT_TRUE(parent->getChildren().empty()) << c.button;
        // The dialog went with its last reference and dropped its own on the rows.
        EXPECT_EQ(1, kept->getReferenceCount()) << c.button;
        kept->drop();
    }
}

// The parent's handler removes the dialog while the dialog is still inside its own report. The
// dialog has to outlive that call and cope with being out of the parent's list already, and it
// must not report a second time.
TEST_F(GuiColorSelectDialog, AParentMayRemoveTheDialogWhileItReports)
{
    IGUIElement* dialog = open();
    recordingParent()->onEvent = [dialog](const SEvent& e) {
        // The report names the dialog as caller and not the clicked button, which is what a parent
        // has to compare with.
        if (e.eventType == EET_GUI_EVENT && e.GUIEvent.caller == dialog)
            dialog->remove();
    };
    test::clickByKey(okButton(dialog));
    EXPECT_TRUE(parent->getChildren().empty());
    EXPECT_EQ((test::EventLog{"parent:gui10"}), log);
}

// Unlike scroll events, clicks from buttons the dialog does not own are not consumed. They reach
// the parent in order, and the dialog returns false because the parent did not take them.
TEST_F(GuiColorSelectDialog, ClicksOfOtherButtonsAndOtherEventsGoToTheParent)
{
    IGUIElement* dialog = open();
    IGUIButton* stranger = hub->addButton(Rect(0, 0, 10, 10), parent);
    const SEvent passed[] = {test::gui(EGUI_EVENT_BUTTON_CLICKED, stranger),
                             test::gui(EGUI_EVENT_BUTTON_CLICKED, nullptr), test::gui(EGUI_EVENT_HOVERED, dialog),
                             test::mouse(EMIE_RMOUSE_PRESSED_DOWN, 100, 100), test::key(74)};
    for (const SEvent& e : passed)
        EXPECT_FALSE(dialog->OnEvent(e));
    EXPECT_EQ((test::EventLog{"parent:gui5", "parent:gui5", "parent:hovered", "parent:mouse1", "parent:key74"}), log);
    // Both the dialog and the foreign button are still there, so no passed click closed the
    // dialog.
    EXPECT_EQ(2u, parent->getChildren().size());
}

// When disabled, even clicks of its own OK button and events of its own bars go to the parent
// unhandled. The press and the move by (20, 20) would otherwise have dragged the dialog.
TEST_F(GuiColorSelectDialog, ADisabledDialogPassesEverythingOn)
{
    IGUIElement* dialog = open();
    dialog->setEnabled(false);
    const SEvent passed[] = {test::mouse(EMIE_LMOUSE_PRESSED_DOWN, 100, 100), test::mouse(EMIE_MOUSE_MOVED, 120, 120),
                             test::gui(EGUI_EVENT_BUTTON_CLICKED, okButton(dialog)),
                             test::gui(EGUI_EVENT_SCROLL_BAR_CHANGED, bar(dialog, 0))};
    for (const SEvent& e : passed)
        EXPECT_FALSE(dialog->OnEvent(e));
    EXPECT_EQ((test::EventLog{"parent:mouse0", "parent:mouse6", "parent:gui5", "parent:gui6"}), log);
    EXPECT_EQ(Rect(65, 10, 415, 310), dialog->getRelativePosition());
    EXPECT_EQ(1u, parent->getChildren().size());
}

TEST_F(GuiColorSelectDialog, ADragKeepsThePointerInsideTheParentShrunkByOne)
{
    // The dialog is handed over as a function, so the helper opens it itself; the rectangle is
    // where a fresh dialog starts.
    test::expectDragInsideParentShrunkByOne(env, [this] { return open(); }, Rect(65, 10, 415, 310));
}

// A move that leaves the parent is refused and must not change the remembered pointer position.
// The last accepted pointer is (110, 105), so the move to (130, 95) shifts the dialog by (20,
// -10), from (75, 15) to (95, 5).
TEST_F(GuiColorSelectDialog, BackInsideTheParentTheDialogCatchesUpTheWholeWay)
{
    IGUIElement* dialog = open();
    dialog->OnEvent(test::mouse(EMIE_LMOUSE_PRESSED_DOWN, 100, 100));
    log.clear();
    dialog->OnEvent(test::mouse(EMIE_MOUSE_MOVED, 110, 105));
    EXPECT_EQ(Rect(75, 15, 425, 315), dialog->getRelativePosition());
    // The first of these moves is outside in x only and the second in y only, 400 being below the
    // parent's 320. Each is refused as a whole, so the dialog does not slide along the other axis.
    dialog->OnEvent(test::mouse(EMIE_MOUSE_MOVED, -20, 105));
    dialog->OnEvent(test::mouse(EMIE_MOUSE_MOVED, 200, 400));
    EXPECT_EQ(Rect(75, 15, 425, 315), dialog->getRelativePosition());
    dialog->OnEvent(test::mouse(EMIE_MOUSE_MOVED, 130, 95));
    EXPECT_EQ(Rect(95, 5, 445, 305), dialog->getRelativePosition());
    // Every step, taken or refused, stopped at the dialog.
    EXPECT_TRUE(log.empty());
}

// After either event a further move must leave the dialog at (75, 10), where the drag by (10, 0)
// had put it.
TEST_F(GuiColorSelectDialog, ReleaseOrFocusLossEndsTheDrag)
{
    struct ColourEndCase
    {
        const char* name;
        SEvent event;
        // The release gives the focus up; a focus loss leaves it to whoever took it.
        bool focusRemoved;
    };
    const ColourEndCase cases[] = {{"release", test::mouse(EMIE_LMOUSE_LEFT_UP, 0, 0), true},
                             {"focus lost", test::gui(EGUI_EVENT_FOCUS_LOST, nullptr), false}};
    for (const ColourEndCase& c : cases) {
        IGUIElement* dialog = open();
        dialog->OnEvent(test::mouse(EMIE_LMOUSE_PRESSED_DOWN, 100, 100));
        dialog->OnEvent(test::mouse(EMIE_MOUSE_MOVED, 110, 100));
        dialog->OnEvent(c.event);
        // The focus loss is only an event sent by hand, so the environment still has the dialog
        // focused. That shows that the dialog does not touch the focus in this case.
        EXPECT_EQ(c.focusRemoved ? nullptr : dialog, env->getFocus()) << c.name;
        log.clear();
        // Without a drag the move goes on to the parent.
        EXPECT_FALSE(dialog->OnEvent(test::mouse(EMIE_MOUSE_MOVED, 150, 150))) << c.name;
        EXPECT_EQ(Rect(75, 10, 425, 310), dialog->getRelativePosition()) << c.name;
        EXPECT_EQ((test::EventLog{"parent:mouse6"}), log) << c.name;
        dialog->remove();
    }
}

TEST_F(GuiColorSelectDialog, DrawsItsFrameAndCaptionThroughTheSkin)
{
    IGUIElement* dialog = open();
    IGUISkin* skin = env->getSkin();
    test::expectWindowFrameAndCaption(env, driver, font, dialog, L"Colour");

    // Without a caption none is drawn; the children still write their texts.
    skin->setFont(font, EGDF_DEFAULT);
    dialog->setText(L"");
    font->Draws.clear();
    dialog->draw();
    ASSERT_FALSE(font->Draws.empty());
    for (const test::FontDraw& draw : font->Draws)
        EXPECT_NE(L"Colour", draw.text);

    // A skin without any font still gets the frame drawn.
    dialog->setText(L"Colour");
    skin->setFont(nullptr, EGDF_WINDOW);
    skin->setFont(nullptr, EGDF_DEFAULT);
    // Both fonts are cleared above, and this makes sure that the skin really has none left for the
    // caption before draw() runs.
    ASSERT_EQ(nullptr, skin->getFont(EGDF_WINDOW));
    driver->Calls.clear();
    dialog->draw();
    EXPECT_FALSE(driver->callsOf("rectangle").empty());
}

// Covers the factory's arguments: parent and id are kept, a call without arguments puts the dialog
// on the root element, and a modal one gets a screen of its own.
TEST_F(GuiColorSelectDialog, AModalDialogSitsInAScreenThatHasTheFocusInside)
{
    IGUIElement* loose = hub->addColorSelectDialog(L"Loose", false, parent, 3);
    EXPECT_EQ(parent, loose->getParent());
    EXPECT_EQ(3, loose->getID());
    IGUIElement* onRoot = hub->addColorSelectDialog();
    EXPECT_EQ(env->getRootGUIElement(), onRoot->getParent());
    // Only the children list holds the new dialog, so the caller gets a pointer it must not drop.
    EXPECT_EQ(1, onRoot->getReferenceCount());

    IGUIElement* modal = open(true);
    IGUIElement* screen = modal->getParent();
    EXPECT_EQ(EGUI_ELEMENT_MODAL_SCREEN, screen->getType());
    EXPECT_EQ(parent, screen->getParent());
    // The position is the same as without a screen, so the screen in between does not shift the
    // dialog.
    EXPECT_EQ(Rect(65, 10, 415, 310), modal->getRelativePosition());
    EXPECT_EQ(modal, env->getFocus());

    // Cancelled, the dialog takes its screen with it.
    log.clear();
    test::clickByKey(cancelButton(modal));
    // Only the loose dialog is left. A screen that stayed behind would count as a second child
    // here.
    EXPECT_EQ(1u, parent->getChildren().size());
    EXPECT_EQ(loose, *parent->getChildren().begin());
}

// Without a driver there is no texture to build, so the image element stays at its usual corner
// (20, 20) with no size. Drawing must cope with both the missing driver and the missing image.
TEST(GuiColorSelectDialogWithoutDriver, ShowsAnEmptyRingAndStillWorks)
{
    CGUIEnvironment* env = new CGUIEnvironment(nullptr, nullptr, nullptr);
    IGUIElement* holder = test::addRecording(env, env, "holder", Rect(0, 0, 480, 320), nullptr);
    IGUIElement* dialog = static_cast<IGUIEnvironment*>(env)->addColorSelectDialog(L"Bare", false, holder);
    CGUIImage* image = nullptr;
    for (IGUIElement* child : dialog->getChildren())
        if (child->getType() == EGUI_ELEMENT_IMAGE)
            image = static_cast<CGUIImage*>(child);
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(nullptr, image->getImage());
    EXPECT_EQ(Rect(20, 20, 20, 20), image->getRelativePosition());
    dialog->draw();
    env->drop();
}

} // namespace
