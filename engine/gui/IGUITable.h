#pragma once

#include "core/SColor.h"
#include "gui/IGUIElement.h"

namespace vuz {
namespace gui {

// How a column sorts when its header is clicked.
enum EGUI_COLUMN_ORDERING : s32 {
    EGCO_NONE = 0,
    // Sorts nothing; the owner hears of every ordered activation.
    EGCO_CUSTOM,
    EGCO_ASCENDING,
    EGCO_DESCENDING,
    // Each click turns the order round; the first ascends.
    EGCO_FLIP_ASCENDING_DESCENDING,
    EGCO_COUNT
};

// Attribute literals of EGUI_COLUMN_ORDERING, closed by a null.
extern const c8* const GUIColumnOrderingNames[];

// The table's current sort direction.
enum EGUI_ORDERING_MODE : s32 {
    EGOM_NONE = 0,
    EGOM_ASCENDING,
    EGOM_DESCENDING,
    EGOM_COUNT
};

// Attribute literals of EGUI_ORDERING_MODE ("" for none), closed by a null.
extern const c8* const GUIOrderingModeNames[];

// Bits of the draw flags.
enum EGUI_TABLE_DRAW_FLAGS : s32 {
    EGTDF_ROWS = 1,
    EGTDF_COLUMNS = 2,
    EGTDF_ACTIVE_ROW = 4,
};

// A grid of text cells under a header of column captions: a selected row,
// sorting by one column, columns resized by dragging their right edge and
// scroll bars when the content does not fit. Changes made by the user are
// reported to the parent.
class IGUITable : public IGUIElement
{
public:
    IGUITable(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUI_ELEMENT_TABLE, environment, parent, id, rectangle)
    {
    }

    // A negative index or one past the last column appends.
    virtual void addColumn(const wchar_t* caption, s32 columnIndex = -1) = 0;
    virtual void removeColumn(u32 columnIndex) = 0;
    virtual s32 getColumnCount() const = 0;
    // False for an index out of range. With doOrder the rows are sorted by
    // the column's ordering mode.
    virtual bool setActiveColumn(s32 columnIndex, bool doOrder = false) = 0;
    // -1 for none.
    virtual s32 getActiveColumn() const = 0;
    virtual EGUI_ORDERING_MODE getActiveColumnOrdering() const = 0;
    // Never narrower than the caption and its padding.
    virtual void setColumnWidth(u32 columnIndex, u32 width) = 0;
    virtual void setResizableColumns(bool resizable) = 0;
    virtual bool hasResizableColumns() const = 0;
    virtual void setColumnOrdering(u32 columnIndex, EGUI_COLUMN_ORDERING mode) = 0;
    // -1 for none.
    virtual s32 getSelected() const = 0;
    virtual s32 getSelectedColumn() const = 0;
    virtual s32 getRowCount() const = 0;
    // Inserts before rowIndex, or appends when it equals the row count; the
    // row's index, or -1 past the count.
    virtual s32 addRow(u32 rowIndex) = 0;
    virtual void removeRow(u32 rowIndex) = 0;
    virtual void clearRows() = 0;
    virtual void swapRows(u32 rowIndexA, u32 rowIndexB) = 0;
    // Column -1 is the active column. Stable: equal texts keep their order.
    virtual void orderRows(s32 columnIndex = -1, EGUI_ORDERING_MODE mode = EGOM_NONE) = 0;
    // The cell under a screen point; the row is -1 below the rows, and the
    // outputs stay as they were above the body or beside the columns.
    virtual void getRowColumn(s32 x, s32 y, s32& row, s32& column) const = 0;
    virtual void setCellText(u32 rowIndex, u32 columnIndex, const core::stringw& text) = 0;
    virtual void setCellText(u32 rowIndex, u32 columnIndex, const core::stringw& text, video::SColor color) = 0;
    // The data is never owned nor read.
    virtual void setCellData(u32 rowIndex, u32 columnIndex, void* data) = 0;
    virtual void setCellColor(u32 rowIndex, u32 columnIndex, video::SColor color) = 0;
    // The full text, not the one drawn; null for an index out of range.
    virtual const wchar_t* getCellText(u32 rowIndex, u32 columnIndex) const = 0;
    virtual void* getCellData(u32 rowIndex, u32 columnIndex) const = 0;
    // Removes every row and column.
    virtual void clear() = 0;
    virtual void setDrawFlags(s32 flags) = 0;
    virtual s32 getDrawFlags() const = 0;
    virtual void setSelectableColumn(bool selectable) = 0;
    virtual bool getSelectableColumn() const = 0;
    // Lays the table out again and takes the skin's font.
    virtual void refreshControls() = 0;
    // Shows and places the scroll bars the content needs.
    virtual void checkScrollbars() = 0;
};

} // namespace gui
} // namespace vuz
