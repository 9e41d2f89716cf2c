/*
 * Draws a label either as one line or, with word wrap on, as lines broken to the element's width.
 * Changes to the text, the font, the wrapping or the position call breakText, which walks the text
 * once and has StaticTextLineBreaker fill BrokenText; draw, getTextHeight and getTextWidth then
 * read those lines. The override font is held by reference: grabbed when set, dropped when
 * replaced or in the destructor.
 */
#include "gui/CGUIStaticText.h"

#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "gui/IGUISkin.h"
#include "gui/TextLines.h"
#include "io/IAttributes.h"
#include "video/IVideoDriver.h"

namespace vuz {
namespace gui {

namespace {

// The line being built, its last word and the separators before that word,
// each a run of the text by position: a word grown one character at a time
// copied itself whole for each, and a long one took seconds.
struct StaticTextLineBreaker
{
    StaticTextLineBreaker(const IGUIFont* font, s32 available, const core::stringw& text,
                          core::array<core::stringw>& lines)
        : Measure(font, text), Available(available), Text(text), Lines(lines)
    {
    }

    // The separators and the word before position i join the line while it
    // stays below the width; else the line ends and the word starts the
    // next. extraWidth counts the text's last character, which is not in
    // the word.
    void placeWord(u32 i, s32 extraWidth)
    {
        const s32 wordWidth = Measure.width(WordStart, i) + extraWidth;
        const s32 candidate = Length + Measure.width(LineEnd, WordStart) + wordWidth;
        // With 100 pixels available, a line of 60, a separator of 5 and a word of 34 make 99 and
        // stay together; a word of 35 makes 100 and starts a new line.
        if (candidate < Available) {
            Length = candidate;
        } else {
            // A lone hyphen stays with the word before it.
            const bool loneHyphen = WordStart == LineEnd + 1 && Text[LineEnd] == L'-';
            pushLine(Lines, Text, LineStart, loneHyphen ? LineEnd + 1 : LineEnd);
            // The separators between LineEnd and WordStart go to neither line: when "ab cd"
            // breaks, the lines are "ab" and "cd", without the space.
            LineStart = WordStart;
            Length = wordWidth;
        }
        // The run of separators starts empty at i. addSeparator then moves only WordStart, so
        // LineEnd still marks where the line can be cut.
        LineEnd = i;
        WordStart = i;
    }

    // The separator at i joins the run; the next word starts after it.
    void addSeparator(u32 i) { WordStart = i + 1; }

    bool hasWord(u32 i) const { return WordStart < i; }

