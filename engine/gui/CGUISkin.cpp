/*
 * Holds the colours, sizes, texts, icons and fonts of a look and paints panes, windows, tabs and
 * bars from them. The type given to the constructor picks the starting tables and, through Type
 * and UseGradient, the way of painting; the setters and deserializeAttributes change the values
 * but not that choice. The painting methods build borders from filled rectangles laid over one
 * another, so the order of the fills is part of the result. They do nothing without a driver,
 * while the tables can still be read.
 */
#include "gui/CGUISkin.h"

#include "gui/IGUIFont.h"
#include "gui/IGUISpriteBank.h"
#include "io/IAttributes.h"
#include "video/IVideoDriver.h"

namespace vuz {
namespace gui {

namespace {

// Colours as 0xAARRGGBB of the classic and metallic types and of every other type.
const u32 CLASSIC_COLORS[EGDC_COUNT] = {
    0x65323232, 0x65828282, 0x65D2D2D2, 0x65FFFFFF, 0x65D2D2D2, 0x65730E10, 0xC8FFFFFF,
    0x65646464, 0xF00A0A0A, 0xF0828282, 0x656B2408, 0xF0FFFFFF, 0x65A5A5A5, 0x65D2D2D2,
    0xC8000000, 0xC8E1FFFF, 0x65E6E6E6, 0x65FFFFFF, 0xC80A0A0A, 0xC8FFFFFF, 0xC86B2408,
};
// Both colour tables are indexed by EGUI_DEFAULT_COLOR, so a change in the order of that enum must
// be made in both.
const u32 OTHER_COLORS[EGDC_COUNT] = {
    0x60827976, 0x50F1E8E4, 0xC0D9D2CB, 0x40DCCCC7, 0x803A312E, 0x80404040, 0xF0D0D0D0,
    0xC0646464, 0xD0161616, 0x3C141414, 0x6C606060, 0xD0E0E0E0, 0xF0A5A5A5, 0xF0D2D2D2,
    0xF033200F, 0xC0D9D2CB, 0xF0E0E0E0, 0xF0F0F0F0, 0xD0161616, 0xD0161616, 0xD0606060,
};

// Sizes in pixels, in the same two columns.
const s32 CLASSIC_SIZES[EGDS_COUNT] = {14, 30, 15, 18, 500, 200, 80, 30, 2, 0};
// Indexed by EGUI_DEFAULT_SIZE, like the table above it.
const s32 OTHER_SIZES[EGDS_COUNT] = {14, 48, 15, 18, 500, 200, 80, 30, 3, 2};

// Indexed by EGUI_DEFAULT_TEXT; the constructor copies the entries, so setDefaultText leaves this
// table as it is.
const wchar_t* const DEFAULT_TEXTS[EGDT_COUNT] = {
    L"OK", L"Cancel", L"Yes", L"No", L"Close", L"Maximize", L"Minimize", L"Restore",
};

// Sprite numbers in the bank; cursorRight and menuMore share one.
const u32 DEFAULT_ICONS[EGDI_COUNT] = {
    225, 226, 227, 228, 242, 229, 230, 231, 232, 232, 233, 234,
    235, 236, 237, 238, 239, 240, 241, 243, 244, 245, 246,
};

const video::SColor SKIN_WHITE(0xFFFFFFFF);
const video::SColor SKIN_OPAQUE_BLACK(0xFF000000);

// An enum variable can hold a number outside its named values, so the accessors test it here
// before using it as an array index.
template <typename E> bool isSkinIndex(E which, s32 count)
{
    return which >= 0 && which < count;
}

// d is the weight of c.
video::SColor blendColor(video::SColor c, video::SColor other, f32 d)
{
    return c.getInterpolated(other, d);
}

} // namespace

// Table and painting style are separate choices: metallic shares its table with classic but paints
// gradients, and soft takes the other table with gradients. The driver is stored without a grab,
// so it must outlive the skin's last use of it.
CGUISkin::CGUISkin(EGUI_SKIN_TYPE type, video::IVideoDriver* driver)
    : SpriteBank(nullptr), Driver(driver), UseGradient(type == EGST_METALLIC || type == EGST_SOFT), Type(type)
{
    const bool classicTable = type == EGST_CLASSIC || type == EGST_METALLIC;
    for (s32 i = 0; i < EGDC_COUNT; ++i)
        Colors[i] = video::SColor::fromA8R8G8B8(classicTable ? CLASSIC_COLORS[i] : OTHER_COLORS[i]);
    for (s32 i = 0; i < EGDS_COUNT; ++i)
        Sizes[i] = classicTable ? CLASSIC_SIZES[i] : OTHER_SIZES[i];
    for (s32 i = 0; i < EGDI_COUNT; ++i)
        Icons[i] = DEFAULT_ICONS[i];
    // The slots start as null because setFont and the destructor drop whatever they find there.
    for (s32 i = 0; i < EGDF_COUNT; ++i)
        Fonts[i] = nullptr;
    for (s32 i = 0; i < EGDT_COUNT; ++i)
        Texts[i] = DEFAULT_TEXTS[i];
}

// Gives back the references taken by setFont and setSpriteBank.
CGUISkin::~CGUISkin()
{
    for (s32 i = 0; i < EGDF_COUNT; ++i)
        if (Fonts[i])
            Fonts[i]->drop();
    if (SpriteBank)
        SpriteBank->drop();
}

// Writes each table under the names listed in step with its enum. Fonts, the sprite bank and the
// type are left out, so they have to be set up separately when a skin is loaded.
void CGUISkin::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
    for (s32 i = 0; i < EGDC_COUNT; ++i)
        out->addColor(GUISkinColorNames[i], Colors[i], false);
    for (s32 i = 0; i < EGDS_COUNT; ++i)
        out->addInt(GUISkinSizeNames[i], Sizes[i], false);
    for (s32 i = 0; i < EGDT_COUNT; ++i)
        out->addString(GUISkinTextNames[i], Texts[i].c_str(), false);
    for (s32 i = 0; i < EGDI_COUNT; ++i)
        out->addInt(GUISkinIconNames[i], static_cast<s32>(Icons[i]), false);
}

// Overwrites each entry with what the attributes return, without a test for whether a name is
// present. Type and UseGradient stay, so values saved from a classic skin and loaded into a soft
// one are still painted the soft way.
void CGUISkin::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
    for (s32 i = 0; i < EGDC_COUNT; ++i)
        Colors[i] = in->getAttributeAsColor(GUISkinColorNames[i]);
    for (s32 i = 0; i < EGDS_COUNT; ++i)
        Sizes[i] = in->getAttributeAsInt(GUISkinSizeNames[i]);
    for (s32 i = 0; i < EGDT_COUNT; ++i)
        Texts[i] = in->getAttributeAsStringW(GUISkinTextNames[i]);
    // Icons are written as s32, and the cast back restores the same u32.
    for (s32 i = 0; i < EGDI_COUNT; ++i)
        Icons[i] = static_cast<u32>(in->getAttributeAsInt(GUISkinIconNames[i]));
}

