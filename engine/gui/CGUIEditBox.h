#pragma once

#include "core/vuzArray.h"
#include "gui/IGUIEditBox.h"

namespace vuz {

class IOSOperator;

namespace gui {

class IGUISkin;

class CGUIEditBox : public IGUIEditBox
{
public:
    // A tab stop with the next free tab order; the text is broken at once.
    CGUIEditBox(const wchar_t* text, bool border, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                const core::rect<s32>& rectangle);
    ~CGUIEditBox() override;

    bool OnEvent(const SEvent& event) override;
    void updateAbsolutePosition() override;
    void draw() override;
    // Caret, selection and horizontal scroll go back to 0; the maximum is not applied.
    void setText(const wchar_t* text) override;
    // The base attributes come last.
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    void setOverrideFont(IGUIFont* font = nullptr) override;
    void setOverrideColor(video::SColor color) override;
    void enableOverrideColor(bool enable) override { OverrideColorEnabled = enable; }
    void setDrawBorder(bool border) override { Border = border; }
    void setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical) override;
    void setWordWrap(bool enable) override;
    bool isWordWrapEnabled() const override { return WordWrap; }
    void setMultiLine(bool enable) override { MultiLine = enable; }
    bool isMultiLineEnabled() const override { return MultiLine; }
    void setAutoScroll(bool enable) override { AutoScroll = enable; }
    bool isAutoScrollEnabled() const override { return AutoScroll; }
    void setPasswordBox(bool passwordBox, wchar_t passwordChar = L'*') override;
    bool isPasswordBox() const override { return PasswordBox; }
    core::dimension2d<s32> getTextDimension() override;
    void setMax(u32 max) override;
    u32 getMax() const override { return Max; }

    // The state the keys, the pointer and the scrolling leave.
    s32 getCaret() const { return CursorPos; }
    s32 getSelectionStart() const { return MarkBegin; }
    s32 getSelectionEnd() const { return MarkEnd; }
    s32 getHorizontalScroll() const { return HScrollPos; }
    s32 getVerticalScroll() const { return VScrollPos; }
    const core::array<core::stringw>& getBrokenLines() const { return BrokenText; }
    const core::array<s32>& getLineStarts() const { return BrokenTextPositions; }
    wchar_t getPasswordChar() const { return PasswordChar; }
    EGUI_ALIGNMENT getHorizontalTextAlignment() const { return HAlign; }
    EGUI_ALIGNMENT getVerticalTextAlignment() const { return VAlign; }
    video::SColor getOverrideColor() const { return OverrideColor; }
    bool isOverrideColorEnabled() const { return OverrideColorEnabled; }
    // The screen rectangle of the line last laid out.
    const core::rect<s32>& getLineRect() const { return CurrentTextRect; }

protected:
    // Splits the text into display lines while word wrap or multi-line is on;
    // a CR LF pair loses its LF for good.
    void breakText();
    // Adds Text[begin, end) as a display line starting at begin.
    void addLine(u32 begin, u32 end);
    // Lays a line out into the line rectangle.
    void setTextRect(s32 line);
    // The display line holding the position; -1 before the first.
    s32 getLineFromPos(s32 pos) const;
    // The text position under a screen point, always within the text.
    s32 getCursorPos(s32 x, s32 y);
    // The smallest scroll that shows the caret's line and the caret.
    void calculateScrollPos();
    void inputChar(wchar_t c);
    bool processKey(const SEvent& event);
    bool processMouse(const SEvent& event);

private:
    IGUISkin* skin() const;
    // Moves the frame in from the border by the skin's text distances.
    void insetFrame(const IGUISkin* s);
    // The override font, else the skin's default font; may be null.
    IGUIFont* activeFont() const;
    bool usesLines() const { return WordWrap || MultiLine; }
    s32 textLength() const { return static_cast<s32>(Text.size()); }
    // The display line and its start; empty at 0 for a line that does not exist.
    const core::stringw& lineText(s32 line) const;
    s32 lineStart(s32 line) const;
    s32 lineCount() const { return static_cast<s32>(BrokenText.size()); }
    // Keeps the caret and the selection inside a text that shrank.
    void clipPositions();
    void clearSelection();
    void restartBlink();
    bool hasSelection() const { return MarkBegin != MarkEnd; }
    // The text without the selection; the caret at its place.
    void cutOutSelection();
    // Key handling with and without Control.
    bool processControlKey(const SEvent& event);
    void copySelection() const;
    void paste();
    // With shift the selection runs from its anchor to the target.
    void moveCaret(s32 target, bool shift);
    void moveVertically(bool up, bool shift);
    // The end of the caret's line, before a line break.
    s32 caretLineEnd() const;
    bool sendEnter();
    // The one display line of a password box: a password character for each character.
    const core::stringw& maskingLine();
    void drawText(IGUISkin* skin, IGUIFont* font, bool focus, const core::rect<s32>& clip);
    void drawCaret(IGUISkin* skin, IGUIFont* font, const core::rect<s32>& clip);

    bool MouseMarking;
    bool Border;
    bool OverrideColorEnabled;
    s32 MarkBegin;
    s32 MarkEnd;
    video::SColor OverrideColor;
    // A reference when set.
    IGUIFont* OverrideFont;
    // Compared only, never dereferenced: no reference is held.
    const IGUIFont* LastBreakFont;
    // A reference when set.
    IOSOperator* Operator;
    u32 BlinkStartTime;
    s32 CursorPos;
    s32 HScrollPos;
    s32 VScrollPos;
    u32 Max;
    bool WordWrap;
    bool MultiLine;
    bool AutoScroll;
    bool PasswordBox;
    wchar_t PasswordChar;
    EGUI_ALIGNMENT HAlign;
    EGUI_ALIGNMENT VAlign;
    core::array<core::stringw> BrokenText;
    core::array<s32> BrokenTextPositions;
    core::rect<s32> CurrentTextRect;
    core::rect<s32> FrameRect;
};

} // namespace gui
} // namespace vuz