    // The line takes everything up to end.
    void endLine(u32 end)
    {
        pushLine(Lines, Text, LineStart, end);
        LineStart = LineEnd = WordStart = end;
        Length = 0;
    }

private:
    LineMeasure Measure;
    s32 Available;
    // Held by reference, so the text must not change while the breaker works, and both must
    // outlive it; breakText keeps the breaker as a local.
    const core::stringw& Text;
    core::array<core::stringw>& Lines;
    // The line is Text[LineStart, LineEnd), its separators then run up to
    // WordStart and its word from there to the position looked at.
    u32 LineStart = 0;
    u32 LineEnd = 0;
    u32 WordStart = 0;
    // Pixels of the line so far.
    s32 Length = 0;
};

} // namespace

CGUIStaticText::CGUIStaticText(const wchar_t* text, bool border, IGUIEnvironment* environment, IGUIElement* parent,
                               s32 id, const core::rect<s32>& rectangle, bool background)
    : IGUIStaticText(environment, parent, id, rectangle), OverrideFont(nullptr), Border(border),
      HAlign(EGUI_ALIGN_UPPER_LEFT), VAlign(EGUI_ALIGN_UPPER_LEFT), OverrideColorEnabled(false), WordWrap(false),
      Background(background), TrimStart(-1), TrimEnd(-1), OverrideColor(video::SColor::fromA8R8G8B8(0x65FFFFFF)),
      BackgroundColor(video::SColor::fromA8R8G8B8(0x65D2D2D2)), LastBreakFont(nullptr)
{
    Text = text ? text : L"";
    if (IGUISkin* s = skin())
        BackgroundColor = s->getColor(EGDC_3D_FACE);
}

CGUIStaticText::~CGUIStaticText()
{
    if (OverrideFont)
        OverrideFont->drop();
}

IGUISkin* CGUIStaticText::skin() const
{
    return Environment ? Environment->getSkin() : nullptr;
}

IGUIFont* CGUIStaticText::activeFont() const
{
    if (OverrideFont)
        return OverrideFont;
    IGUISkin* s = skin();
    return s ? s->getFont(EGDF_DEFAULT) : nullptr;
}

s32 CGUIStaticText::lineHeight(const IGUIFont* font)
{
    return font->getDimension(L"A").Height + font->getKerningHeight();
}

void CGUIStaticText::setOverrideFont(IGUIFont* font)
{
    if (font == OverrideFont)
        return;
    // The new font is grabbed before the old one is dropped, so it stays alive even if the old
    // font held the only other reference to it. Null takes the override away, and activeFont falls
    // back to the skin's font.
    if (font)
        font->grab();
    if (OverrideFont)
        OverrideFont->drop();
    OverrideFont = font;
    breakText();
}

void CGUIStaticText::setOverrideColor(video::SColor color)
{
    OverrideColor = color;
    OverrideColorEnabled = true;
}

void CGUIStaticText::setBackgroundColor(video::SColor color)
{
    BackgroundColor = color;
    Background = true;
}

void CGUIStaticText::setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical)
{
    HAlign = horizontal;
    VAlign = vertical;
}

void CGUIStaticText::setWordWrap(bool enable)
{
    WordWrap = enable;
    // When wrapping is switched off this returns at once; the old lines stay in BrokenText but are
    // not read while WordWrap is false.
    breakText();
}

void CGUIStaticText::setText(const wchar_t* text)
{
    IGUIElement::setText(text);
    breakText();
}

void CGUIStaticText::updateAbsolutePosition()
{
    IGUIElement::updateAbsolutePosition();
    breakText();
}

void CGUIStaticText::setTrimmingPositions(s32 start, s32 end)
{
    // A pair of 0 and 0 would fail the test below. With end raised to 1 the first line still
    // shows, as it starts at position 0.
    if (start == 0 && end == 0)
        end = 1;
    if (end > start) {
        TrimStart = start;
        TrimEnd = end;
    }
}

void CGUIStaticText::breakText()
{
    // Returning here leaves BrokenText as it was, while a missing font further down leaves it
    // empty.
    if (!WordWrap || !skin())
        return;
    BrokenText.clear();
    IGUIFont* font = activeFont();
    if (!font)
        return;
    LastBreakFont = font;

    // The stored text keeps only the CR of each CR LF pair.
    dropLineFeedsAfterReturns(Text);
    // Made after the line feeds are dropped, since the breaker and size must work on the final
    // positions. An element 106 pixels wide leaves 100 for the text.
    StaticTextLineBreaker breaker(font, RelativeRect.getWidth() - CGUIStaticText::WRAP_MARGIN, Text, BrokenText);
    const u32 size = Text.size();
    for (u32 i = 0; i < size; ++i) {
        wchar_t c = Text[i];
        const bool lineBreak = c == L'\r' || c == L'\n';
        const bool last = i == size - 1;
        if (lineBreak)
            c = L' ';
        else if (c != L' ' && c != L'-' && !last)
            continue;

        // The last character is placed even when no word comes before it: in "a b" the b starts at
        // i itself, so hasWord is false, yet its width has to count.
        if (breaker.hasWord(i) || last) {
            const wchar_t one[2] = {c, 0};
            // The measured range stops before i. A separator inside the text is left out on
            // purpose, but the last character belongs to the line, so its own width is added.
            breaker.placeWord(i, last ? font->getDimension(one).Width : 0);
        }
        breaker.addSeparator(i);
        if (lineBreak)
            breaker.endLine(i + 1);
    }
    // Pushes what is left after the last break. For an empty text the loop does not run and this
    // is the only call.
    breaker.endLine(size);
}

void CGUIStaticText::draw()
{
    IGUISkin* s = skin();
    // A hidden element returns before the trim is reset, so the trim waits for the next drawing
    // that takes place.
    if (!IsVisible || !s)
        return;

    core::rect<s32> frame = AbsoluteRect;
    if (Background)
        if (video::IVideoDriver* driver = Environment->getVideoDriver())
            driver->draw2DRectangle(BackgroundColor, frame, &AbsoluteClippingRect);
    if (Border) {
        s->draw3DSunkenPane(this, video::SColor(0), true, false, frame, &AbsoluteClippingRect);
        frame.UpperLeftCorner.X += s->getSize(EGDS_TEXT_DISTANCE_X);
    }

    IGUIFont* font = activeFont();
    if (!Text.empty() && font) {
        video::SColor color = OverrideColor;
        if (!OverrideColorEnabled)
            color = s->getColor(isEnabled() ? EGDC_BUTTON_TEXT : EGDC_GRAY_TEXT);
        if (WordWrap)
            drawBrokenLines(font, color, frame);
        else
            drawWholeText(font, color, frame);
    }
    // A trim serves one drawing only.
    TrimStart = -1;
    TrimEnd = -1;

    IGUIElement::draw();
}

void CGUIStaticText::drawBrokenLines(IGUIFont* font, video::SColor color, const core::rect<s32>& frame)
{
    // The skin's default font can change without a call to this element, so the font is compared
    // with the one the lines were measured with.
    if (font != LastBreakFont)
        breakText();

    const s32 h = lineHeight(font);
    const s32 tracking = font->getTracking();
    const s32 lines = static_cast<s32>(BrokenText.size());
    // Tracking counts only between lines: 3 lines of 12 with a tracking of 2 take 40 pixels. In a
    // frame from 100 to 200 the block then starts at 130 when centred and at 160 when aligned to
    // the bottom.
    const s32 blockHeight = lines * h + (lines - 1) * tracking;

    core::rect<s32> r = frame;
    if (VAlign == EGUI_ALIGN_CENTER)
        r.UpperLeftCorner.Y = (frame.UpperLeftCorner.Y + frame.LowerRightCorner.Y) / 2 - blockHeight / 2;
    else if (VAlign == EGUI_ALIGN_LOWER_RIGHT)
        r.UpperLeftCorner.Y = frame.LowerRightCorner.Y - blockHeight;

    s32 before = 0;
    for (s32 i = 0; i < lines; ++i) {
        const core::stringw& line = BrokenText[i];
        if (HAlign == EGUI_ALIGN_LOWER_RIGHT)
            r.UpperLeftCorner.X = frame.LowerRightCorner.X - textWidth(font, line);
        // A line is left out by where it starts: with lines of 5 and 4 characters and a TrimEnd of
        // 5, the second starts at 5 and is skipped. Vertical centring is already in r, so the font
        // is passed false for it.
        if (TrimEnd < 0 || before < TrimEnd)
            font->draw(line.c_str(), r, color, HAlign == EGUI_ALIGN_CENTER, false, &AbsoluteClippingRect);
        before += static_cast<s32>(line.size());
        r.UpperLeftCorner.Y += h + tracking;
        r.LowerRightCorner.Y += h + tracking;
    }
}

// The frame is a copy because right and bottom alignment move its edges; centring on either axis
// is left to the font.
void CGUIStaticText::drawWholeText(IGUIFont* font, video::SColor color, core::rect<s32> frame)
{
    if (VAlign == EGUI_ALIGN_LOWER_RIGHT)
        frame.UpperLeftCorner.Y = frame.LowerRightCorner.Y - lineHeight(font);
    if (HAlign == EGUI_ALIGN_LOWER_RIGHT)
        frame.UpperLeftCorner.X = frame.LowerRightCorner.X - textWidth(font, Text);
    font->draw(Text.c_str(), frame, color, HAlign == EGUI_ALIGN_CENTER, VAlign == EGUI_ALIGN_CENTER,
               &AbsoluteClippingRect);
}

s32 CGUIStaticText::getTextHeight() const
{
    if (!skin())
        return 0;
    const IGUIFont* font = activeFont();
    if (!font)
        return 0;
    const s32 h = lineHeight(font);
    return WordWrap ? h * static_cast<s32>(BrokenText.size()) : h;
}

s32 CGUIStaticText::getTextWidth() const
{
    const IGUIFont* font = activeFont();
    if (!font)
        return 0;
    if (!WordWrap)
        return textWidth(font, Text);
    s32 widest = 0;
    for (u32 i = 0; i < BrokenText.size(); ++i) {
        const s32 w = textWidth(font, BrokenText[i]);
        if (w > widest)
            widest = w;
    }
    return widest;
}

void CGUIStaticText::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    IGUIElement::serializeAttributes(out, options);
    out->addBool("Border", Border, false);
    out->addBool("OverrideColorEnabled", OverrideColorEnabled, false);
    out->addBool("WordWrap", WordWrap, false);
    out->addBool("Background", Background, false);
    out->addColor("OverrideColor", OverrideColor, false);
    out->addEnum("HTextAlign", HAlign, GUIAlignmentNames, false);
    out->addEnum("VTextAlign", VAlign, GUIAlignmentNames, false);
}

void CGUIStaticText::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    IGUIElement::deserializeAttributes(in, options);
    Border = in->getAttributeAsBool("Border");
    // Stored apart from its flag, so a saved colour can come back with the override switched off.
    OverrideColor = in->getAttributeAsColor("OverrideColor");
    enableOverrideColor(in->getAttributeAsBool("OverrideColorEnabled"));
    // Also breaks the text when wrapping is on, so it follows the base class reading its own
    // attributes.
    setWordWrap(in->getAttributeAsBool("WordWrap"));
    Background = in->getAttributeAsBool("Background");
    // An unknown literal reads as -1, which aligns as upper left.
    setTextAlignment(static_cast<EGUI_ALIGNMENT>(in->getAttributeAsEnumeration("HTextAlign", GUIAlignmentNames)),
                     static_cast<EGUI_ALIGNMENT>(in->getAttributeAsEnumeration("VTextAlign", GUIAlignmentNames)));
}

} // namespace gui
} // namespace vuz