video::SColor CGUISkin::getColor(EGUI_DEFAULT_COLOR which) const
{
    // An index out of range gives colour 0, whose alpha is 0 as well.
    return isSkinIndex(which, EGDC_COUNT) ? Colors[which] : video::SColor(0);
}

void CGUISkin::setColor(EGUI_DEFAULT_COLOR which, video::SColor color)
{
    if (isSkinIndex(which, EGDC_COUNT))
        Colors[which] = color;
}

s32 CGUISkin::getSize(EGUI_DEFAULT_SIZE which) const
{
    // An index out of range counts as size 0, so layout sums go on without it.
    return isSkinIndex(which, EGDS_COUNT) ? Sizes[which] : 0;
}

void CGUISkin::setSize(EGUI_DEFAULT_SIZE which, s32 size)
{
    if (isSkinIndex(which, EGDS_COUNT))
        Sizes[which] = size;
}

const wchar_t* CGUISkin::getDefaultText(EGUI_DEFAULT_TEXT which) const
{
    // An index out of range falls back to the OK text, so the result is not null. The pointer
    // leads into the skin's own string and should not be kept across a change of that text.
    return Texts[isSkinIndex(which, EGDT_COUNT) ? which : EGDT_MESSAGE_BOX_OKAY].c_str();
}

void CGUISkin::setDefaultText(EGUI_DEFAULT_TEXT which, const wchar_t* text)
{
    // A null text is stored as an empty string.
    if (isSkinIndex(which, EGDT_COUNT))
        Texts[which] = text ? text : L"";
}

// A slot without a font falls back to the default font, which is itself null until one has been
// set, so callers must be ready for null.
IGUIFont* CGUISkin::getFont(EGUI_DEFAULT_FONT which) const
{
    if (isSkinIndex(which, EGDF_COUNT) && Fonts[which])
        return Fonts[which];
    return Fonts[EGDF_DEFAULT];
}

