#pragma once

#include "core/vuzArray.h"
#include "gui/IGUITable.h"

namespace vuz {
namespace gui {

class IGUIFont;
class IGUIScrollBar;

class CGUITable : public IGUITable
{
public:
    // Extra pixels a new column gets beyond its caption and padding, room for the sort arrow.
    static constexpr s32 COLUMN_ARROW_ROOM = 15;
    // Half the width of the grip zone around a column's right edge.
    static constexpr s32 EDGE_GRIP = 3;
    // Limits that keep the pixel sums of any loaded table inside 32 bits.
    static constexpr u32 MAX_COLUMN_WIDTH = 1 << 16;
    static constexpr s32 MAX_CELL_PADDING = 1 << 10;
    static constexpr s64 MAX_TOTAL_SIZE = 1 << 30;

    CGUITable(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
              bool clip = true, bool drawBack = false, bool moveOverSelect = false);
    ~CGUITable() override;

    bool OnEvent(const SEvent& event) override;
    void draw() override;
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    void addColumn(const wchar_t* caption, s32 columnIndex = -1) override;
    void removeColumn(u32 columnIndex) override;
    s32 getColumnCount() const override { return static_cast<s32>(Columns.size()); }
    bool setActiveColumn(s32 columnIndex, bool doOrder = false) override;
    s32 getActiveColumn() const override { return ActiveTab; }
    EGUI_ORDERING_MODE getActiveColumnOrdering() const override { return CurrentOrdering; }
    void setColumnWidth(u32 columnIndex, u32 width) override;
    void setResizableColumns(bool resizable) override { ResizableColumns = resizable; }
    bool hasResizableColumns() const override { return ResizableColumns; }
    void setColumnOrdering(u32 columnIndex, EGUI_COLUMN_ORDERING mode) override;
    s32 getSelected() const override { return Selected; }
    s32 getSelectedColumn() const override { return SelectedColumn; }
    s32 getRowCount() const override { return static_cast<s32>(Rows.size()); }
    s32 addRow(u32 rowIndex) override;
    void removeRow(u32 rowIndex) override;
    void clearRows() override;
    void swapRows(u32 rowIndexA, u32 rowIndexB) override;
    void orderRows(s32 columnIndex = -1, EGUI_ORDERING_MODE mode = EGOM_NONE) override;
    void getRowColumn(s32 x, s32 y, s32& row, s32& column) const override;
    void setCellText(u32 rowIndex, u32 columnIndex, const core::stringw& text) override;
    void setCellText(u32 rowIndex, u32 columnIndex, const core::stringw& text, video::SColor color) override;
    void setCellData(u32 rowIndex, u32 columnIndex, void* data) override;
    void setCellColor(u32 rowIndex, u32 columnIndex, video::SColor color) override;
    const wchar_t* getCellText(u32 rowIndex, u32 columnIndex) const override;
    void* getCellData(u32 rowIndex, u32 columnIndex) const override;
    void clear() override;
    void setDrawFlags(s32 flags) override { DrawFlags = flags; }
    s32 getDrawFlags() const override { return DrawFlags; }
    void setSelectableColumn(bool selectable) override { SelectColumn = selectable; }
    bool getSelectableColumn() const override { return SelectColumn; }
    void refreshControls() override;
    void checkScrollbars() override;

private:
    struct Cell
    {
        core::stringw Text;
        // The text as drawn: cut to the column's width.
        core::stringw BrokenText;
        video::SColor Color;
        void* Data = nullptr;
    };

    struct Row
    {
        core::array<Cell> Items;
    };

    struct Column
    {
        core::stringw Name;
        video::SColor TextColor;
        u32 Width = 0;
        EGUI_COLUMN_ORDERING OrderingMode = EGCO_NONE;
    };

    void refreshFont();
    void recalculateHeights();
    void recalculateWidths();
    // Cuts the text to the width, ending it in "..." when it does not fit.
    void breakText(const core::stringw& text, core::stringw& brokenText, u32 cellWidth);
    // The length of the longest start of text[0, end) that leaves room for
    // the dots: one less than the shortest start wider than room, 0 when
    // there is none.
    static u32 startBeforeDots(IGUIFont* font, const core::stringw& text, u32 end, s32 room);
    void breakColumn(u32 columnIndex);
    void breakAllCells();
    video::SColor defaultTextColor() const;
    // The width of the text in the held font; 0 without one.
    s32 textWidth(const wchar_t* text) const;

    // The positions count only while their bar is shown.
    s32 verticalScroll() const;
    s32 horizontalScroll() const;
    // The screen x of the first column's left edge.
    s32 columnsLeft() const;
    bool inHeaderBand(s32 y) const;
    // The row under a screen y before any clamping.
    s32 rowAt(s32 y) const;

    bool dragColumnStart(s32 x, s32 y);
    void dragColumnUpdate(s32 x);
    bool selectColumnHeader(s32 x, s32 y);
    void selectNew(s32 y, bool onlyHover);
    void selectColumn(s32 x, bool onlyHover);
    // Offers a press or release to a shown scroll bar under the pointer.
    bool offerToScrollBars(const SEvent& event);
    bool onMouse(const SEvent& event);

    void drawRows(IGUISkin* skin, const core::rect<s32>& table, const core::rect<s32>& clientClip);
    void drawHeader(IGUISkin* skin, const core::rect<s32>& table, const core::rect<s32>& tableClip);

    core::array<Column> Columns;
    core::array<Row> Rows;
    // One reference each.
    IGUIFont* Font;
    IGUIScrollBar* VerticalScrollBar;
    IGUIScrollBar* HorizontalScrollBar;
    bool Clip;
    bool DrawBack;
    bool MoveOverSelect;
    bool Selecting;
    s32 CurrentResizedColumn;
    s32 ResizeStart;
    bool ResizableColumns;
    bool SelectColumn;
    s32 ItemHeight;
    s32 TotalItemHeight;
    s32 TotalItemWidth;
    s32 Selected;
    s32 SelectedColumn;
    s32 CellHeightPadding;
    s32 CellWidthPadding;
    s32 ActiveTab;
    EGUI_ORDERING_MODE CurrentOrdering;
    s32 DrawFlags;
};

} // namespace gui
} // namespace vuz
