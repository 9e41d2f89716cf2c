/*
 * Implements a scrollable grid of text under a header whose columns can be resized, activated and
 * used for sorting. Rows hold one cell per column, and whatever adds, removes or loads columns
 * keeps both lists in step. A cell keeps its full text beside a copy cut to the column's width,
 * and the copy is what gets drawn. Changes of size end in checkScrollbars, which shows and places
 * the bars; drawing and hit testing then read the scroll positions from them. Mouse input runs
 * from OnEvent through onMouse to bars, column edges, header and rows, and the parent hears of
 * selections by events.
 */
#include "gui/CGUITable.h"

#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "gui/IGUIScrollBar.h"
#include "gui/IGUISkin.h"
#include "gui/NumberedName.h"
#include "io/IAttributes.h"

#include <initializer_list>
#include <string>

namespace vuz {
namespace gui {

// The order must match the values of EGUI_COLUMN_ORDERING: deserializeAttributes casts the index
// of the name it finds straight to the enum. The closing null marks the end, since the list is
// passed without a count.
const c8* const GUIColumnOrderingNames[] = {"none", "custom", "ascend", "descend", "ascend_descend", nullptr};
// Indexed by EGUI_ORDERING_MODE in the same way, so a name may not be moved without changing the
// enum.
const c8* const GUIOrderingModeNames[] = {"", "ascending", "descending", nullptr};

namespace {

// Pixels the wheel scrolls per notch.
const s32 WHEEL_STEP = 10;
// Pixels from the header's top to the sort arrow's centre.
const s32 ARROW_TOP = 7;
// Pixels from the column's right padding to the sort arrow's centre.
const s32 ARROW_INSET = 5;
const wchar_t* const ELLIPSIS = L"...";

// serializeAttributes and deserializeAttributes both build their keys here, so what is written
// under a name is looked up under the same one.
std::string columnLabel(u32 column, const c8* suffix) { return numberedName("Column", column) + suffix; }

// The row comes first and the cell, which is the column's index, second. Swapping them would make
// saved tables load transposed or stop early.
std::string cellLabel(u32 row, u32 cell, const c8* suffix)
{
    return numberedName("Row", row) + numberedName("cell", cell) + suffix;
}

// By character code from the first; a text that ends first is the smaller.
u32 limitedWidth(s64 width)
{
    // The argument is signed and wide so that a sum of text width and padding can be passed before
    // it is narrowed. A negative width becomes 0 instead of a huge unsigned one.
    if (width < 0)
        return 0;
    return width < CGUITable::MAX_COLUMN_WIDTH ? static_cast<u32>(width) : CGUITable::MAX_COLUMN_WIDTH;
}

// Bounds a padding read from attributes, which could be negative or so large that the sums for row
// height and column width would leave the range of s32.
s32 limitedPadding(s32 padding)
{
    if (padding < 0)
        return 0;
    return padding < CGUITable::MAX_CELL_PADDING ? padding : CGUITable::MAX_CELL_PADDING;
}

// Totals are summed in 64 bits and saturate here, so a very long table gets a large positive size
// rather than a negative one that would hide its scroll bar. Negative totals are not handled; the
// callers add up sizes that are not negative.
s32 limitedTotal(s64 total)
{
    return static_cast<s32>(total < CGUITable::MAX_TOTAL_SIZE ? total : CGUITable::MAX_TOTAL_SIZE);
}

// A strict order for orderRows: equal texts give false both ways, which is what keeps them from
// swapping. "ab" comes before "abc" because it ends first, and "abc" before "b" because the first
// letters decide. Letters compare by code, so "Z" comes before "a" and "10" before "9".
bool textLess(const core::stringw& a, const core::stringw& b)
{
    const u32 n = a.size() < b.size() ? a.size() : b.size();
    for (u32 i = 0; i < n; ++i)
        if (a[i] != b[i])
            return a[i] < b[i];
    return a.size() < b.size();
}

} // namespace

CGUITable::CGUITable(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
                     bool clip, bool drawBack, bool moveOverSelect)
    : IGUITable(environment, parent, id, rectangle), Font(nullptr), VerticalScrollBar(nullptr),
      HorizontalScrollBar(nullptr), Clip(clip), DrawBack(drawBack), MoveOverSelect(moveOverSelect), Selecting(false),
      CurrentResizedColumn(-1), ResizeStart(0), ResizableColumns(true), SelectColumn(false), ItemHeight(0),
      TotalItemHeight(0), TotalItemWidth(0), Selected(-1), SelectedColumn(0), CellHeightPadding(2),
      CellWidthPadding(5), ActiveTab(-1), CurrentOrdering(EGOM_NONE),
      DrawFlags(EGTDF_ROWS | EGTDF_COLUMNS | EGTDF_ACTIVE_ROW)
{
    // A provisional size; checkScrollbars gives the bars their real place as soon as there is a
    // skin to tell their thickness.
    const core::rect<s32> barRect(0, 0, 100, 100);
    VerticalScrollBar = Environment->addScrollBar(false, barRect, this, -1);
    HorizontalScrollBar = Environment->addScrollBar(true, barRect, this, -1);
    // The table calls its bars by pointer throughout its life, so it holds a reference to each
    // besides their place among its children. The destructor gives these back.
    for (IGUIScrollBar* bar : {VerticalScrollBar, HorizontalScrollBar}) {
        bar->grab();
        bar->setNotClipped(false);
        bar->setSubElement(true);
    }
    // Must come last: it works on both bars and picks up the font, from which the row height
    // follows.
    refreshControls();
}

CGUITable::~CGUITable()
{
    // Balances the references taken in the constructor and, for the font, in refreshFont.
    VerticalScrollBar->drop();
    HorizontalScrollBar->drop();
    if (Font)
        Font->drop();
}

// Opaque black stands in while the environment has no skin.
video::SColor CGUITable::defaultTextColor() const
{
    IGUISkin* skin = Environment->getSkin();
    return skin ? skin->getColor(EGDC_BUTTON_TEXT) : video::SColor(255, 0, 0, 0);
}

// Measures with the font last taken over by refreshFont; without one a text counts as 0 wide,
// leaving just padding and arrow room in a new column.
s32 CGUITable::textWidth(const wchar_t* text) const { return Font ? Font->getDimension(text).Width : 0; }

// Inserts before columnIndex; a negative index or one past the last column appends. A null caption
// counts as an empty one.
void CGUITable::addColumn(const wchar_t* caption, s32 columnIndex)
{
    Column column;
    column.Name = caption ? caption : L"";
    column.TextColor = defaultTextColor();
    // Name, padding on both sides and room for the sort arrow: a name 40 pixels wide with a
    // padding of 5 gives 50 plus COLUMN_ARROW_ROOM.
    column.Width = limitedWidth(static_cast<s64>(textWidth(column.Name.c_str())) + 2 * CellWidthPadding
                                + COLUMN_ARROW_ROOM);
    column.OrderingMode = EGCO_NONE;

    // Existing rows get an empty cell at the same place as the new column. Drawing, sorting and
    // cell access index Items by column with no check of their own, so a row short of a cell would
    // be read past its end.
    Cell empty;
    empty.Color = defaultTextColor();
    if (columnIndex < 0 || columnIndex >= getColumnCount()) {
        Columns.push_back(column);
        for (u32 r = 0; r < Rows.size(); ++r)
            Rows[r].Items.push_back(empty);
    } else {
        Columns.insert(column, static_cast<u32>(columnIndex));
        for (u32 r = 0; r < Rows.size(); ++r)
            Rows[r].Items.insert(empty, static_cast<u32>(columnIndex));
    }
    // The first column becomes the active one, so orderRows with -1 has a column to sort by.
    if (ActiveTab == -1)
        ActiveTab = 0;
    recalculateWidths();
}

void CGUITable::removeColumn(u32 columnIndex)
{
    if (columnIndex < Columns.size()) {
        Columns.erase(columnIndex);
        for (u32 r = 0; r < Rows.size(); ++r)
            Rows[r].Items.erase(columnIndex);
    }
    // Removing the active column or one to its left makes the first column active, or none (-1) if
    // no column is left. The cast keeps the comparison signed; as unsigned, an ActiveTab of -1
    // would exceed any index.
    if (static_cast<s64>(columnIndex) <= ActiveTab)
        ActiveTab = Columns.empty() ? -1 : 0;
    recalculateWidths();
}

void CGUITable::setColumnWidth(u32 columnIndex, u32 width)
{
    if (columnIndex < Columns.size()) {
        // A column can't be made narrower than its name with padding; the arrow's room is not part
        // of this minimum. With a name of 40 and a padding of 5, a request for 20 gives 50.
        const u32 least = limitedWidth(static_cast<s64>(textWidth(Columns[columnIndex].Name.c_str()))
                                       + 2 * CellWidthPadding);
        width = limitedWidth(width);
        Columns[columnIndex].Width = width > least ? width : least;
        // The cut copies depend on the width, so this column's cells are cut anew right after it
        // changes.
        breakColumn(columnIndex);
    }
    recalculateWidths();
}

void CGUITable::setColumnOrdering(u32 columnIndex, EGUI_COLUMN_ORDERING mode)
{
    if (columnIndex < Columns.size())
        Columns[columnIndex].OrderingMode = mode;
}

// Activates a column and, with doOrder, sorts by it as its ordering mode says. Returns false only
// for an index out of range; a column that is already active still gives true and is sorted again.
bool CGUITable::setActiveColumn(s32 columnIndex, bool doOrder)
{
    if (columnIndex < 0 || columnIndex >= getColumnCount())
        return false;
    const s32 old = ActiveTab;
    ActiveTab = columnIndex;
    if (doOrder) {
        switch (Columns[ActiveTab].OrderingMode) {
        // The table does not sort a custom column itself: the parent is told, even if the column
        // was active already, and orderRows below does nothing for EGOM_NONE.
        case EGCO_CUSTOM:
            CurrentOrdering = EGOM_NONE;
            sendToParent(EGUI_EVENT_TABLE_HEADER_CHANGED);
            break;
        case EGCO_ASCENDING:
            CurrentOrdering = EGOM_ASCENDING;
            break;
        case EGCO_DESCENDING:
            CurrentOrdering = EGOM_DESCENDING;
            break;
        // Repeated calls alternate: anything but ascending turns to ascending, so from EGOM_NONE
        // the first click sorts upwards and the second downwards. CurrentOrdering is shared by the
        // columns, so going from an ascending column to this one starts with descending.
        case EGCO_FLIP_ASCENDING_DESCENDING:
            CurrentOrdering = CurrentOrdering == EGOM_ASCENDING ? EGOM_DESCENDING : EGOM_ASCENDING;
            break;
        default:
            CurrentOrdering = EGOM_NONE;
            break;
        }
        orderRows(ActiveTab, CurrentOrdering);
    }
    // Sent after the sort, so a parent that reads the rows on this event finds them in the new
    // order.
    if (ActiveTab != old)
        sendToParent(EGUI_EVENT_TABLE_HEADER_CHANGED);
    return true;
}

s32 CGUITable::addRow(u32 rowIndex)
{
    // An index equal to the count appends; a larger one gives -1 and leaves the table unchanged.
    if (rowIndex > Rows.size())
        return -1;
    Row row;
    Cell empty;
    empty.Color = defaultTextColor();
    // The new row starts with one empty cell per column, as the rest of the table expects.
    for (u32 c = 0; c < Columns.size(); ++c)
        row.Items.push_back(empty);
    // Kept: the selection keeps its index, not its row.
    // Room grows as for appending: insert alone grows by one row, copying
    // every row each time a table is filled from the end.
    Rows.reserve_more(1);
    Rows.insert(row, rowIndex);
    recalculateHeights();
    return static_cast<s32>(rowIndex);
}

void CGUITable::removeRow(u32 rowIndex)
{
    if (rowIndex >= Rows.size())
        return;
    Rows.erase(rowIndex);
    // Rows below move up, so the selected index then names the next row. If it pointed past the
    // new end it goes to the last row, or to -1 once the table is empty.
    if (Selected >= getRowCount())
        Selected = getRowCount() - 1;
    recalculateHeights();
}

void CGUITable::clearRows()
{
    // Kept: the selected index stays as it was.
    Rows.clear();
    // Back to the top, so a table filled again is shown from its first row.
    VerticalScrollBar->setPos(0);
    recalculateHeights();
}

void CGUITable::clear()
{
    Rows.clear();
    Columns.clear();
    VerticalScrollBar->setPos(0);
    HorizontalScrollBar->setPos(0);
    recalculateHeights();
    recalculateWidths();
}

// Exchanges two rows' contents, and the selection follows its row. orderRows moves rows only
// through here, so the selected entry stays selected after a sort. An index out of range changes
// nothing.
void CGUITable::swapRows(u32 rowIndexA, u32 rowIndexB)
{
    if (rowIndexA >= Rows.size() || rowIndexB >= Rows.size())
        return;
    const Row kept = Rows[rowIndexA];
    Rows[rowIndexA] = Rows[rowIndexB];
    Rows[rowIndexB] = kept;
    if (Selected == static_cast<s32>(rowIndexA))
        Selected = static_cast<s32>(rowIndexB);
    else if (Selected == static_cast<s32>(rowIndexB))
        Selected = static_cast<s32>(rowIndexA);
}

// Sorts by the full texts of one column, not the cut ones; -1 stands for the active column.
void CGUITable::orderRows(s32 columnIndex, EGUI_ORDERING_MODE mode)
{
    if (columnIndex == -1)
        columnIndex = ActiveTab;
    if (columnIndex < 0 || columnIndex >= getColumnCount())
        return;
    // Without a direction the rows stay in their present order; an earlier order is not restored.
    if ((mode != EGOM_ASCENDING && mode != EGOM_DESCENDING) || Rows.size() < 2)
        return;
    const u32 c = static_cast<u32>(columnIndex);
    // A bubble sort: neighbours with equal texts never swap, so the order is stable.
    for (u32 i = 0; i + 1 < Rows.size(); ++i) {
        // After pass i the last i + 1 rows are final, so the inner range shrinks. For c, a, b
        // ascending, the first pass gives a, c, b and then a, b, c, and the second compares just
        // the first pair.
        for (u32 j = 0; j + 1 < Rows.size() - i; ++j) {
            const core::stringw& upper = Rows[j].Items[c].Text;
            const core::stringw& lower = Rows[j + 1].Items[c].Text;
            const bool swap = mode == EGOM_ASCENDING ? textLess(lower, upper) : textLess(upper, lower);
            if (swap)
                swapRows(j, j + 1);
        }
    }
}

void CGUITable::setCellText(u32 rowIndex, u32 columnIndex, const core::stringw& text, video::SColor color)
{
    if (rowIndex >= Rows.size() || columnIndex >= Columns.size())
        return;
    Cell& cell = Rows[rowIndex].Items[columnIndex];
    cell.Text = text;
    // The cut copy is renewed with the text, since drawRows shows only the copy.
    breakText(cell.Text, cell.BrokenText, Columns[columnIndex].Width);
    cell.Color = color;
}

void CGUITable::setCellText(u32 rowIndex, u32 columnIndex, const core::stringw& text)
{
    if (rowIndex >= Rows.size() || columnIndex >= Columns.size())
        return;
    IGUISkin* skin = Environment->getSkin();
    // Without a skin the cell keeps the colour it has.
    const video::SColor color = skin ? skin->getColor(EGDC_BUTTON_TEXT) : Rows[rowIndex].Items[columnIndex].Color;
    setCellText(rowIndex, columnIndex, text, color);
}

// The pointer is stored as given and handed back by getCellData. serializeAttributes writes only a
// cell's text and colour, so data does not outlast saving and loading.
void CGUITable::setCellData(u32 rowIndex, u32 columnIndex, void* data)
{
    if (rowIndex < Rows.size() && columnIndex < Columns.size())
        Rows[rowIndex].Items[columnIndex].Data = data;
}

void CGUITable::setCellColor(u32 rowIndex, u32 columnIndex, video::SColor color)
{
    if (rowIndex < Rows.size() && columnIndex < Columns.size())
        Rows[rowIndex].Items[columnIndex].Color = color;
}

const wchar_t* CGUITable::getCellText(u32 rowIndex, u32 columnIndex) const
{
    if (rowIndex >= Rows.size() || columnIndex >= Columns.size())
        return nullptr;
    // The full text, not the one shown. The pointer leads into the cell's own string, so setting
    // the text or changing the row list can make it stale.
    return Rows[rowIndex].Items[columnIndex].Text.c_str();
}

void* CGUITable::getCellData(u32 rowIndex, u32 columnIndex) const
{
    if (rowIndex >= Rows.size() || columnIndex >= Columns.size())
        return nullptr;
    return Rows[rowIndex].Items[columnIndex].Data;
}

void CGUITable::refreshControls()
{
    // The absolute rectangle must be up to date first, because checkScrollbars measures the room
    // for rows and columns by it.
    updateAbsolutePosition();
    // Hiding both bars makes checkScrollbars treat any it then shows as newly shown, which sets
    // their position back to 0.
    VerticalScrollBar->setVisible(false);
    HorizontalScrollBar->setVisible(false);
    // Heights go first, as that step also takes over the skin's font.
    recalculateHeights();
    recalculateWidths();
}

// Takes over the skin's default font if it is another one than last time, and derives the row
// height from it. With the same font it returns at once, so a change of padding alone has no
// effect here; deserializeAttributes clears Font for that reason.
void CGUITable::refreshFont()
{
    IGUISkin* skin = Environment->getSkin();
    IGUIFont* font = skin ? skin->getFont(EGDF_DEFAULT) : nullptr;
    if (font == Font)
        return;
    if (Font)
        Font->drop();
    Font = font;
    ItemHeight = 0;
    if (Font) {
        // Header and rows share this height: a font 12 pixels high with a padding of 2 gives 16.
        // Without a font it stays 0, which is why the code that divides by it checks first.
        ItemHeight = Font->getDimension(L"A").Height + 2 * CellHeightPadding;
        Font->grab();
    }
    // Texts cut in another font, or in none, would show wrongly cut.
    breakAllCells();
}

void CGUITable::recalculateHeights()
{
    TotalItemHeight = 0;
    // Has to run before the product below, which needs the height for the current font.
    refreshFont();
    TotalItemHeight = limitedTotal(static_cast<s64>(ItemHeight) * getRowCount());
    checkScrollbars();
}

void CGUITable::recalculateWidths()
{
    // Summed wide so that many wide columns saturate rather than wrap.
    s64 total = 0;
    for (u32 c = 0; c < Columns.size(); ++c)
        total += Columns[c].Width;
    TotalItemWidth = limitedTotal(total);
    checkScrollbars();
}

void CGUITable::breakColumn(u32 columnIndex)
{
    for (u32 r = 0; r < Rows.size(); ++r) {
        Cell& cell = Rows[r].Items[columnIndex];
        breakText(cell.Text, cell.BrokenText, Columns[columnIndex].Width);
    }
}

void CGUITable::breakAllCells()
{
    for (u32 c = 0; c < Columns.size(); ++c)
        breakColumn(c);
}

// Makes the copy of a text that fits a column: the whole text if it fits, else a start of it
// followed by dots. If there is no font yet, brokenText is left alone and refreshFont cuts the
// cells once it has one.
void CGUITable::breakText(const core::stringw& text, core::stringw& brokenText, u32 cellWidth)
{
    IGUISkin* skin = Environment->getSkin();
    IGUIFont* font = skin ? skin->getFont(EGDF_DEFAULT) : nullptr;
    if (!font || !Font)
        return;
    if (text.size() == 0) {
        brokenText = L"";
        return;
    }
    // Signed on purpose: a column narrower than its padding gives a negative room rather than a
    // huge one. A width of 60 with a padding of 5 leaves 50, and dots 9 pixels wide leave 41 for
    // the text before them.
    const s32 maxLength = static_cast<s32>(cellWidth) - 2 * CellWidthPadding;
    const s32 maxLengthDots = maxLength - font->getDimension(ELLIPSIS).Width;

    // The text is cut at a line feed, or at the letter that takes the sum of
    // the letters' widths past the column.
    u32 end = 0;
    s64 width = 0;
    for (; end < text.size(); ++end) {
        const wchar_t c = text[end];
        if (c == L'\n')
            break;
        const wchar_t letter[2] = {c, 0};
        width += font->getDimension(letter).Width;
        if (width > maxLength)
            break;
    }
    // Reaching the end means neither a line feed nor the column's edge was met, so no dots are
    // needed.
    if (end == text.size()) {
        brokenText = text;
        return;
    }
    // With room 50, or 41 before the dots, and ten letters of 8 pixels, the sum passes 50 at the
    // seventh letter, so end is 6. Six letters take 48 and five take 40, so five are kept and the
    // result is 49 wide.
    brokenText = text.subString(0, static_cast<s32>(startBeforeDots(font, text, end, maxLengthDots)));
    brokenText += ELLIPSIS;
}

u32 CGUITable::startBeforeDots(IGUIFont* font, const core::stringw& text, u32 end, s32 room)
{
    // The starts are measured in one copy, ended where each is measured:
    // measuring them one by one from the first made a long text quadratic
    // where the font's glyphs take no room or the column is wide.
    core::stringw line(text.c_str(), end);
    // Measures the first length letters by ending the copy there for a moment. The letter must be
    // put back, as later probes may be longer. length may not exceed end, where the copy has its
    // terminator.
    const auto tooWide = [&](u32 length) {
        const wchar_t kept = line[length];
        line[length] = 0;
        const bool wide = font->getDimension(line.c_str()).Width > room;
        line[length] = kept;
        return wide;
    };
    // A longer start is never narrower: the first too wide is found by
    // stepping back from the end in growing steps, then halving.
    if (!tooWide(end))
        return 0;
    // Not even one letter fits before the dots, so the dots stand alone.
    if (tooWide(1))
        return 0;
    // From here on a start of wide letters is too wide and one of narrow letters fits; both loops
    // keep this true while they close the gap.
    u32 wide = end;
    u32 narrow = 1;
    // The answer is usually near the end, as only the dots' width has to be won, so small steps
    // find it quickly. With end 100 and 90 the first too wide, 99, 97 and 93 are too wide and 85
    // fits, leaving 85 to 93 to halve.
    for (u32 step = 1; wide - narrow > 1; step *= 2) {
        const u32 probe = wide - narrow > step ? wide - step : narrow;
        if (probe == narrow || !tooWide(probe)) {
            narrow = probe;
            break;
        }
        wide = probe;
    }
    // Going on from 85 and 93: 89 fits, 91 and 90 are too wide, so wide ends at 90 and 89 letters
    // are kept.
    while (wide - narrow > 1) {
        const u32 middle = narrow + (wide - narrow) / 2;
        if (tooWide(middle))
            wide = middle;
        else
            narrow = middle;
    }
    return wide - 1;
}

// Decides which bars are needed, sets their ranges and places them along the right and bottom
// edges. It runs after each change of the totals and relies on TotalItemWidth, TotalItemHeight,
// ItemHeight and AbsoluteRect being current. Without a skin it changes nothing.
void CGUITable::checkScrollbars()
{
    IGUISkin* skin = Environment->getSkin();
    if (!skin || !VerticalScrollBar || !HorizontalScrollBar)
        return;
    const s32 s = skin->getSize(EGDS_SCROLLBAR_SIZE);
    // Remembered before hiding, so that a bar which stays needed keeps its position and only one
    // that newly appears starts at 0.
    const bool wasVertical = VerticalScrollBar->isVisible();
    const bool wasHorizontal = HorizontalScrollBar->isVisible();
    VerticalScrollBar->setVisible(false);
    HorizontalScrollBar->setVisible(false);

    const s32 left = AbsoluteRect.UpperLeftCorner.X;
    const s32 top = AbsoluteRect.UpperLeftCorner.Y;
    const s32 right = AbsoluteRect.LowerRightCorner.X;
    s32 bottom = AbsoluteRect.LowerRightCorner.Y;

    const s32 clientWidth = right - (left + 1);
    if (TotalItemWidth > clientWidth) {
        // The horizontal bar takes its thickness from the height, which can in turn make the
        // vertical bar necessary.
        bottom -= s;
        HorizontalScrollBar->setVisible(true);
        HorizontalScrollBar->setMax(TotalItemWidth - clientWidth);
    }
    // The header takes ItemHeight, and the 2 pixels are the ones drawRows leaves above the header
    // and below it.
    const s32 clientHeight = bottom - top - ItemHeight - 2;
    if (TotalItemHeight > clientHeight) {
        VerticalScrollBar->setVisible(true);
        VerticalScrollBar->setMax(TotalItemHeight - clientHeight);
        // The vertical bar takes width, so columns that fitted before may no longer do so. With
        // 200 pixels of client width, columns of 195 and a bar of 16, only 184 remain and the
        // horizontal bar appears with a maximum of 11.
        const s32 narrower = right - s - (left + 1);
        if (!HorizontalScrollBar->isVisible() && TotalItemWidth > narrower) {
            HorizontalScrollBar->setVisible(true);
            HorizontalScrollBar->setMax(TotalItemWidth - narrower);
        }
    }

    // Children are placed relative to the table, hence the relative size here and not the absolute
    // one used above.
    const s32 w = RelativeRect.getWidth();
    const s32 h = RelativeRect.getHeight();
    const bool vertical = VerticalScrollBar->isVisible();
    const bool horizontal = HorizontalScrollBar->isVisible();
    if (vertical && !wasVertical)
        VerticalScrollBar->setPos(0);
    // If both bars show, each ends short of the corner so they don't overlap: at 200 by 100 with a
    // thickness of 16, the vertical one spans 1 to 83 instead of 1 to 99.
    VerticalScrollBar->setRelativePosition(core::rect<s32>(w - s, 1, w - 1, horizontal ? h - 1 - s : h - 1));
    if (horizontal && !wasHorizontal)
        HorizontalScrollBar->setPos(0);
    HorizontalScrollBar->setRelativePosition(core::rect<s32>(1, h - s, vertical ? w - 1 - s : w - 1, h - 1));
}

// A hidden bar may still hold an old position, so it counts as 0; otherwise a table that fits
// would be drawn and hit shifted.
s32 CGUITable::verticalScroll() const { return VerticalScrollBar->isVisible() ? VerticalScrollBar->getPos() : 0; }

s32 CGUITable::horizontalScroll() const
{
    return HorizontalScrollBar->isVisible() ? HorizontalScrollBar->getPos() : 0;
}

// Screen position of the first column's left edge, just inside the one-pixel border. Hit tests
// start from it, matching where the drawing code begins.
s32 CGUITable::columnsLeft() const { return AbsoluteRect.UpperLeftCorner.X + 1 - horizontalScroll(); }

bool CGUITable::inHeaderBand(s32 y) const { return y <= AbsoluteRect.UpperLeftCorner.Y + ItemHeight; }

// ItemHeight must not be 0. With the table's top at 100, a height of 16 and no scrolling, y 150
// gives 33 / 16, row 2; scrolled by 20 it gives 53 / 16, row 3. The division rounds towards zero,
// so a point just above the rows also gives 0, and the result may lie past the last row.
s32 CGUITable::rowAt(s32 y) const
{
    const s32 offset = y - AbsoluteRect.UpperLeftCorner.Y - 1 - ItemHeight + verticalScroll();
    return offset / ItemHeight;
}

// Without a skin, or for a point in the header, row and column keep the values the caller gave
// them. Below that, row becomes -1 where there is no row, while column is still left alone if no
// column is hit, so callers should set both beforehand.
void CGUITable::getRowColumn(s32 x, s32 y, s32& row, s32& column) const
{
    if (!Environment->getSkin() || y < AbsoluteRect.UpperLeftCorner.Y + ItemHeight)
        return;
    const s32 offset = y - AbsoluteRect.UpperLeftCorner.Y - 1 - ItemHeight + verticalScroll();
    row = ItemHeight != 0 ? rowAt(y) : 0;
    // The offset is tested too, since a small negative one would round to row 0.
    if (offset < 0 || row < 0 || row >= getRowCount())
        row = -1;

    s32 right = columnsLeft() + TotalItemWidth;
    for (s32 c = getColumnCount() - 1; c >= 0; --c) {
        const s32 left = right - static_cast<s32>(Columns[c].Width);
        if (left <= x && x < right) {
            column = c;
            return;
        }
        right = left;
    }
}

// Starts a resize if the point lies near a column's right edge, remembering the column and the
// point for dragColumnUpdate.
bool CGUITable::dragColumnStart(s32 x, s32 y)
{
    if (!ResizableColumns || !inHeaderBand(y))
        return false;
    s32 edge = columnsLeft() + TotalItemWidth;
    // From the right, so where the grips of two close edges overlap, the right-hand column is the
    // one resized.
    for (s32 c = getColumnCount() - 1; c >= 0; --c) {
        if (edge - EDGE_GRIP <= x && x < edge + EDGE_GRIP) {
            CurrentResizedColumn = c;
            ResizeStart = x;
            return true;
        }
        edge -= static_cast<s32>(Columns[c].Width);
    }
    return false;
}

void CGUITable::dragColumnUpdate(s32 x)
{
    // The column may have been removed, or resizing switched off, during the drag; the drag then
    // ends.
    if (!ResizableColumns || CurrentResizedColumn < 0 || CurrentResizedColumn >= getColumnCount()) {
        CurrentResizedColumn = -1;
        return;
    }
    // Adds the movement since the last call: a width of 80 grabbed at 200 becomes 90 at 210 and 95
    // at 215. ResizeStart has to follow x, or earlier movement would be added again.
    const s32 width = static_cast<s32>(Columns[CurrentResizedColumn].Width) + x - ResizeStart;
    // Cut off at 0 before the cast, as a negative width would turn into a huge one and end up at
    // the maximum.
    setColumnWidth(static_cast<u32>(CurrentResizedColumn), static_cast<u32>(width > 0 ? width : 0));
    ResizeStart = x;
}

bool CGUITable::selectColumnHeader(s32 x, s32 y)
{
    if (!inHeaderBand(y))
        return false;
    s32 left = columnsLeft();
    for (s32 c = 0; c < getColumnCount(); ++c) {
        const s32 right = left + static_cast<s32>(Columns[c].Width);
        // The right edge belongs to the next column, so a point on a border hits just one. A click
        // in the header past the last column gives false and onMouse goes on.
        if (left <= x && x < right) {
            setActiveColumn(c, true);
            return true;
        }
        left = right;
    }
    return false;
}

// Selects the row at y and tells the parent unless onlyHover is set. Points in the header are
// ignored, and a point below the last row selects that row.
void CGUITable::selectNew(s32 y, bool onlyHover)
{
    if (!Environment->getSkin() || y < AbsoluteRect.UpperLeftCorner.Y + ItemHeight)
        return;
    const s32 old = Selected;
    if (ItemHeight != 0)
        Selected = rowAt(y);
    if (Selected >= getRowCount())
        Selected = getRowCount() - 1;
    else if (Selected < 0)
        Selected = 0;
    // The parent is told even when the row stays the same, by a different event, so it can react
    // to a second click on it.
    if (!onlyHover)
        sendToParent(Selected == old ? EGUI_EVENT_TABLE_SELECTED_AGAIN : EGUI_EVENT_TABLE_CHANGED);
}

// Does nothing unless column selection is on. It reports with the same two events as selectNew, so
// a parent must ask the table which of the two changed.
void CGUITable::selectColumn(s32 x, bool onlyHover)
{
    if (!SelectColumn)
        return;
    s32 left = columnsLeft();
    for (s32 c = 0; c < getColumnCount(); ++c) {
        const s32 right = left + static_cast<s32>(Columns[c].Width);
        if (left <= x && x < right) {
            const s32 old = SelectedColumn;
            SelectedColumn = c;
            if (!onlyHover)
                sendToParent(c == old ? EGUI_EVENT_TABLE_SELECTED_AGAIN : EGUI_EVENT_TABLE_CHANGED);
            return;
        }
        left = right;
    }
}

// Offers the event to a visible bar under the pointer. A bar that doesn't take it leaves the event
// to the table.
bool CGUITable::offerToScrollBars(const SEvent& event)
{
    const core::position2d<s32> p(event.mouseX, event.mouseY);
    for (IGUIScrollBar* bar : {VerticalScrollBar, HorizontalScrollBar})
        if (bar->isVisible() && bar->getAbsolutePosition().isPointInside(p) && bar->OnEvent(event))
            return true;
    return false;
}

bool CGUITable::OnEvent(const SEvent& event)
{
    if (!isEnabled())
        return IGUIElement::OnEvent(event);
    switch (event.eventType) {
    case EET_GUI_EVENT:
        if (event.GUIEvent.kind == EGUI_EVENT_FOCUS_LOST) {
            // Without the focus the release of the button may go elsewhere, so a drag or selection
            // in progress is ended here.
            CurrentResizedColumn = -1;
            Selecting = false;
        } else if (event.GUIEvent.kind == EGUI_EVENT_SCROLL_BAR_CHANGED
                   && (event.GUIEvent.caller == VerticalScrollBar || event.GUIEvent.caller == HorizontalScrollBar)) {
            // Nothing has to be updated when a bar moves: drawing and hit tests ask it for its
            // position each time. The parent need not hear of it either.
            return true;
        }
        return IGUIElement::OnEvent(event);
    case EET_MOUSE_INPUT_EVENT: {
        // The parent may take the table out of the tree while it hears of a selection.
        grab();
        // The result is kept in a local because drop may delete the table; no member may be
        // touched after it.
        const bool taken = onMouse(event);
        drop();
        return taken;
    }
    default:
        return IGUIElement::OnEvent(event);
    }
}

bool CGUITable::onMouse(const SEvent& event)
{
    const core::position2d<s32> p(event.mouseX, event.mouseY);
    switch (event.mouseEvent) {
    case EMIE_MOUSE_WHEEL:
        // Turning the wheel by +1 moves 10 pixels towards the top. The cast drops fractions, so
        // less than a whole notch does not scroll.
        VerticalScrollBar->setPos(VerticalScrollBar->getPos() + static_cast<s32>(event.wheel) * -WHEEL_STEP);
        return true;
    case EMIE_LMOUSE_PRESSED_DOWN:
        if (Environment->hasFocus(this) && offerToScrollBars(event))
            return true;
        // Tried before the header click, because the grips lie inside the header band; in the
        // other order, grabbing an edge would sort by the column instead.
        if (dragColumnStart(event.mouseX, event.mouseY)) {
            Environment->setFocus(this);
            return true;
        }
        if (selectColumnHeader(event.mouseX, event.mouseY))
            return true;
        // The press only starts the selection; rows are chosen while the pointer moves and when
        // the button is released.
        Selecting = true;
        Environment->setFocus(this);
        return true;
    case EMIE_LMOUSE_LEFT_UP:
        CurrentResizedColumn = -1;
        Selecting = false;
        if (!AbsoluteRect.isPointInside(p))
            Environment->removeFocus(this);
        if (Environment->hasFocus(this) && offerToScrollBars(event))
            return true;
        selectNew(event.mouseY, false);
        selectColumn(event.mouseX, false);
        return true;
    case EMIE_MOUSE_MOVED:
        if (CurrentResizedColumn >= 0)
            dragColumnUpdate(event.mouseX);
        // With MoveOverSelect the row under the pointer is selected without a button held. These
        // moves notify the parent as a click does.
        if ((Selecting || MoveOverSelect) && AbsoluteRect.isPointInside(p)) {
            selectNew(event.mouseY, false);
            return true;
        }
        return IGUIElement::OnEvent(event);
    default:
        return IGUIElement::OnEvent(event);
    }
}

void CGUITable::draw()
{
    if (!IsVisible)
        return;
    IGUISkin* skin = Environment->getSkin();
    // Without a default font nothing is drawn at all, not even the pane or the scroll bars.
    if (!skin || !skin->getFont(EGDF_DEFAULT))
        return;
    const s32 s = skin->getSize(EGDS_SCROLLBAR_SIZE);

    core::rect<s32> table(AbsoluteRect.UpperLeftCorner.X + 1, AbsoluteRect.UpperLeftCorner.Y + 1,
                          AbsoluteRect.LowerRightCorner.X, AbsoluteRect.LowerRightCorner.Y);
    if (VerticalScrollBar->isVisible())
        table.LowerRightCorner.X -= s;
    if (HorizontalScrollBar->isVisible())
        table.LowerRightCorner.Y -= s;
    const s32 headerBottom = table.UpperLeftCorner.Y + ItemHeight;
    // Rows are clipped from below the header, so one that is partly scrolled away does not run
    // into it.
    core::rect<s32> clientClip(table.UpperLeftCorner.X, headerBottom + 1, table.LowerRightCorner.X,
                               table.LowerRightCorner.Y);
    // Nothing is drawn outside the parent.
    core::rect<s32> tableClip = table;
    tableClip.clipAgainst(AbsoluteClippingRect);
    clientClip.clipAgainst(AbsoluteClippingRect);

    // The order matters: the pane lies under everything, and the child elements, among them the
    // scroll bars, come last and on top.
    skin->draw3DSunkenPane(this, skin->getColor(EGDC_3D_HIGHLIGHT), true, DrawBack, AbsoluteRect,
                           Clip ? &AbsoluteClippingRect : nullptr);
    drawRows(skin, table, clientClip);
    drawHeader(skin, table, tableClip);
    IGUIElement::draw();
}

void CGUITable::drawRows(IGUISkin* skin, const core::rect<s32>& table, const core::rect<s32>& clientClip)
{
    IGUIFont* font = skin->getFont(EGDF_DEFAULT);
    const s32 left = table.UpperLeftCorner.X - horizontalScroll();
    // The top of row 0 with scrolling taken off. With the table's top at 100, a height of 16 and a
    // scroll of 20 it is 98, so row 0 is hidden behind the clip, which starts at 118, and row 1
    // from 114 to 130 shows in part.
    const s32 firstTop = AbsoluteRect.UpperLeftCorner.Y + 1 + ItemHeight + 1 - verticalScroll();
    core::rect<s32> row(left, firstTop, left + TotalItemWidth, firstTop + ItemHeight);

    for (u32 r = 0; r < Rows.size(); ++r) {
        // Rows outside the table are skipped, but the rectangle still moves on below for each of
        // them, which keeps later rows in place.
        if (row.LowerRightCorner.Y >= AbsoluteRect.UpperLeftCorner.Y
            && row.UpperLeftCorner.Y <= AbsoluteRect.LowerRightCorner.Y) {
            if (DrawFlags & EGTDF_ROWS) {
                const core::rect<s32> line(row.UpperLeftCorner.X, row.LowerRightCorner.Y - 1, row.LowerRightCorner.X,
                                           row.LowerRightCorner.Y);
                skin->draw2DRectangle(this, skin->getColor(EGDC_3D_SHADOW), line, &clientClip);
            }
            // The highlight colour of the text is meant for the highlighted row only.
            const bool lit = static_cast<s32>(r) == Selected && (DrawFlags & EGTDF_ACTIVE_ROW);
            // Painted after the separating line, which it covers on the selected row, and before
            // the texts.
            if (lit)
                skin->draw2DRectangle(this, skin->getColor(EGDC_HIGHLIGHT), row, &clientClip);

            s32 columnLeft = row.UpperLeftCorner.X;
            for (u32 c = 0; c < Columns.size(); ++c) {
                const s32 columnRight = columnLeft + static_cast<s32>(Columns[c].Width);
                const core::rect<s32> text(columnLeft + CellWidthPadding, row.UpperLeftCorner.Y,
                                           columnRight - CellWidthPadding, row.LowerRightCorner.Y);
                const Cell& cell = Rows[r].Items[c];
                video::SColor color = cell.Color;
                // A disabled table is grey throughout, ahead of both the highlight's text colour
                // and the cell's own.
                if (!isEnabled())
                    color = skin->getColor(EGDC_GRAY_TEXT);
                else if (lit)
                    color = skin->getColor(EGDC_HIGHLIGHT_TEXT);
                font->draw(cell.BrokenText.c_str(), text, color, false, true, &clientClip);
                columnLeft = columnRight;
            }
        }
        row.UpperLeftCorner.Y += ItemHeight;
        row.LowerRightCorner.Y += ItemHeight;
    }
}

void CGUITable::drawHeader(IGUISkin* skin, const core::rect<s32>& table, const core::rect<s32>& tableClip)
{
    const s32 headerBottom = table.UpperLeftCorner.Y + ItemHeight;
    IGUIFont* font = skin->getFont(EGDF_DEFAULT);
    const video::SColor textColor = skin->getColor(isEnabled() ? EGDC_BUTTON_TEXT : EGDC_GRAY_TEXT);
    const s32 top = table.UpperLeftCorner.Y;
    s32 left = table.UpperLeftCorner.X - horizontalScroll();

    for (s32 c = 0; c < getColumnCount(); ++c) {
        const s32 width = static_cast<s32>(Columns[c].Width);
        skin->draw3DButtonPaneStandard(this, core::rect<s32>(left, top, left + width, headerBottom), &tableClip);
        if (DrawFlags & EGTDF_COLUMNS)
            skin->draw2DRectangle(this, skin->getColor(EGDC_3D_SHADOW),
                                  core::rect<s32>(left, headerBottom + 1, left + 1, table.LowerRightCorner.Y),
                                  &tableClip);
        if (SelectColumn && c == SelectedColumn)
            skin->draw2DRectangle(this, skin->getColor(EGDC_HIGHLIGHT),
                                  core::rect<s32>(left, top, left + width, table.LowerRightCorner.Y), &tableClip);
        font->draw(Columns[c].Name.c_str(), core::rect<s32>(left + CellWidthPadding, top, left + width, headerBottom),
                   textColor, false, true, &tableClip);
        // Only ascending gives the upward arrow; descending and no ordering both give the downward
        // one. After loading, ActiveTab is -1 and no arrow appears until a column is made active.
        if (c == ActiveTab) {
            const EGUI_DEFAULT_ICON arrow = CurrentOrdering == EGOM_ASCENDING ? EGDI_CURSOR_UP : EGDI_CURSOR_DOWN;
            skin->drawIcon(this, arrow,
                           core::position2d<s32>(left + width - ARROW_INSET - CellWidthPadding, top + ARROW_TOP), 0,
                           0, false, &tableClip);
        }
        left += width;
    }
    // Fills the header from the last column to the right edge, so a table wider than its columns
    // still has a full header bar.
    if (left < table.LowerRightCorner.X)
        skin->draw3DButtonPaneStandard(this, core::rect<s32>(left, top, table.LowerRightCorner.X, headerBottom),
                                       &tableClip);
}

// Writes columns, cells and settings under the names deserializeAttributes reads. The selection,
// the active column, the scroll positions and the cells' data pointers are not written by the code
// here.
void CGUITable::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    IGUIElement::serializeAttributes(out, options);

