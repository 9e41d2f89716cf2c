/*
 * Declares a button that works as a momentary or a push button, with its own pictures, sprites and
 * font. Pressed is shared by input, drawing and saving, and both the public setter and the private
 * event handlers change it. Objects set from outside are kept through hold, so the button has its
 * own reference to each until it is replaced or the button is destroyed.
 */
#pragma once

#include "gui/IGUIButton.h"
#include "io/CKeptNames.h"

namespace vuz {
namespace gui {

class IGUISkin;

class CGUIButton : public IGUIButton
{
public:
    // A tab stop in its parent's tab group.
    CGUIButton(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
               bool noClip = false);
    ~CGUIButton() override;

    bool OnEvent(const SEvent& event) override;
    void draw() override;
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    void setOverrideFont(IGUIFont* font) override;
    void setImage(video::ITexture* image) override;
    void setImage(video::ITexture* image, const core::rect<s32>& pos) override;
    void setPressedImage(video::ITexture* image) override;
    void setPressedImage(video::ITexture* image, const core::rect<s32>& pos) override;
    void setSpriteBank(IGUISpriteBank* bank) override;
    void setSprite(EGUI_BUTTON_STATE state, s32 index, video::SColor color, bool loop) override;
    // Changes only the mode: Pressed keeps its value, so a button that is down stays down until
    // setPressed, loading or an event changes it.
    void setIsPushButton(bool isPushButton) override { PushButton = isPushButton; }
    void setPressed(bool pressed) override;
    bool isPressed() const override { return Pressed; }
    void setUseAlphaChannel(bool useAlphaChannel) override { UseAlphaChannel = useAlphaChannel; }
    bool isAlphaChannelUsed() const override { return UseAlphaChannel; }
    bool isPushButton() const override { return PushButton; }
    void setDrawBorder(bool border) override { DrawBorder = border; }
    bool isDrawingBorder() const override { return DrawBorder; }

private:
    // What to draw for one button state; an Index of -1 means no sprite.
    struct ButtonSprite
    {
        s32 Index;
        video::SColor Color;
        bool Loop;
    };

    // Grabs the new object before dropping the old, so holding the same one again keeps it.
    template <class T>
    static void hold(T*& slot, T* object)
    {
        if (object)
            object->grab();
        if (slot)
            slot->drop();
        slot = object;
    }
    static core::rect<s32> wholeTexture(video::ITexture* texture);
    static bool isClickKey(s32 code);

    bool onKey(const SEvent& event);
    bool onMouse(const SEvent& event);
    void sendClick();
    void drawImage(video::ITexture* texture, const core::rect<s32>& source, const core::position2d<s32>& centre,
                   bool shift);
    void drawSprite(EGUI_BUTTON_STATE state, const core::position2d<s32>& centre);

    // For a push button this is its lasting value, for a momentary one a press in progress.
    bool Pressed;
    bool PushButton;
    bool UseAlphaChannel;
    bool DrawBorder;
    // The time of the last change made by setPressed, passed to the sprite bank together with the
    // current time.
    u32 PressTime;
    // References when set.
    IGUISpriteBank* SpriteBank;
    IGUIFont* OverrideFont;
    ButtonSprite Sprites[EGBS_COUNT];
    video::ITexture* Image;
    video::ITexture* PressedImage;
    // Textures a GUI file named that could not be had, written back by name.
    io::CKeptNames Kept;
    // Source areas within the textures, not screen positions. draw also compares the two to tell
    // whether both states show the same picture.
    core::rect<s32> ImageRect;
    core::rect<s32> PressedImageRect;
};

} // namespace gui
} // namespace vuz