void CGUISkin::setFont(IGUIFont* font, EGUI_DEFAULT_FONT which)
{
    if (!isSkinIndex(which, EGDF_COUNT))
        return;
    // The new font is grabbed before the old one is dropped. If both are the same object and the
    // skin holds its last reference, the other order would destroy it before it is stored. A null
    // font just empties the slot.
    if (font)
        font->grab();
    if (Fonts[which])
        Fonts[which]->drop();
    Fonts[which] = font;
}

void CGUISkin::setSpriteBank(IGUISpriteBank* bank)
{
    // Grab before drop, for the same reason as in setFont: the bank passed in may be the one
    // already held.
    if (bank)
        bank->grab();
    if (SpriteBank)
        SpriteBank->drop();
    SpriteBank = bank;
}

u32 CGUISkin::getIcon(EGUI_DEFAULT_ICON which) const
{
    return isSkinIndex(which, EGDI_COUNT) ? Icons[which] : 0;
}

void CGUISkin::setIcon(EGUI_DEFAULT_ICON which, u32 sprite)
{
    if (isSkinIndex(which, EGDI_COUNT))
        Icons[which] = sprite;
}

// The right and bottom coordinates are exclusive, so a line one pixel high runs from T to T + 1.
// There is no test of Driver here or in the other helpers; the public methods make it before
// calling them.
void CGUISkin::fill(s32 x1, s32 y1, s32 x2, s32 y2, video::SColor color, const core::rect<s32>* clip)
{
    Driver->draw2DRectangle(color, core::rect<s32>(x1, y1, x2, y2), clip);
}

void CGUISkin::fill(s32 x1, s32 y1, s32 x2, s32 y2, EGUI_DEFAULT_COLOR color, const core::rect<s32>* clip)
{
    fill(x1, y1, x2, y2, getColor(color), clip);
}

void CGUISkin::gradient(const core::rect<s32>& r, video::SColor upperLeft, video::SColor upperRight,
                        video::SColor lowerLeft, video::SColor lowerRight, const core::rect<s32>* clip)
{
    // The driver takes its corners down the left side first.
    Driver->draw2DRectangle(r, upperLeft, lowerLeft, upperRight, lowerRight, clip);
}

void CGUISkin::fillVertical(const core::rect<s32>& r, video::SColor upper, video::SColor lower,
                            const core::rect<s32>* clip)
{
    // Without gradients the upper colour fills the whole rectangle and the lower one is unused.
    if (UseGradient)
        gradient(r, upper, upper, lower, lower, clip);
    else
        Driver->draw2DRectangle(upper, r, clip);
}

void CGUISkin::drawButtonFace(const core::rect<s32>& r, const core::rect<s32>* clip)
{
    const video::SColor face = getColor(EGDC_3D_FACE);
    // The lower edge keeps 0.4 of the face colour and takes 0.6 of the dark shadow.
    fillVertical(r, face, blendColor(face, getColor(EGDC_3D_DARK_SHADOW), 0.4f), clip);
}

// Draws lines one pixel wide: light at the top and left, two shades of shadow at the right and
// bottom. The dark lines come after the light ones and so take the shared corners. In a rectangle
// from 0 to 100 the dark column is at 99 and the softer one at 98. The inside is left to the
// caller.
void CGUISkin::drawWindowFrame(const core::rect<s32>& r, const core::rect<s32>* clip)
{
    const s32 L = r.UpperLeftCorner.X, T = r.UpperLeftCorner.Y;
    const s32 R = r.LowerRightCorner.X, B = r.LowerRightCorner.Y;
    fill(L, T, R, T + 1, EGDC_3D_HIGHLIGHT, clip);
    fill(L, T, L + 1, B, EGDC_3D_HIGHLIGHT, clip);
    fill(R - 1, T, R, B, EGDC_3D_DARK_SHADOW, clip);
    fill(R - 2, T + 1, R - 1, B - 1, EGDC_3D_SHADOW, clip);
    fill(L, B - 1, R, B, EGDC_3D_DARK_SHADOW, clip);
    fill(L + 1, B - 2, R - 1, B - 1, EGDC_3D_SHADOW, clip);
}