    out->addInt("ColumnCount", getColumnCount(), false);
    for (u32 i = 0; i < Columns.size(); ++i) {
        const Column& column = Columns[i];
        out->addString(columnLabel(i, "name").c_str(), column.Name.c_str(), false);
        out->addColor(columnLabel(i, "color").c_str(), column.TextColor, false);
        out->addInt(columnLabel(i, "width").c_str(), static_cast<s32>(column.Width), false);
        out->addEnum(columnLabel(i, "OrderingMode").c_str(), column.OrderingMode, GUIColumnOrderingNames, false);
    }

    out->addInt("RowCount", getRowCount(), false);
    for (u32 i = 0; i < Rows.size(); ++i) {
        for (u32 j = 0; j < Rows[i].Items.size(); ++j) {
            out->addString(cellLabel(i, j, "text").c_str(), Rows[i].Items[j].Text.c_str(), false);
            out->addColor(cellLabel(i, j, "color").c_str(), Rows[i].Items[j].Color, false);
        }
    }

    out->addBool("Clip", Clip, false);
    out->addBool("DrawBack", DrawBack, false);
    out->addBool("MoveOverSelect", MoveOverSelect, false);
    out->addBool("ResizableColumns", ResizableColumns, false);
    out->addInt("CellWidthPadding", CellWidthPadding, false);
    out->addInt("CellHeightPadding", CellHeightPadding, false);
    out->addEnum("CurrentOrdering", CurrentOrdering, GUIOrderingModeNames, false);
    out->addInt("DrawFlags", DrawFlags, false);
}

void CGUITable::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    IGUIElement::deserializeAttributes(in, options);

