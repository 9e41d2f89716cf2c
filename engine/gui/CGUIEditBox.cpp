/*
 * Implements a text entry box: it turns key and mouse events into edits of one string, and draws
 * that string with its selection and a blinking caret. OnEvent hands events to processKey or
 * processMouse, which change Text, the caret CursorPos and the two marks, all counted in
 * characters of Text. Edits are followed by breakText, which rebuilds the table of display lines,
 * and then by calculateScrollPos, which uses that table to keep the caret in view. Hit testing,
 * scrolling and drawing all get their geometry from setTextRect, which leaves its result in the
 * shared CurrentTextRect. Positions must be clipped whenever Text gets shorter, and lines broken
 * again when text, font or width changes.
 */
#include "gui/CGUIEditBox.h"

#include "core/IOSOperator.h"
#include "core/Keycodes.h"
#include "core/os.h"
#include "gui/EGUIEventKind.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "gui/IGUISkin.h"
#include "gui/TextLines.h"
#include "io/IAttributes.h"

namespace vuz {
namespace gui {

namespace {

// Taken off the element's width before the text is broken.
const s32 WRAP_MARGIN = 6;
// The caret shows for the first half of each period, in milliseconds.
const u32 BLINK_PERIOD_MS = 700;
const u32 BLINK_SHOWN_MS = 350;
// Added to the pointer's x before the character under it is looked up.
const s32 CURSOR_SLACK = 3;
// Kept free right of the caret when scrolling.
const wchar_t* const CARET_SPACE = L"_ ";
const wchar_t* const CARET = L"_";

// Both ends are inclusive. A caret equal to the text length is valid and stands behind the last
// character.
s32 clampTo(s32 value, s32 low, s32 high)
{
    return value < low ? low : (value > high ? high : value);
}

} // namespace

CGUIEditBox::CGUIEditBox(const wchar_t* text, bool border, IGUIEnvironment* environment, IGUIElement* parent,
                         s32 id, const core::rect<s32>& rectangle)
    : IGUIEditBox(environment, parent, id, rectangle), MouseMarking(false), Border(border),
      OverrideColorEnabled(false), MarkBegin(0), MarkEnd(0), OverrideColor(video::SColor::fromA8R8G8B8(0x65FFFFFF)),
      OverrideFont(nullptr), LastBreakFont(nullptr), Operator(environment ? environment->getOSOperator() : nullptr),
      BlinkStartTime(0), CursorPos(0), HScrollPos(0), VScrollPos(0), Max(0), WordWrap(false), MultiLine(false),
      AutoScroll(true), PasswordBox(false), PasswordChar(L'*'), HAlign(EGUI_ALIGN_UPPER_LEFT),
      VAlign(EGUI_ALIGN_CENTER), CurrentTextRect(0, 0, 1, 1), FrameRect(rectangle)
{
    Text = text ? text : L"";
    // This reference is given back in the destructor. Operator stays null without an environment,
    // so the clipboard code tests it before use.
    if (Operator)
        Operator->grab();
    setTabStop(true);
    setTabOrder(-1);
    if (IGUISkin* s = skin())
        if (Border)
            insetFrame(s);
    // The lines have to exist before the scroll offsets are worked out, as the latter looks up the
    // caret's line.
    breakText();
    calculateScrollPos();
}

CGUIEditBox::~CGUIEditBox()
{
    if (OverrideFont)
        OverrideFont->drop();
    if (Operator)
        Operator->drop();
}

// Null without an environment, so callers test the result before using it.
IGUISkin* CGUIEditBox::skin() const
{
    return Environment ? Environment->getSkin() : nullptr;
}

// Shrinks FrameRect in place, so FrameRect must hold the outer rectangle before each call; a
// second call on the same rectangle would inset it twice. A text distance of 2 takes 3 from either
// side, and a width of 100 becomes 94.
void CGUIEditBox::insetFrame(const IGUISkin* s)
{
    const s32 dx = s->getSize(EGDS_TEXT_DISTANCE_X) + 1;
    const s32 dy = s->getSize(EGDS_TEXT_DISTANCE_Y) + 1;
    FrameRect.UpperLeftCorner.X += dx;
    FrameRect.LowerRightCorner.X -= dx;
    FrameRect.UpperLeftCorner.Y += dy;
    FrameRect.LowerRightCorner.Y -= dy;
}

// The override font wins over the skin's default. The pointer is borrowed, without a reference for
// the caller, and is null when there is neither an override nor a skin.
IGUIFont* CGUIEditBox::activeFont() const
{
    if (OverrideFont)
        return OverrideFont;
    IGUISkin* s = skin();
    return s ? s->getFont(EGDF_DEFAULT) : nullptr;
}

// Returns a reference so that drawing needs no copy; it must not be kept across breakText or
// maskingLine, which rebuild the array. An index out of range, such as the -1 of getLineFromPos,
// gives the shared empty string.
const core::stringw& CGUIEditBox::lineText(s32 line) const
{
    static const core::stringw none;
    if (line < 0 || line >= lineCount())
        return none;
    return BrokenText[line];
}

// Checks the size of the positions array and not lineCount, because maskingLine can fill
// BrokenText without adding a position.
s32 CGUIEditBox::lineStart(s32 line) const
{
    if (line < 0 || line >= static_cast<s32>(BrokenTextPositions.size()))
        return 0;
    return BrokenTextPositions[line];
}

// Needed after Text was shortened by something other than an edit at the caret, since the three
// positions are used as indices into it.
void CGUIEditBox::clipPositions()
{
    CursorPos = clampTo(CursorPos, 0, textLength());
    MarkBegin = clampTo(MarkBegin, 0, textLength());
    MarkEnd = clampTo(MarkEnd, 0, textLength());
}

void CGUIEditBox::clearSelection()
{
    MarkBegin = 0;
    MarkEnd = 0;
}

// Makes the current time the start of a blink period, so the caret shows at once after input. 400
// ms later it is hidden, and at 750 ms the remainder is 50 and it shows again.
void CGUIEditBox::restartBlink()
{
    BlinkStartTime = os::Timer::getTime();
}

// Removes the marked characters and puts the caret where they began. Marks 4 and 1 in "abcdef"
// give lo 1 and hi 4, leaving "aef" with the caret at 1. The marks still hold their old values
// afterwards, so the caller has to clear them and break the text again.
void CGUIEditBox::cutOutSelection()
{
    // The marks come in either order: selecting leftwards leaves MarkEnd below MarkBegin.
    const s32 lo = MarkBegin < MarkEnd ? MarkBegin : MarkEnd;
    const s32 hi = MarkBegin < MarkEnd ? MarkEnd : MarkBegin;
    Text = Text.subString(0, lo) + Text.subString(hi, textLength());
    CursorPos = lo;
}

void CGUIEditBox::setOverrideFont(IGUIFont* font)
{
    // The new font is grabbed before the old one is dropped, so that setting the font already in
    // use cannot release its last reference in between. Null removes the override.
    if (font)
        font->grab();
    if (OverrideFont)
        OverrideFont->drop();
    OverrideFont = font;
    breakText();
}

void CGUIEditBox::setOverrideColor(video::SColor color)
{
    OverrideColor = color;
    OverrideColorEnabled = true;
}

void CGUIEditBox::setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical)
{
    HAlign = horizontal;
    VAlign = vertical;
}

void CGUIEditBox::setWordWrap(bool enable)
{
    WordWrap = enable;
    breakText();
}

void CGUIEditBox::setPasswordBox(bool passwordBox, wchar_t passwordChar)
{
    PasswordBox = passwordBox;
    if (!PasswordBox)
        return;
    PasswordChar = passwordChar;
    setMultiLine(false);
    setWordWrap(false);
    // maskingLine compares lengths only, so a mask built with an earlier character would be kept
    // if it were not thrown away here.
    BrokenText.clear();
}

// A maximum of 0 means no limit. A longer text is cut at once: with a maximum of 4, "abcdef"
// becomes "abcd" and a caret at 6 moves to 4.
void CGUIEditBox::setMax(u32 max)
{
    Max = max;
    if (Max != 0 && Text.size() > Max) {
        Text = Text.subString(0, static_cast<s32>(Max));
        clipPositions();
    }
}

void CGUIEditBox::setText(const wchar_t* text)
{
    IGUIElement::setText(text);
    // Positions in the old text mean nothing in the new one, so caret, marks and horizontal scroll
    // go back to the start before the lines are rebuilt.
    CursorPos = 0;
    HScrollPos = 0;
    MarkBegin = 0;
    MarkEnd = 0;
    breakText();
}

void CGUIEditBox::updateAbsolutePosition()
{
    IGUIElement::updateAbsolutePosition();
    // The wrap width comes from RelativeRect, so a resized box needs its lines broken again.
    breakText();
}

// An event that a handler reports as used stops here; others, and all events of a disabled box, go
// on to the base class. The loss of focus is not consumed: it ends a mouse drag and clears the
// marks, and the base class still receives it.
bool CGUIEditBox::OnEvent(const SEvent& event)
{
    if (isEnabled()) {
        switch (event.eventType) {
        case EET_MOUSE_INPUT_EVENT:
            if (processMouse(event))
                return true;
            break;
        case EET_KEY_INPUT_EVENT:
            if (processKey(event))
                return true;
            break;
        case EET_GUI_EVENT:
            if (event.GUIEvent.kind == EGUI_EVENT_FOCUS_LOST && event.GUIEvent.caller == this) {
                MouseMarking = false;
                clearSelection();
            }
            break;
        default:
            break;
        }
    }
    return IGUIElement::OnEvent(event);
}

// Returns true when the key was used. Cases that break out of the switch scroll to the caret at
// the end, while those that return false leave the key to the base class. Key releases are not
// used.
bool CGUIEditBox::processKey(const SEvent& event)
{
    if (!event.pressedDown)
        return false;
    if (event.control) {
        // An unknown control combination is passed on instead of being typed as a character.
        if (!processControlKey(event))
            return false;
        calculateScrollPos();
        return true;
    }

    switch (event.keyCode) {
    case KEY_RETURN:
        // In a multi-line box the key types a line feed, which goes through inputChar and so obeys
        // the maximum. Otherwise the parent is told that the entry is finished.
        if (MultiLine) {
            inputChar(L'\n');
            break;
        }
        {
            // The parent may take the box out of the tree while it answers.
            grab();
            sendToParent(EGUI_EVENT_EDIT_BOX_ENTER);
            calculateScrollPos();
            drop();
        }
        return true;
    case KEY_BACK:
        if (Text.empty())
            break;
        if (hasSelection()) {
            cutOutSelection();
        } else {
            // Takes out the character before the caret: "abc" with the caret at 2 becomes "ac"
            // with the caret at 1. At position 0 there is nothing to take and the text stays.
            if (CursorPos > 0)
                Text = Text.subString(0, CursorPos - 1) + Text.subString(CursorPos, textLength());
            CursorPos = CursorPos > 0 ? CursorPos - 1 : 0;
        }
        restartBlink();
        clearSelection();
        breakText();
        break;
    case KEY_DELETE:
        if (Text.empty())
            break;
        if (hasSelection())
            cutOutSelection();
        else if (CursorPos < textLength())
            Text = Text.subString(0, CursorPos) + Text.subString(CursorPos + 1, textLength());
        CursorPos = clampTo(CursorPos, 0, textLength());
        restartBlink();
        clearSelection();
        breakText();
        break;
    case KEY_LEFT:
        if (event.shift && CursorPos == 0)
            restartBlink();
        else
            moveCaret(CursorPos > 0 ? CursorPos - 1 : 0, event.shift);
        break;
    case KEY_RIGHT:
        if (event.shift && CursorPos >= textLength())
            restartBlink();
        else
            moveCaret(CursorPos < textLength() ? CursorPos + 1 : CursorPos, event.shift);
        break;
    case KEY_HOME:
        // With display lines, Home goes to the start of the caret's line, which for a wrapped line
        // may be in the middle of a paragraph.
        moveCaret(usesLines() ? lineStart(getLineFromPos(CursorPos)) : 0, event.shift);
        break;
    case KEY_END:
        moveCaret(caretLineEnd(), event.shift);
        break;
    case KEY_UP:
    case KEY_DOWN:
        // Without a second line to go to, the arrow is left unused so that the base class can have
        // it.
        if (!MultiLine && !(WordWrap && lineCount() > 1))
            return false;
        moveVertically(event.keyCode == KEY_UP, event.shift);
        break;
    case KEY_TAB:
    case KEY_SHIFT:
    case KEY_ESCAPE:
        return false;
    default:
        // Function keys carry no text and are passed on. What remains is typed by its character,
        // and inputChar ignores a character of 0.
        if (event.keyCode >= KEY_F1 && event.keyCode <= KEY_F24)
            return false;
        inputChar(event.character);
        break;
    }
    calculateScrollPos();
    return true;
}

// Returns true for a known combination even when it changes nothing, such as a copy without a
// selection, so the key does not travel further.
bool CGUIEditBox::processControlKey(const SEvent& event)
{
    switch (event.keyCode) {
    case KEY_KEY_A:
        MarkBegin = 0;
        MarkEnd = textLength();
        return true;
    case KEY_KEY_C:
        copySelection();
        return true;
    case KEY_KEY_X:
        // Cut gives up wherever copySelection would, so text is not removed without having reached
        // the clipboard.
        if (PasswordBox || !Operator || !hasSelection())
            return true;
        copySelection();
        if (isEnabled()) {
            cutOutSelection();
            clearSelection();
            breakText();
        }
        return true;
    case KEY_KEY_V:
        paste();
        return true;
    case KEY_HOME:
        if (event.shift) {
            // The marks are set from the old caret, so this has to come before CursorPos changes.
            // From a caret at 5 the marks become 0 and 5, replacing any earlier selection.
            MarkEnd = CursorPos;
            MarkBegin = 0;
        } else {
            clearSelection();
        }
        CursorPos = 0;
        return true;
    case KEY_END:
        // The caret goes to the end it selects to, not to 0.
        if (event.shift) {
            MarkBegin = CursorPos;
            MarkEnd = textLength();
        } else {
            clearSelection();
        }
        CursorPos = textLength();
        return true;
    default:
        return false;
    }
}

// The characters of a password box are kept from the clipboard. The operator takes narrow strings,
// so the wide selection is converted first.
void CGUIEditBox::copySelection() const
{
    if (PasswordBox || !Operator || !hasSelection())
        return;
    const s32 lo = MarkBegin < MarkEnd ? MarkBegin : MarkEnd;
    const s32 hi = MarkBegin < MarkEnd ? MarkEnd : MarkBegin;
    const core::stringc narrow(Text.subString(lo, hi - lo));
    Operator->setClipboardText(narrow.c_str());
}

void CGUIEditBox::paste()
{
    if (!isEnabled() || !Operator)
        return;
    if (const c8* clip = Operator->getClipboardText()) {
        const core::stringw inserted(clip);
        // Without a selection both ends are the caret, so one expression serves inserting and
        // replacing. Marks 1 and 3 in "abcd" with "XY" on the clipboard give "aXYd" and the caret
        // at 3.
        const s32 lo = hasSelection() ? (MarkBegin < MarkEnd ? MarkBegin : MarkEnd) : CursorPos;
        const s32 hi = hasSelection() ? (MarkBegin < MarkEnd ? MarkEnd : MarkBegin) : CursorPos;
        const core::stringw pasted = Text.subString(0, lo) + inserted + Text.subString(hi, textLength());
        // A paste that would pass the maximum is refused whole.
        if (Max == 0 || pasted.size() <= Max) {
            Text = pasted;
            CursorPos = lo + static_cast<s32>(inserted.size());
        }
    }
    // Reached also when the clipboard was empty-handed or the paste was refused: the text then
    // stays, but the selection is dropped.
    clearSelection();
    breakText();
}

// The first shifted move fixes MarkBegin at the old caret, before CursorPos changes; later ones
// move MarkEnd alone. From caret 3, two shifted steps right give marks 3 and 4, then 3 and 5. A
// move without shift drops the selection.
void CGUIEditBox::moveCaret(s32 target, bool shift)
{
    if (shift) {
        if (!hasSelection())
            MarkBegin = CursorPos;
        MarkEnd = target;
    } else {
        clearSelection();
    }
    CursorPos = target;
    restartBlink();
}

s32 CGUIEditBox::caretLineEnd() const
{
    if (!usesLines())
        return textLength();
    const s32 line = getLineFromPos(CursorPos);
    s32 end = lineStart(line) + static_cast<s32>(lineText(line).size());
    end = clampTo(end, 0, textLength());
    if (end > 0 && (Text[end - 1] == L'\r' || Text[end - 1] == L'\n'))
        --end;
    return end;
}

void CGUIEditBox::moveVertically(bool up, bool shift)
{
    const s32 lo = MarkBegin < MarkEnd ? MarkBegin : MarkEnd;
    const s32 hi = MarkBegin < MarkEnd ? MarkEnd : MarkBegin;
    const s32 anchor = !hasSelection() ? CursorPos : (up ? hi : lo);
    const s32 line = getLineFromPos(CursorPos);
    const s32 next = up ? line - 1 : line + 1;
    if (line >= 0 && next >= 0 && next < lineCount()) {
        const s32 column = CursorPos - lineStart(line);
        const s32 length = static_cast<s32>(lineText(next).size());
        // Keeps the column where the next line is long enough, else goes to its last character.
        // With a next line starting at 10 and 4 long, column 2 gives 12 and column 7 gives 13.
        CursorPos = column > length ? lineStart(next) + length - 1 : lineStart(next) + column;
        // An empty line at the start of the text would put the caret before it.
        CursorPos = clampTo(CursorPos, 0, textLength());
    }
    if (shift) {
        MarkBegin = anchor;
        MarkEnd = CursorPos;
    } else {
        clearSelection();
    }
}

void CGUIEditBox::inputChar(wchar_t c)
{
    if (!isEnabled())
        return;
    if (c != 0 && (Max == 0 || Text.size() < Max)) {
        if (hasSelection()) {
            const s32 lo = MarkBegin < MarkEnd ? MarkBegin : MarkEnd;
            const s32 hi = MarkBegin < MarkEnd ? MarkEnd : MarkBegin;
            Text = Text.subString(0, lo) + core::stringw(&c, 1) + Text.subString(hi, textLength());
            CursorPos = lo + 1;
        } else {
            Text = Text.subString(0, CursorPos) + core::stringw(&c, 1) + Text.subString(CursorPos, textLength());
            ++CursorPos;
        }
        restartBlink();
        clearSelection();
    }
    breakText();
}

bool CGUIEditBox::processMouse(const SEvent& event)
{
    const bool focused = Environment && Environment->hasFocus(this);
    switch (event.mouseEvent) {
    case EMIE_LMOUSE_PRESSED_DOWN:
        // The click that brings the focus starts a fresh selection at the pointer, whatever was
        // marked before.
        if (!focused) {
            restartBlink();
            MouseMarking = true;
            CursorPos = getCursorPos(event.mouseX, event.mouseY);
            MarkBegin = CursorPos;
            MarkEnd = CursorPos;
            break;
        }
        if (!isPointInside(core::position2d<s32>(event.mouseX, event.mouseY)))
            return false;
        CursorPos = getCursorPos(event.mouseX, event.mouseY);
        // While a drag is still on, its anchor is kept, so another press extends the selection
        // instead of starting a new one.
        if (!MouseMarking)
            MarkBegin = CursorPos;
        MouseMarking = true;
        MarkEnd = CursorPos;
        break;
    case EMIE_MOUSE_MOVED:
        if (!MouseMarking)
            return false;
        CursorPos = getCursorPos(event.mouseX, event.mouseY);
        MarkEnd = CursorPos;
        break;
    case EMIE_LMOUSE_LEFT_UP:
        // A release without the focus leaves MouseMarking as it is; the focus-lost branch of
        // OnEvent is what ends the drag then.
        if (!focused)
            return false;
        CursorPos = getCursorPos(event.mouseX, event.mouseY);
        if (MouseMarking)
            MarkEnd = CursorPos;
        MouseMarking = false;
        break;
    default:
        return false;
    }
    // Scrolling after each used mouse event lets a drag beyond the frame bring more text into
    // view.
    calculateScrollPos();
    return true;
}

// Rebuilds BrokenText and BrokenTextPositions in one pass over Text. It returns without touching
// them when the box does not use lines or has no skin, and leaves them empty when there is no
// font.
void CGUIEditBox::breakText()
{
    if (!usesLines() || !skin())
        return;
    BrokenText.clear();
    BrokenTextPositions.clear();
    IGUIFont* font = activeFont();
    if (!font)
        return;
    // draw compares this with the active font, to notice that the skin's font was exchanged, and
    // breaks the text again.
    LastBreakFont = font;

    // The stored text keeps only the CR of each CR LF pair.
    if (dropLineFeedsAfterReturns(Text))
        clipPositions();
    const s32 available = RelativeRect.getWidth() - WRAP_MARGIN;
    // The line is Text[lineStart, lineEnd), its whitespace then runs up to
    // wordStart and its word from there to i: runs by position, as a word
    // grown one character at a time copied itself whole for each.
    u32 lineStart = 0;
    u32 lineEnd = 0;
    u32 wordStart = 0;
    // The width of Text[lineStart, lineEnd) in pixels; it has to be updated together with these
    // two.
    s32 lineLength = 0;
    LineMeasure measure(font, Text);
    const u32 size = Text.size();
    for (u32 i = 0; i < size; ++i) {
        wchar_t c = Text[i];
        bool lineBreak = c == L'\r' || c == L'\n';
        if (lineBreak)
            c = L' ';
        // In a box that only wraps, a break character counts as a space and does not end the line.
        if (!MultiLine)
            lineBreak = false;

        if (c != L' ' && c != 0 && i != size - 1)
            continue;
        if (wordStart < i) {
            const s32 spaceWidth = measure.width(lineEnd, wordStart);
            const s32 wordWidth = measure.width(wordStart, i);
            // With 100 available, a line of 60, a space of 5 and a word of 40 make 105, so the
            // line ends before the space and the word starts the next one at width 40. The space
            // belongs to neither line. Words are not split: a first word that is too wide leaves
            // an empty line ahead of it.
            if (WordWrap && lineLength + spaceWidth + wordWidth > available) {
                addLine(lineStart, lineEnd);
                lineStart = wordStart;
                lineLength = wordWidth;
            } else {
                lineLength += spaceWidth + wordWidth;
            }
            lineEnd = i;
        }
        wordStart = i + 1;
        if (lineBreak) {
            // The break character stays with the line it ends, hence i + 1.
            addLine(lineStart, i + 1);
            lineStart = lineEnd = wordStart = i + 1;
            lineLength = 0;
        }
    }
    // Added even when empty, so an empty text has one line, and a text ending in a break has an
    // empty last line for the caret.
    addLine(lineStart, size);
}

// The two arrays are filled together so that one index serves both. Lines arrive in text order,
// and getLineFromPos relies on the rising starts.
void CGUIEditBox::addLine(u32 begin, u32 end)
{
    pushLine(BrokenText, Text, begin, end);
    BrokenTextPositions.push_back(static_cast<s32>(begin));
}

s32 CGUIEditBox::getLineFromPos(s32 pos) const
{
    if (!usesLines())
        return 0;
    if (BrokenTextPositions.empty() || pos < BrokenTextPositions[0])
        return -1;
    s32 line = static_cast<s32>(BrokenTextPositions.size()) - 1;
    while (line > 0 && BrokenTextPositions[line] > pos)
        --line;
    return line;
}

// Computes where a line is drawn and stores it in CurrentTextRect, so callers must use the result
// before the next call. Without a font the previous rectangle stays.
void CGUIEditBox::setTextRect(s32 line)
{
    IGUIFont* font = activeFont();
    if (!font)
        return;
    core::dimension2d<s32> d;
    s32 count;
    if (usesLines()) {
        count = lineCount();
        d = font->getDimension(lineText(line).c_str());
    } else {
        count = 1;
        d = font->getDimension(Text.c_str());
        // A single line is as tall as the whole element, which the vertical alignment then works
        // with.
        d.Height = AbsoluteRect.getHeight();
    }
    d.Height += font->getKerningHeight();

    const s32 w = FrameRect.getWidth();
    const s32 h = FrameRect.getHeight();
    core::rect<s32>& r = CurrentTextRect;
    if (HAlign == EGUI_ALIGN_CENTER) {
        r.UpperLeftCorner.X = w / 2 - d.Width / 2;
        r.LowerRightCorner.X = w / 2 + d.Width / 2;
    } else if (HAlign == EGUI_ALIGN_LOWER_RIGHT) {
        r.UpperLeftCorner.X = w - d.Width;
        r.LowerRightCorner.X = w;
    } else {
        r.UpperLeftCorner.X = 0;
        r.LowerRightCorner.X = d.Width;
    }
    if (VAlign == EGUI_ALIGN_CENTER)
        r.UpperLeftCorner.Y = h / 2 + d.Height * line - (d.Height * count) / 2;
    else if (VAlign == EGUI_ALIGN_LOWER_RIGHT)
        r.UpperLeftCorner.Y = h - d.Height * count + d.Height * line;
    else
        r.UpperLeftCorner.Y = d.Height * line;
    r.LowerRightCorner.Y = r.UpperLeftCorner.Y + d.Height;

    // Until here the rectangle is relative to the frame; now it moves to the frame's place and
    // back by the scroll offsets.
    r.UpperLeftCorner.X += FrameRect.UpperLeftCorner.X - HScrollPos;
    r.LowerRightCorner.X += FrameRect.UpperLeftCorner.X - HScrollPos;
    r.UpperLeftCorner.Y += FrameRect.UpperLeftCorner.Y - VScrollPos;
    r.LowerRightCorner.Y += FrameRect.UpperLeftCorner.Y - VScrollPos;
}

// Turns a pointer position into a text position. A y above the first line or below the last is
// pulled to that line. The loop stops with CurrentTextRect on the line it hit, and the offset
// below depends on that.
s32 CGUIEditBox::getCursorPos(s32 x, s32 y)
{
    IGUIFont* font = activeFont();
    if (!font)
        return 0;
    const s32 count = usesLines() ? lineCount() : 1;
    if (count == 0)
        return 0;
    // A point between two lines of different heights falls to the last line.
    s32 hit = count - 1;
    for (s32 i = 0; i < count; ++i) {
        setTextRect(i);
        if (i == 0 && y < CurrentTextRect.UpperLeftCorner.Y)
            y = CurrentTextRect.UpperLeftCorner.Y;
        if (i == count - 1 && y >= CurrentTextRect.LowerRightCorner.Y)
            y = CurrentTextRect.LowerRightCorner.Y;
        if (CurrentTextRect.UpperLeftCorner.Y <= y && y <= CurrentTextRect.LowerRightCorner.Y) {
            hit = i;
            break;
        }
    }
    const core::stringw& text = usesLines() ? lineText(hit) : Text;
    const s32 start = usesLines() ? lineStart(hit) : 0;
    s32 offset = x + CURSOR_SLACK - CurrentTextRect.UpperLeftCorner.X;
    if (offset < 0)
        offset = 0;
    const s32 index = font->getCharacterFromPos(text.c_str(), offset);
    // An index of -1 means the point lies behind the text, which gives the line's end: start 10
    // and 5 characters give 15.
    const s32 pos = start + (index == -1 ? static_cast<s32>(text.size()) : index);
    return clampTo(pos, 0, textLength());
}

void CGUIEditBox::calculateScrollPos()
{
    if (!AutoScroll)
        return;
    IGUIFont* font = activeFont();
    if (!font)
        return;
    const s32 line = getLineFromPos(CursorPos);
    setTextRect(line);

    if (!WordWrap) {
        const core::stringw before = MultiLine ? lineText(line).subString(0, CursorPos - lineStart(line))
                                               : Text.subString(0, CursorPos);
        // CurrentTextRect already has the scroll offset taken off, so it is added back to get the
        // unscrolled caret. With a frame from 10 to 110, a caret at 160 and a space of 12, right
        // is 172 and the offset becomes 62, which puts the space's end exactly at 110. A centred
        // line wider than the frame can start left of it, so the offset may be negative.
        const s32 x = CurrentTextRect.UpperLeftCorner.X + HScrollPos + textWidth(font, before);
        const s32 right = x + textWidth(font, CARET_SPACE);
        if (right > FrameRect.LowerRightCorner.X)
            HScrollPos = right - FrameRect.LowerRightCorner.X;
        else if (x < FrameRect.UpperLeftCorner.X)
            HScrollPos = x - FrameRect.UpperLeftCorner.X;
        else
            HScrollPos = 0;
    }

    // The same reckoning for the whole height of the caret's line; a line that fits unscrolled
    // resets the offset to 0.
    const s32 bottom = CurrentTextRect.LowerRightCorner.Y + VScrollPos;
    const s32 top = CurrentTextRect.UpperLeftCorner.Y + VScrollPos;
    if (bottom > FrameRect.LowerRightCorner.Y)
        VScrollPos = bottom - FrameRect.LowerRightCorner.Y;
    else if (top < FrameRect.UpperLeftCorner.Y)
        VScrollPos = top - FrameRect.UpperLeftCorner.Y;
    else
        VScrollPos = 0;
}

// Returns the size of the rectangle around the lines. The scroll offsets shift both edges alike
// and so cancel out. CurrentTextRect is left on the last line measured.
core::dimension2d<s32> CGUIEditBox::getTextDimension()
{
    setTextRect(0);
    core::rect<s32> all = CurrentTextRect;
    for (s32 i = 1; i < lineCount(); ++i) {
        setTextRect(i);
        const core::rect<s32>& r = CurrentTextRect;
        if (r.UpperLeftCorner.X < all.UpperLeftCorner.X)
            all.UpperLeftCorner.X = r.UpperLeftCorner.X;
        if (r.UpperLeftCorner.Y < all.UpperLeftCorner.Y)
            all.UpperLeftCorner.Y = r.UpperLeftCorner.Y;
        if (r.LowerRightCorner.X > all.LowerRightCorner.X)
            all.LowerRightCorner.X = r.LowerRightCorner.X;
        if (r.LowerRightCorner.Y > all.LowerRightCorner.Y)
            all.LowerRightCorner.Y = r.LowerRightCorner.Y;
    }
    return all.getSize();
}

void CGUIEditBox::draw()
{
    IGUISkin* s = skin();
    // A skin can only come from an environment, so Environment needs no test of its own below.
    if (!IsVisible || !s)
        return;
    const bool focus = Environment->hasFocus(this);

    // Taken afresh for every frame, as insetFrame shrinks it in place.
    FrameRect = AbsoluteRect;
    if (Border) {
        s->draw3DSunkenPane(this, s->getColor(EGDC_WINDOW), false, true, FrameRect, &AbsoluteClippingRect);
        insetFrame(s);
    }
    // Text is clipped to the inner frame, so that scrolled lines do not run over the border.
    core::rect<s32> localClip = FrameRect;
    localClip.clipAgainst(AbsoluteClippingRect);

    if (IGUIFont* font = activeFont()) {
        if (font != LastBreakFont)
            breakText();
        drawText(s, font, focus, localClip);
        if (focus && (os::Timer::getTime() - BlinkStartTime) % BLINK_PERIOD_MS < BLINK_SHOWN_MS)
            drawCaret(s, font, localClip);
    }
    IGUIElement::draw();
}

// Uses BrokenText as a cache for the masked text, "***" for three characters, and rebuilds it only
// when the length differs. It overwrites any display lines, so it belongs to password mode alone.
const core::stringw& CGUIEditBox::maskingLine()
{
    if (BrokenText.size() != 1) {
        BrokenText.clear();
        BrokenText.push_back(core::stringw());
    }
    if (BrokenText[0].size() != Text.size()) {
        BrokenText[0] = L"";
        for (u32 i = 0; i < Text.size(); ++i)
            BrokenText[0].append(PasswordChar);
    }
    return BrokenText[0];
}

void CGUIEditBox::drawText(IGUISkin* s, IGUIFont* font, bool focus, const core::rect<s32>& clip)
{
    if (Text.empty())
        return;
    const bool several = !PasswordBox && usesLines();
    const s32 lo = MarkBegin < MarkEnd ? MarkBegin : MarkEnd;
    const s32 hi = MarkBegin < MarkEnd ? MarkEnd : MarkBegin;
    const s32 firstMarked = several ? getLineFromPos(lo) : 0;
    const s32 lastMarked = several ? getLineFromPos(hi) : 0;
    const s32 count = several ? lineCount() : 1;

    // The grey of a disabled box is put into the override members for the duration of this call;
    // they are restored at the end, so the caller's own setting survives.
    const bool savedEnabled = OverrideColorEnabled;
    const video::SColor savedColor = OverrideColor;
    if (!isEnabled() && !OverrideColorEnabled) {
        OverrideColorEnabled = true;
        OverrideColor = s->getColor(EGDC_GRAY_TEXT);
    }
    for (s32 i = 0; i < count; ++i) {
        setTextRect(i);
        // The line itself: a copy of the whole text for each line drawn made
        // a frame quadratic in the text.
        const core::stringw& text = PasswordBox ? maskingLine() : several ? lineText(i) : Text;
        const s32 start = several ? lineStart(i) : 0;
        font->draw(text.c_str(), CurrentTextRect, OverrideColorEnabled ? OverrideColor : s->getColor(EGDC_BUTTON_TEXT),
                   false, true, &clip);
        if (!focus || !hasSelection() || i < firstMarked || i > lastMarked)
            continue;
        const s32 from = i == firstMarked ? lo - start : 0;
        const s32 to = i == lastMarked ? hi - start : static_cast<s32>(text.size());
        core::rect<s32> marked = CurrentTextRect;
        marked.UpperLeftCorner.X += textWidth(font, text.subString(0, from));
        marked.LowerRightCorner.X = CurrentTextRect.UpperLeftCorner.X + textWidth(font, text.subString(0, to));
        s->draw2DRectangle(this, s->getColor(EGDC_HIGHLIGHT), marked, &clip);
        // The marked part is drawn a second time, because the highlight rectangle has just covered
        // it.
        const core::stringw inside = text.subString(from < 0 ? 0 : from, to - from);
        if (!inside.empty())
            font->draw(inside.c_str(), marked,
                       OverrideColorEnabled ? OverrideColor : s->getColor(EGDC_HIGHLIGHT_TEXT), false, true, &clip);
    }
    OverrideColorEnabled = savedEnabled;
    OverrideColor = savedColor;
}

void CGUIEditBox::drawCaret(IGUISkin* s, IGUIFont* font, const core::rect<s32>& clip)
{
    s32 line = 0;
    const core::stringw* text = &Text;
    s32 start = 0;
    if (usesLines()) {
        line = getLineFromPos(CursorPos);
        text = &lineText(line);
        start = lineStart(line);
    } else if (PasswordBox) {
        text = &maskingLine();
    }
    // Measured on the string that is shown, the mask in a password box, so the caret stands behind
    // the characters the user sees.
    const s32 offset = textWidth(font, text->subString(0, CursorPos - start));
    // setTextRect rewrites the whole rectangle, so the caret's offset can only be added after it.
    setTextRect(line);
    CurrentTextRect.UpperLeftCorner.X += offset;
    font->draw(CARET, CurrentTextRect, OverrideColorEnabled ? OverrideColor : s->getColor(EGDC_BUTTON_TEXT), false,
               true, &clip);
}

void CGUIEditBox::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    out->addBool("OverrideColorEnabled", OverrideColorEnabled, false);
    out->addColor("OverrideColor", OverrideColor, false);
    out->addInt("MaxChars", static_cast<s32>(Max), false);
    out->addBool("WordWrap", WordWrap, false);
    out->addBool("MultiLine", MultiLine, false);
    out->addBool("AutoScroll", AutoScroll, false);
    out->addBool("PasswordBox", PasswordBox, false);
    // The attribute is a string, so the single character gets a terminator.
    const wchar_t passwordChar[2] = {PasswordChar, 0};
    out->addString("PasswordChar", passwordChar, false);
    out->addEnum("HTextAlign", HAlign, GUIAlignmentNames, false);
    out->addEnum("VTextAlign", VAlign, GUIAlignmentNames, false);
    // Kept: the base attributes come last in an edit box.
    IGUIElement::serializeAttributes(out, options);
}