void CGUISkin::draw3DButtonPaneStandard(IGUIElement* element, const core::rect<s32>& r,
                                        const core::rect<s32>* clip)
{
    if (!Driver)
        return;
    const s32 L = r.UpperLeftCorner.X, T = r.UpperLeftCorner.Y;
    const s32 R = r.LowerRightCorner.X, B = r.LowerRightCorner.Y;
    if (Type == EGST_SOFT) {
        // The soft button is a sunken pane one pixel larger on each side, filled with nine parts
        // window colour and one part white.
        draw3DSunkenPane(element, blendColor(getColor(EGDC_WINDOW), SKIN_WHITE, 0.9f), false, true,
                         core::rect<s32>(L - 1, T - 1, R + 1, B + 1), clip);
        return;
    }
    // Each fill is smaller than the one before and leaves part of it showing as an edge. From 0 to
    // 100 the dark shadow shows in column 99, the shadow in column 98 and the highlight in column
    // 0, with the face from 1 to 98.
    fill(L, T, R, B, EGDC_3D_DARK_SHADOW, clip);
    fill(L, T, R - 1, B - 1, EGDC_3D_HIGHLIGHT, clip);
    fill(L + 1, T + 1, R - 1, B - 1, EGDC_3D_SHADOW, clip);
    drawButtonFace(core::rect<s32>(L + 1, T + 1, R - 2, B - 2), clip);
}

void CGUISkin::draw3DButtonPanePressed(IGUIElement*, const core::rect<s32>& r, const core::rect<s32>* clip)
{
    if (!Driver)
        return;
    const s32 L = r.UpperLeftCorner.X, T = r.UpperLeftCorner.Y;
    const s32 R = r.LowerRightCorner.X, B = r.LowerRightCorner.Y;
    // Light and dark edges change places against the raised button. The face keeps its size but
    // moves one pixel right and down, for example from 1 to 98 to 2 to 99, which makes the button
    // seem to sink.
    fill(L, T, R, B, EGDC_3D_HIGHLIGHT, clip);
    fill(L, T, R - 1, B - 1, EGDC_3D_DARK_SHADOW, clip);
    fill(L + 1, T + 1, R - 1, B - 1, EGDC_3D_SHADOW, clip);
    drawButtonFace(core::rect<s32>(L + 2, T + 2, R - 1, B - 1), clip);
}

void CGUISkin::draw3DSunkenPane(IGUIElement*, video::SColor paneColor, bool flat, bool fillPane,
                                const core::rect<s32>& r, const core::rect<s32>* clip)
{
    if (!Driver)
        return;
    const s32 L = r.UpperLeftCorner.X, T = r.UpperLeftCorner.Y;
    const s32 R = r.LowerRightCorner.X, B = r.LowerRightCorner.Y;
    // The flat form has a border one pixel wide, dark at the top and left and light at the right
    // and bottom; here fillPane decides whether the inside is painted.
    if (flat) {
        if (fillPane)
            fill(L, T, R, B, paneColor, clip);
        fill(L, T, R, T + 1, EGDC_3D_SHADOW, clip);
        fill(L, T, L + 1, B, EGDC_3D_SHADOW, clip);
        fill(R - 1, T, R, B, EGDC_3D_HIGHLIGHT, clip);
        fill(L, B - 1, R, B, EGDC_3D_HIGHLIGHT, clip);
        return;
    }
    if (fillPane)
        fill(L, T, R, B, EGDC_3D_HIGHLIGHT, clip);
    // Again nested fills, which leave two pixels of edge on each side. From 0 to 100 shadow shows
    // in column 0, dark shadow in column 1 and light in column 98, and the pane colour covers 2 to
    // 98.
    fill(L, T, R - 1, B - 1, EGDC_3D_SHADOW, clip);
    fill(L + 1, T + 1, R - 1, B - 1, EGDC_3D_LIGHT, clip);
    fill(L + 1, T + 1, R - 2, B - 2, EGDC_3D_DARK_SHADOW, clip);
    fill(L + 2, T + 2, R - 2, B - 2, paneColor, clip);
}