    // The counts are not trusted: reading stops at the first entry the list lacks.
    Columns.clear();
    const s32 columnCount = in->getAttributeAsInt("ColumnCount");
    for (s32 i = 0; i < columnCount; ++i) {
        const u32 index = static_cast<u32>(i);
        // The name serves as the sign that a column was stored; its other values are read without
        // a check.
        if (!in->existsAttribute(columnLabel(index, "name").c_str()))
            break;
        Column column;
        column.Name = in->getAttributeAsStringW(columnLabel(index, "name").c_str());
        column.TextColor = in->getAttributeAsColor(columnLabel(index, "color").c_str());
        // A negative stored width becomes 0 and an excessive one the maximum.
        column.Width = limitedWidth(in->getAttributeAsInt(columnLabel(index, "width").c_str()));
        const s32 mode = in->getAttributeAsEnumeration(columnLabel(index, "OrderingMode").c_str(),
                                                       GUIColumnOrderingNames);
        // 0 or a negative index, as for a name not in the list, means no ordering, so no value
        // below the enum's range is cast.
        column.OrderingMode = mode > 0 ? static_cast<EGUI_COLUMN_ORDERING>(mode) : EGCO_NONE;
        Columns.push_back(column);
    }

    Rows.clear();
    const s32 rowCount = in->getAttributeAsInt("RowCount");
    // Rows without columns leave no entries, so only the list's size bounds them.
    const s64 rowLimit = Columns.empty() ? static_cast<s64>(in->getAttributeCount()) : rowCount;
    for (s32 i = 0; i < rowCount && i < rowLimit; ++i) {
        const u32 index = static_cast<u32>(i);
        // The first cell's text marks a stored row.
        if (!Columns.empty() && !in->existsAttribute(cellLabel(index, 0, "text").c_str()))
            break;
        Row row;
        for (u32 j = 0; j < Columns.size(); ++j) {
            Cell cell;
            cell.Text = in->getAttributeAsStringW(cellLabel(index, j, "text").c_str());
            // A cut with the font and padding from before loading; refreshFont replaces it at the
            // end if the skin has a font.
            breakText(cell.Text, cell.BrokenText, Columns[j].Width);
            cell.Color = in->getAttributeAsColor(cellLabel(index, j, "color").c_str());
            row.Items.push_back(cell);
        }
        Rows.push_back(row);
    }