void CGUIEditBox::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    IGUIElement::deserializeAttributes(in, options);
    // setOverrideColor also switches the override on, so the stored flag has to be applied after
    // it.
    setOverrideColor(in->getAttributeAsColor("OverrideColor"));
    enableOverrideColor(in->getAttributeAsBool("OverrideColorEnabled"));
    setMax(static_cast<u32>(in->getAttributeAsInt("MaxChars")));
    setWordWrap(in->getAttributeAsBool("WordWrap"));
    setMultiLine(in->getAttributeAsBool("MultiLine"));
    setAutoScroll(in->getAttributeAsBool("AutoScroll"));
    const core::stringw passwordChar = in->getAttributeAsStringW("PasswordChar");
    // Comes after word wrap and multi-line because a password box turns both off. An empty stored
    // character falls back to the asterisk.
    setPasswordBox(in->getAttributeAsBool("PasswordBox"), passwordChar.empty() ? L'*' : passwordChar[0]);
    // An unknown literal reads as -1, which aligns as upper left.
    setTextAlignment(static_cast<EGUI_ALIGNMENT>(in->getAttributeAsEnumeration("HTextAlign", GUIAlignmentNames)),
                     static_cast<EGUI_ALIGNMENT>(in->getAttributeAsEnumeration("VTextAlign", GUIAlignmentNames)));
}

} // namespace gui
} // namespace vuz