// Returns the title bar's rectangle whether or not the bar is drawn, so a caller can place its
// caption and buttons by it. Without a driver the whole rectangle comes back instead.
core::rect<s32> CGUISkin::draw3DWindowBackground(IGUIElement*, bool drawTitleBar, video::SColor titleBarColor,
                                                 const core::rect<s32>& r, const core::rect<s32>* clip)
{
    if (!Driver)
        return r;
    const s32 L = r.UpperLeftCorner.X, T = r.UpperLeftCorner.Y;
    const s32 R = r.LowerRightCorner.X, B = r.LowerRightCorner.Y;
    drawWindowFrame(r, clip);

    const core::rect<s32> body(L + 1, T + 1, R - 2, B - 2);
    // Three bodies: one flat colour without gradients, a vertical blend towards white for soft,
    // and for metallic the face colour darkening only towards the lower right corner.
    if (!UseGradient) {
        fill(L + 1, T + 1, R - 2, B - 2, EGDC_3D_FACE, clip);
    } else if (Type == EGST_SOFT) {
        const video::SColor window = getColor(EGDC_WINDOW);
        fillVertical(body, blendColor(window, SKIN_WHITE, 0.9f), blendColor(window, SKIN_WHITE, 0.8f), clip);
    } else {
        const video::SColor face = getColor(EGDC_3D_FACE);
        gradient(body, face, face, face, getColor(EGDC_3D_SHADOW), clip);
    }

    // Two pixels taller than a window button: a button width of 15 gives a bar from T + 2 to T +
    // 19, which is 17 high.
    const core::rect<s32> titleBar(L + 2, T + 2, R - 2, T + 4 + getSize(EGDS_WINDOW_BUTTON_WIDTH));
    if (drawTitleBar) {
        // The title bar gets a gradient in each type, classic included. Soft runs from top to
        // bottom and grows lighter; the others run from left to right and end at 0.2 of the title
        // colour and 0.8 black.
        if (Type == EGST_SOFT) {
            const video::SColor lower = blendColor(titleBarColor, SKIN_WHITE, 0.8f);
            gradient(titleBar, titleBarColor, titleBarColor, lower, lower, clip);
        } else {
            const video::SColor right = blendColor(titleBarColor, SKIN_OPAQUE_BLACK, 0.2f);
            gradient(titleBar, titleBarColor, right, titleBarColor, right, clip);
        }
    }
    return titleBar;
}

void CGUISkin::draw3DMenuPane(IGUIElement* element, const core::rect<s32>& r, const core::rect<s32>* clip)
{
    if (!Driver)
        return;
    const s32 L = r.UpperLeftCorner.X, T = r.UpperLeftCorner.Y;
    const s32 R = r.LowerRightCorner.X, B = r.LowerRightCorner.Y;
    if (Type == EGST_SOFT) {
        // The pane starts three pixels higher, and the soft button pane adds one more pixel on
        // each side, so a top of 20 is painted from 16.
        draw3DButtonPaneStandard(element, core::rect<s32>(L, T - 3, R, B), clip);
        return;
    }
    drawWindowFrame(r, clip);
    // Leaves the frame's lines free: one pixel at the top and left, two at the right and bottom.
    fillVertical(core::rect<s32>(L + 1, T + 1, R - 2, B - 2), getColor(EGDC_3D_FACE), getColor(EGDC_3D_SHADOW),
                 clip);
}

void CGUISkin::draw3DToolBar(IGUIElement*, const core::rect<s32>& r, const core::rect<s32>* clip)
{
    if (!Driver)
        return;
    const s32 L = r.UpperLeftCorner.X, T = r.UpperLeftCorner.Y;
    const s32 R = r.LowerRightCorner.X, B = r.LowerRightCorner.Y;
    fill(L, B - 1, R, B, EGDC_3D_SHADOW, clip);
    if (Type == EGST_SOFT) {
        // Nearly opaque, and over the bottom line too.
        video::SColor face = getColor(EGDC_3D_FACE);
        video::SColor shadow = getColor(EGDC_3D_SHADOW);
        // Setting the upper four bits raises alpha to at least 240 and keeps the lower four: 0x65
        // becomes 0xF5. Only these local copies change, not the skin's colours.
        face.setAlpha(face.getAlpha() | 0xF0);
        shadow.setAlpha(shadow.getAlpha() | 0xF0);
        gradient(r, face, shadow, face, shadow, clip);
        return;
    }
    // Stops one pixel short of the bottom, so the shadow line drawn above stays visible.
    fillVertical(core::rect<s32>(L, T, R, B - 1), getColor(EGDC_3D_FACE), getColor(EGDC_3D_SHADOW), clip);
}