    ItemHeight = 0;
    TotalItemHeight = 0;
    TotalItemWidth = 0;
    if (Font)
        Font->drop();
    // Forgetting the font makes refreshFont see a change even if the skin still has the same one.
    // Only so are the row height and the cut texts worked out with the paddings loaded below.
    Font = nullptr;

    Clip = in->getAttributeAsBool("Clip");
    DrawBack = in->getAttributeAsBool("DrawBack");
    MoveOverSelect = in->getAttributeAsBool("MoveOverSelect");
    // A drag, selection or active column from before could name an entry the loaded table doesn't
    // have, so they are all reset.
    CurrentResizedColumn = -1;
    ResizeStart = 0;
    ResizableColumns = in->getAttributeAsBool("ResizableColumns");
    Selected = -1;
    CellWidthPadding = limitedPadding(in->getAttributeAsInt("CellWidthPadding"));
    CellHeightPadding = limitedPadding(in->getAttributeAsInt("CellHeightPadding"));
    ActiveTab = -1;
    Selecting = false;
    const s32 ordering = in->getAttributeAsEnumeration("CurrentOrdering", GUIOrderingModeNames);
    CurrentOrdering = ordering > 0 ? static_cast<EGUI_ORDERING_MODE>(ordering) : EGOM_NONE;
    DrawFlags = in->getAttributeAsInt("DrawFlags");

    // Has to follow the reading of columns, rows and paddings, since sizes, cut texts and scroll
    // bars are derived from them.
    refreshControls();
}

} // namespace gui
} // namespace vuz
