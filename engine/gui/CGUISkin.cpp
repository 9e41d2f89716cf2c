#include "gui/CGUISkin.h"

#include "gui/IGUIFont.h"
#include "gui/IGUISpriteBank.h"

namespace vuz {
namespace gui {

namespace {

// Sizes in pixels of the two Windows-like types and of every other type.
const s32 WINDOWS_SIZES[EGDS_COUNT] = {14, 30, 15, 18, 500, 200, 80, 30, 2, 0};
const s32 OTHER_SIZES[EGDS_COUNT] = {14, 48, 15, 18, 500, 200, 80, 30, 3, 2};

bool isSizeIndex(EGUI_DEFAULT_SIZE which)
{
    return which >= 0 && which < EGDS_COUNT;
}

bool isFontSlot(EGUI_DEFAULT_FONT which)
{
    return which >= 0 && which < EGDF_COUNT;
}

} // namespace

CGUISkin::CGUISkin(EGUI_SKIN_TYPE type, video::IVideoDriver*) : SpriteBank(nullptr)
{
    const bool windows = type == EGST_CLASSIC || type == EGST_METALLIC;
    for (s32 i = 0; i < EGDS_COUNT; ++i)
        Sizes[i] = windows ? WINDOWS_SIZES[i] : OTHER_SIZES[i];
    for (s32 i = 0; i < EGDF_COUNT; ++i)
        Fonts[i] = nullptr;
}

CGUISkin::~CGUISkin()
{
    for (s32 i = 0; i < EGDF_COUNT; ++i)
        if (Fonts[i])
            Fonts[i]->drop();
    if (SpriteBank)
        SpriteBank->drop();
}

s32 CGUISkin::getSize(EGUI_DEFAULT_SIZE which) const
{
    return isSizeIndex(which) ? Sizes[which] : 0;
}

void CGUISkin::setSize(EGUI_DEFAULT_SIZE which, s32 size)
{
    if (isSizeIndex(which))
        Sizes[which] = size;
}

IGUIFont* CGUISkin::getFont(EGUI_DEFAULT_FONT which) const
{
    return isFontSlot(which) ? Fonts[which] : nullptr;
}

void CGUISkin::setFont(IGUIFont* font, EGUI_DEFAULT_FONT which)
{
    if (!isFontSlot(which))
        return;
    if (font)
        font->grab();
    if (Fonts[which])
        Fonts[which]->drop();
    Fonts[which] = font;
}

void CGUISkin::setSpriteBank(IGUISpriteBank* bank)
{
    if (bank)
        bank->grab();
    if (SpriteBank)
        SpriteBank->drop();
    SpriteBank = bank;
}

} // namespace gui
} // namespace vuz