// The flag is unnamed and unused, so an active tab looks different only through the rectangle the
// caller passes. The side that faces the tab body gets no line, which lets tab and body join.
void CGUISkin::draw3DTabButton(IGUIElement*, bool, const core::rect<s32>& r, const core::rect<s32>* clip,
                               EGUI_ALIGNMENT alignment)
{
    if (!Driver)
        return;
    const s32 L = r.UpperLeftCorner.X, T = r.UpperLeftCorner.Y;
    const s32 R = r.LowerRightCorner.X, B = r.LowerRightCorner.Y;
    if (alignment == EGUI_ALIGN_UPPER_LEFT) {
        // The top line begins one pixel in and ends two pixels early, and the right edges start
        // lower, so the upper corners look rounded.
        fill(L + 1, T, R - 2, T + 1, EGDC_3D_HIGHLIGHT, clip);
        fill(L, T + 1, L + 1, B, EGDC_3D_HIGHLIGHT, clip);
        fill(L + 1, T + 1, R - 2, B, EGDC_3D_FACE, clip);
        fill(R - 2, T + 1, R - 1, B, EGDC_3D_SHADOW, clip);
        fill(R - 1, T + 2, R, B, EGDC_3D_DARK_SHADOW, clip);
        return;
    }
    // A tab below the body reaches one pixel above its rectangle.
    fill(L + 1, B - 1, R - 2, B, EGDC_3D_HIGHLIGHT, clip);
    // The mirror image of the case above: the highlight line is at the bottom, and the open side
    // is at the top.
    fill(L, T, L + 1, B - 1, EGDC_3D_HIGHLIGHT, clip);
    fill(L + 1, T - 1, R - 2, B - 1, EGDC_3D_FACE, clip);
    fill(R - 2, T - 1, R - 1, B - 1, EGDC_3D_SHADOW, clip);
    fill(R - 1, T - 1, R, B - 2, EGDC_3D_DARK_SHADOW, clip);
}

void CGUISkin::draw3DTabBody(IGUIElement*, bool border, bool background, const core::rect<s32>& r,
                             const core::rect<s32>* clip, s32 tabHeight, EGUI_ALIGNMENT alignment)
{
    if (!Driver)
        return;
    const s32 L = r.UpperLeftCorner.X, T = r.UpperLeftCorner.Y;
    const s32 R = r.LowerRightCorner.X, B = r.LowerRightCorner.Y;
    // A tabHeight of -1 means the skin's button height.
    const s32 h = tabHeight == -1 ? getSize(EGDS_BUTTON_HEIGHT) : tabHeight;
    const bool tabsAbove = alignment == EGUI_ALIGN_UPPER_LEFT;
    if (border && tabsAbove) {
        // The rectangle includes the tab row, so the body begins below it: with T at 0 and tabs 30
        // high, the side lines start at 32. No line is drawn on the side of the tabs; the other
        // branch mirrors this for tabs below.
        fill(L, T + 2 + h, L + 1, B, EGDC_3D_HIGHLIGHT, clip);
        fill(R - 1, T + 2 + h, R, B, EGDC_3D_SHADOW, clip);
        fill(L, B - 1, R, B, EGDC_3D_SHADOW, clip);
    } else if (border) {
        fill(L, T, L + 1, B - 2 - h, EGDC_3D_HIGHLIGHT, clip);
        fill(R - 1, T, R, B - 2 - h, EGDC_3D_SHADOW, clip);
        fill(L, T, R, T + 1, EGDC_3D_HIGHLIGHT, clip);
    }
    if (background) {
        const core::rect<s32> area = tabsAbove ? core::rect<s32>(L + 1, T + 2 + h, R - 1, B - 1)
                                               : core::rect<s32>(L + 1, T - 1, R - 1, B - 2 - h);
        fillVertical(area, getColor(EGDC_3D_FACE), getColor(EGDC_3D_SHADOW), clip);
    }
}

void CGUISkin::drawIcon(IGUIElement*, EGUI_DEFAULT_ICON icon, const core::position2d<s32> position, u32 startTime,
                        u32 currentTime, bool loop, const core::rect<s32>* clip)
{
    // The sprite bank does the drawing, so this tests the bank and not the driver. An unknown icon
    // draws nothing, whereas getIcon would answer 0 for it.
    if (!SpriteBank || !isSkinIndex(icon, EGDI_COUNT))
        return;
    SpriteBank->draw2DSprite(Icons[icon], position, clip, SKIN_OPAQUE_BLACK, startTime, currentTime, loop, true);
}

void CGUISkin::draw2DRectangle(IGUIElement*, const video::SColor& color, const core::rect<s32>& r,
                               const core::rect<s32>* clip)
{
    // Lets elements such as the scroll bar paint a plain rectangle through the skin; without a
    // driver the call has no effect.
    if (Driver)
        Driver->draw2DRectangle(color, r, clip);
}

} // namespace gui
} // namespace vuz
