/*
 * Drives a CGUITable with hand-made mouse, key and GUI events and checks what comes out: the
 * selection, the row order, the events sent to the parent, the serialized attributes and the draw
 * calls. The fixture sets up a real environment on a recording driver, a skin that notes what the
 * table draws and a font with fixed glyph sizes, so pixel positions can be worked out by hand. A
 * test usually fills the table, sends events straight to it and then reads the recorded lists.
 * Those lists grow until they are cleared, so clear them before the step to be measured.
 */
#include "HeapUsage.h"
#include "engine/gui/FakeFont.h"
#include "engine/gui/GuiTestSupport.h"
#include "engine/video/RecordingVideoDriver.h"

#include "core/Keycodes.h"
#include "gui/CGUIEnvironment.h"
#include "gui/CGUISkin.h"
#include "gui/CGUITable.h"
#include "gui/IGUIScrollBar.h"
#include "io/CAttributes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vuz;
using namespace vuz::gui;

namespace {

typedef core::rect<s32> Rect;

const s32 CHANGED = EGUI_EVENT_TABLE_CHANGED;
const s32 HEADER = EGUI_EVENT_TABLE_HEADER_CHANGED;
const s32 AGAIN = EGUI_EVENT_TABLE_SELECTED_AGAIN;

// The font's glyphs are 8 px wide and 14 px high; with the paddings of 5 and
// 2 a caption of n letters makes a column 8n + 10 + 15 wide, and rows and
// the header are 18 px high.
const s32 GLYPH = 8;
const s32 ITEM_HEIGHT = 18;
// Handed to the skin as EGDS_SCROLLBAR_SIZE by the fixture, so in the 200 px wide table a shown
// vertical bar starts at relative x 200 - 16 = 184.
const s32 BAR = 16;

// What the table asks of the skin: filled rectangles with their colour and
// clip, button panes and icons.
class TableSkin : public CGUISkin
{
public:
    struct Fill
    {
        video::SColor color;
        Rect r;
        Rect clip;
    };
    struct Icon
    {
        EGUI_DEFAULT_ICON icon;
        core::position2d<s32> at;
    };

    explicit TableSkin(video::IVideoDriver* driver) : CGUISkin(EGST_CLASSIC, driver) {}

    // Like the other two overrides, this notes the call and then passes it on to CGUISkin, so
    // drawing still runs its normal course down to the driver.
    void draw3DButtonPaneStandard(IGUIElement* element, const Rect& r, const Rect* clip) override
    {
        if (element == Watched)
            Panes.push_back(r);
        CGUISkin::draw3DButtonPaneStandard(element, r, clip);
    }
    void draw2DRectangle(IGUIElement* element, const video::SColor& color, const Rect& r, const Rect* clip) override
    {
        // A null clip is stored as an empty rectangle, because the pointer itself is not kept
        // beyond the call.
        if (element == Watched)
            Fills.push_back({color, r, clip ? *clip : Rect()});
        CGUISkin::draw2DRectangle(element, color, r, clip);
    }
    void drawIcon(IGUIElement* element, EGUI_DEFAULT_ICON icon, const core::position2d<s32> position, u32 start,
                  u32 now, bool loop, const Rect* clip) override
    {
        if (element == Watched)
            Icons.push_back({icon, position});
        CGUISkin::drawIcon(element, icon, position, start, now, loop, clip);
    }
    // Colour and rectangle must match exactly, while the clip and the position in the list are
    // ignored. A fill therefore counts even if something was drawn over it later.
    bool filled(video::SColor color, const Rect& r) const
    {
        for (const Fill& f : Fills)
            if (f.color == color && f.r == r)
                return true;
        return false;
    }

    // Calls for other elements are passed on without being noted. A test that draws a second table
    // has to point this at that table before calling draw().
    IGUIElement* Watched = nullptr;
    std::vector<Rect> Panes;
    std::vector<Fill> Fills;
    std::vector<Icon> Icons;
};

// A table at (10, 20)-(210, 220) in a recording parent that notes the kind
// of every table event and the selection it found. The body starts at
// y 39: row r is hit from 39 + 18r on, and column 0 starts at x 11.
class GuiTable : public ::testing::Test
{
protected:
    // The initializers run in the order the members are declared, and that order matters: the
    // environment and the skin both take the driver, and hub is the same object as env seen
    // through its interface.
    GuiTable()
        : driver(new test::RecordingVideoDriver()), env(new CGUIEnvironment(nullptr, driver, nullptr)), hub(env),
          skin(new TableSkin(driver)), font(new test::FakeFont(GLYPH, 14))
    {
        // Font and bar size go into the skin before the table exists, since column widths come
        // from the font at the time a column is added. Set later, the widths worked out in the
        // tests would not hold.
        skin->setFont(font, EGDF_DEFAULT);
        skin->setSize(EGDS_SCROLLBAR_SIZE, BAR);
        env->setSkin(skin);
        parent = test::addRecording(hub, env->getRootGUIElement(), "parent", Rect(0, 0, 300, 300), &log);
        table = hub->addTable(Rect(10, 20, 210, 220), parent, 5);
        skin->Watched = table;
        // The range check works because HEADER lies between CHANGED and AGAIN. The selection is
        // read while the event is being delivered, so an entry also shows that the table had
        // updated its selection before it told the parent.
        parent->onEvent = [this](const SEvent& event) {
            if (event.eventType == EET_GUI_EVENT && event.GUIEvent.caller == table
                && event.GUIEvent.kind >= CHANGED && event.GUIEvent.kind <= AGAIN)
                heard.push_back({event.GUIEvent.kind, table->getSelected()});
        };
    }
    // Gives up the references that came from new. The table and the recording parent are not
    // dropped here, because the element tree under the environment's root holds them.
    ~GuiTable() override
    {
        env->drop();
        skin->drop();
        font->drop();
        driver->drop();
    }

    struct Heard
    {
        s32 kind;
        s32 selected;
        // Lets EXPECT_EQ compare whole vectors, so a test checks kinds, selections, order and
        // number of events in one go.
        bool operator==(const Heard& o) const { return kind == o.kind && selected == o.selected; }
    };

    // One column per caption, then one row per list of texts.
    void build(const std::vector<const wchar_t*>& captions, const std::vector<std::vector<const wchar_t*>>& rows)
    {
        // Columns come first so that a new row already has its cells when the texts are set;
        // setCellText ignores a cell that does not exist.
        for (const wchar_t* caption : captions)
            table->addColumn(caption);
        for (const std::vector<const wchar_t*>& texts : rows) {
            // Adding at the index equal to the row count appends, and the returned index is the
            // new row's. An index beyond the count would give -1, which the cast would turn into a
            // huge row number.
            const u32 r = static_cast<u32>(table->addRow(static_cast<u32>(table->getRowCount())));
            for (u32 c = 0; c < texts.size(); ++c)
                table->setCellText(r, c, texts[c]);
        }
    }
    std::vector<std::wstring> column(u32 c) const
    {
        std::vector<std::wstring> texts;
        for (s32 r = 0; r < table->getRowCount(); ++r)
            texts.push_back(table->getCellText(static_cast<u32>(r), c));
        return texts;
    }
    // A point 5 px into the row, clear of its edges: row 2 gives 39 + 36 + 5 = 80, inside the 75
    // to 92 that row 2 covers. It holds for an unscrolled table only.
    static s32 rowY(s32 row) { return 39 + row * ITEM_HEIGHT + 5; }
    // Events go directly to the table and skip the environment's search for the element under the
    // pointer. That is why tests can send points outside the table, or over a scroll bar, and
    // still see how the table itself reacts.
    void press(s32 x, s32 y) { table->OnEvent(test::mouse(EMIE_LMOUSE_PRESSED_DOWN, x, y)); }
    void release(s32 x, s32 y) { table->OnEvent(test::mouse(EMIE_LMOUSE_LEFT_UP, x, y)); }
    // The result tells whether the table took the move, which is how tests find out if a selection
    // or a drag is still going on.
    bool moveTo(s32 x, s32 y) { return table->OnEvent(test::mouse(EMIE_MOUSE_MOVED, x, y)); }
    void click(s32 x, s32 y)
    {
        press(x, y);
        release(x, y);
    }
    // The x of a column's header centre, column widths summed from x 11.
    s32 headerX(s32 columnIndex) const
    {
        s32 left = 11;
        for (s32 c = 0; c < columnIndex; ++c)
            left += columnWidth(c);
        return left + columnWidth(columnIndex) / 2;
    }
    // Reads the width back from the serialized "Column<c>width" entry. The attribute list belongs
    // to this call and is dropped before returning.
    s32 columnWidth(s32 c) const
    {
        io::CAttributes* out = new io::CAttributes(driver);
        table->serializeAttributes(out, nullptr);
        const s32 width = out->getAttributeAsInt(("Column" + std::to_string(c) + "width").c_str());
        out->drop();
        return width;
    }
    // Relies on the table's children being the vertical bar and then the horizontal one, which the
    // first test checks. The cast is valid only as long as no other kind of child comes before
    // them.
    IGUIScrollBar* bar(bool horizontal) const
    {
        const IGUIElement::ChildList& children = table->getChildren();
        auto it = children.begin();
        if (horizontal)
            ++it;
        return static_cast<IGUIScrollBar*>(*it);
    }
    // The texts the table draws in its body, as the font was asked for them.
    std::vector<std::wstring> drawnCells()
    {
        font->Draws.clear();
        table->draw();
        std::vector<std::wstring> texts;
        // Header captions are drawn at y 21 and the first unscrolled row at y 40, so the
        // comparison with 39 keeps the cells and drops the captions. A row scrolled up to y 39 or
        // above would be dropped too.
        for (const test::FontDraw& d : font->Draws)
            if (d.position.UpperLeftCorner.Y > 39)
                texts.push_back(d.text);
        return texts;
    }

    test::RecordingVideoDriver* driver;
    CGUIEnvironment* env;
    IGUIEnvironment* hub;
    TableSkin* skin;
    test::FakeFont* font;
    test::EventLog log;
    test::RecordingElement* parent;
    IGUITable* table;
    std::vector<Heard> heard;
};

TEST_F(GuiTable, TheEnvironmentAndTheFactoryMakeAnEmptyTableWithHiddenScrollBars)
{
    EXPECT_EQ(EGUI_ELEMENT_TABLE, table->getType());
    EXPECT_STREQ("table", table->getTypeName());
    EXPECT_EQ(5, table->getID());
    EXPECT_EQ(parent, table->getParent());
    // The single reference is the parent's, so the fixture must not drop the table itself.
    EXPECT_EQ(1, table->getReferenceCount());
    EXPECT_EQ(0, table->getColumnCount());
    EXPECT_EQ(0, table->getRowCount());
    EXPECT_EQ(-1, table->getSelected());
    EXPECT_EQ(0, table->getSelectedColumn());
    EXPECT_EQ(-1, table->getActiveColumn());
    EXPECT_EQ(EGOM_NONE, table->getActiveColumnOrdering());
    EXPECT_EQ(EGTDF_ROWS | EGTDF_COLUMNS | EGTDF_ACTIVE_ROW, table->getDrawFlags());
    EXPECT_TRUE(table->hasResizableColumns());
    EXPECT_FALSE(table->getSelectableColumn());
    ASSERT_EQ(2u, table->getChildren().size());
    for (bool horizontal : {false, true}) {
        EXPECT_EQ(EGUI_ELEMENT_SCROLL_BAR, bar(horizontal)->getType());
        EXPECT_TRUE(bar(horizontal)->isSubElement());
        EXPECT_FALSE(bar(horizontal)->isVisible());
    }

    // The factory path takes no rectangle or id, so the element comes up with a default 100 by 100
    // area and the id -1.
    IGUIElement* made = hub->addGUIElement("table", parent);
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(EGUI_ELEMENT_TABLE, made->getType());
    EXPECT_EQ(Rect(0, 0, 100, 100), made->getRelativePosition());
    EXPECT_EQ(-1, made->getID());
    EXPECT_EQ(0, static_cast<IGUITable*>(made)->getColumnCount());
}

TEST_F(GuiTable, ColumnsGoWhereTheirIndexSaysAndEveryRowGetsACellThere)
{
    build({L"Name"}, {{L"r0"}, {L"r1"}});
    // Adding the first column makes it active without any call to setActiveColumn; several tests
    // below depend on that.
    EXPECT_EQ(0, table->getActiveColumn());
    EXPECT_EQ(4 * GLYPH + 2 * 5 + 15, columnWidth(0));

    // From {Name}, the index -1 appends Last, 0 puts First in front, 2 puts Mid before Last, 99 is
    // past the end and appends, and a null caption gives a column with an empty name. The result
    // is First, Name, Mid, Last, Past and the empty one.
    table->addColumn(L"Last", -1);
    table->addColumn(L"First", 0);
    table->addColumn(L"Mid", 2);
    table->addColumn(L"Past", 99);
    table->addColumn(nullptr);

    ASSERT_EQ(6, table->getColumnCount());
    io::CAttributes* out = new io::CAttributes(driver);
    table->serializeAttributes(out, nullptr);
    const char* const names[] = {"First", "Name", "Mid", "Last", "Past", ""};
    for (u32 c = 0; c < 6; ++c)
        EXPECT_EQ(core::stringc(names[c]), out->getAttributeAsString(("Column" + std::to_string(c) + "name").c_str()));
    out->drop();
    EXPECT_EQ(2 * 5 + 15, columnWidth(5));
    // The texts set under Name moved with it from column 0 to column 1, and the cells made for the
    // other columns are empty texts, not null.
    for (u32 r = 0; r < 2; ++r)
        for (u32 c = 0; c < 6; ++c)
            EXPECT_EQ(c == 1 ? std::wstring(L"r") + wchar_t(L'0' + r) : L"", table->getCellText(r, c)) << r << c;
    // The active column is kept as an index: it stays 0 although the column that was there now
    // sits at 1.
    EXPECT_EQ(0, table->getActiveColumn());
}

TEST_F(GuiTable, RemovingAColumnAtOrBeforeTheActiveOneResetsTheActiveColumn)
{
    struct Case
    {
        s32 active;
        u32 removed;
        s32 expected;
    } cases[] = {
        {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {1, 1, 0}, {1, 2, 1}, {1, 9, 1},
    };
    for (const Case& c : cases) {
        table->clear();
        build({L"a", L"b", L"c"}, {{L"0", L"1", L"2"}});
        ASSERT_TRUE(table->setActiveColumn(c.active));
        table->removeColumn(c.removed);
        EXPECT_EQ(c.expected, table->getActiveColumn()) << c.active << " " << c.removed;
        EXPECT_EQ(c.removed < 3 ? 2 : 3, table->getColumnCount());
    }

    table->clear();
    build({L"only"}, {{L"x"}});
    // With the last column gone there is nothing to be active, so the index becomes -1. The row
    // survives without cells, and asking for one gives null.
    table->removeColumn(0);
    EXPECT_EQ(-1, table->getActiveColumn());
    EXPECT_EQ(nullptr, table->getCellText(0, 0));
    EXPECT_EQ(1, table->getRowCount());
}

TEST_F(GuiTable, ColumnWidthsNeverFallBelowTheCaptionAndItsPadding)
{
    build({L"Name", L"x"}, {});
    struct Case
    {
        u32 asked;
        // The floor for "Name" is 4 * 8 + 10 = 42. The extra 15 px a new column gets are not part
        // of it, so a column made 57 wide can still shrink by 15.
        s32 got;
    } cases[] = {{0, 42}, {41, 42}, {42, 42}, {43, 43}, {300, 300}};
    for (const Case& c : cases) {
        table->setColumnWidth(0, c.asked);
        EXPECT_EQ(c.got, columnWidth(0)) << c.asked;
    }
    // A column index that does not exist is ignored and changes neither column.
    table->setColumnWidth(7, 500);
    EXPECT_EQ(300, columnWidth(0));
    EXPECT_EQ(GLYPH + 25, columnWidth(1));
}

TEST_F(GuiTable, AscendingOrderIsStableAndTheSelectionFollowsItsRow)
{
    build({L"Key"}, {{L"b"}, {L"a"}, {L"ab"}, {L"a"}});
    // The addresses of these entries serve as row identities. The two rows with the text "a" could
    // not be told apart by their text.
    int marks[4];
    for (u32 r = 0; r < 4; ++r)
        table->setCellData(r, 0, &marks[r]);
    press(50, rowY(2));
    release(50, rowY(2));
    ASSERT_EQ(2, table->getSelected());

    // Rows 1 and 3 hold "a" and keep their relative order. The selected row "ab" happens to land
    // on index 2 again, so it takes the descending step below to show that the selection really
    // moves.
    table->orderRows(0, EGOM_ASCENDING);
    EXPECT_EQ((std::vector<std::wstring>{L"a", L"a", L"ab", L"b"}), column(0));
    EXPECT_EQ(&marks[1], table->getCellData(0, 0));
    EXPECT_EQ(&marks[3], table->getCellData(1, 0));
    EXPECT_EQ(&marks[2], table->getCellData(2, 0));
    EXPECT_EQ(2, table->getSelected());

    // Column -1 stands for the active column, here 0. Equal rows keep their order in this
    // direction as well: mark 1 still comes before mark 3, so descending is not simply the
    // ascending list reversed.
    table->orderRows(-1, EGOM_DESCENDING);
    EXPECT_EQ((std::vector<std::wstring>{L"b", L"ab", L"a", L"a"}), column(0));
    EXPECT_EQ(&marks[1], table->getCellData(2, 0));
    EXPECT_EQ(&marks[3], table->getCellData(3, 0));
    EXPECT_EQ(1, table->getSelected());
}

TEST_F(GuiTable, OrderingLeavesTheRowsAloneForABadColumnOrMode)
{
    build({L"Key", L"Other"}, {{L"b", L"1"}, {L"a", L"2"}});
    struct Case
    {
        // The bad negative column is -2, because -1 is a valid request for the active column.
        s32 column;
        EGUI_ORDERING_MODE mode;
    } cases[] = {{2, EGOM_ASCENDING}, {-2, EGOM_ASCENDING}, {0, EGOM_NONE}, {0, EGOM_COUNT}};
    for (const Case& c : cases) {
        table->orderRows(c.column, c.mode);
        EXPECT_EQ((std::vector<std::wstring>{L"b", L"a"}), column(0)) << c.column << " " << c.mode;
    }
    table->orderRows(1, EGOM_DESCENDING);
    EXPECT_EQ((std::vector<std::wstring>{L"a", L"b"}), column(0));
}

TEST_F(GuiTable, HeaderClicksOnAFlippingColumnAlternateAndStartAscending)
{
    build({L"Flip", L"Down"}, {{L"b", L"1"}, {L"c", L"3"}, {L"a", L"2"}});
    table->setColumnOrdering(0, EGCO_FLIP_ASCENDING_DESCENDING);
    table->setColumnOrdering(1, EGCO_DESCENDING);

    const struct Step
    {
        s32 column;
        EGUI_ORDERING_MODE ordering;
        std::vector<std::wstring> flipColumn;
        std::vector<s32> events;
    } steps[] = {
        {0, EGOM_ASCENDING, {L"a", L"b", L"c"}, {}},
        {0, EGOM_DESCENDING, {L"c", L"b", L"a"}, {}},
        {0, EGOM_ASCENDING, {L"a", L"b", L"c"}, {}},
        {1, EGOM_DESCENDING, {L"c", L"a", L"b"}, {HEADER}},
        {0, EGOM_ASCENDING, {L"a", L"b", L"c"}, {HEADER}},
    };
    for (const Step& s : steps) {
        // Setup and earlier steps leave entries behind, so the list is emptied to hold this step's
        // events alone.
        heard.clear();
        click(headerX(s.column), 30);
        EXPECT_EQ(s.column, table->getActiveColumn());
        EXPECT_EQ(s.ordering, table->getActiveColumnOrdering());
        EXPECT_EQ(s.flipColumn, column(0));
        std::vector<s32> kinds;
        for (const Heard& h : heard)
            kinds.push_back(h.kind);
        EXPECT_EQ(s.events, kinds);
    }
}

TEST_F(GuiTable, ACustomColumnReportsEveryOrderedActivation)
{
    build({L"Plain", L"Own"}, {{L"b", L"2"}, {L"a", L"1"}});
    table->setColumnOrdering(1, EGCO_CUSTOM);
    // Two header events arrive: one for the change of active column and one that asks the owner to
    // do the custom ordering. The table leaves the rows as they are, and its own ordering reads
    // EGOM_NONE.
    EXPECT_TRUE(table->setActiveColumn(1, true));
    ASSERT_EQ(2u, heard.size());
    EXPECT_EQ(HEADER, heard[0].kind);
    EXPECT_EQ(HEADER, heard[1].kind);
    EXPECT_EQ(EGOM_NONE, table->getActiveColumnOrdering());
    EXPECT_EQ((std::vector<std::wstring>{L"b", L"a"}), column(0));

    heard.clear();
    // The column is already active, so only the ordering request remains. With false as the second
    // argument below, not even that is sent.
    click(headerX(1), 30);
    EXPECT_EQ(1u, heard.size());
    heard.clear();
    EXPECT_TRUE(table->setActiveColumn(1, false));
    EXPECT_TRUE(heard.empty());
    // A bad index is refused before anything changes: no event, and column 1 stays active.
    EXPECT_FALSE(table->setActiveColumn(2, true));
    EXPECT_FALSE(table->setActiveColumn(-1, true));
    EXPECT_EQ(1, table->getActiveColumn());
    EXPECT_TRUE(heard.empty());
}

TEST_F(GuiTable, ClickingARowTwiceReportsAChangeThenASecondSelection)
{
    build({L"Key"}, {{L"a"}, {L"b"}, {L"c"}});
    // The press only starts the selection and the release reports it, so each click gives one
    // event: CHANGED if the row differs from the selected one, AGAIN if it is the same.
    click(50, rowY(1));
    click(50, rowY(1));
    click(50, rowY(0));
    EXPECT_EQ((std::vector<Heard>{{CHANGED, 1}, {AGAIN, 1}, {CHANGED, 0}}), heard);
    EXPECT_TRUE(env->hasFocus(table));

    heard.clear();
    // The press adds nothing to the list; each move with the button held selects and reports. The
    // release at y 215 points at row (215 - 39) / 18 = 9, which is clamped to the last row, 2, and
    // so reports AGAIN.
    press(50, rowY(0));
    EXPECT_TRUE(moveTo(50, rowY(2)));
    EXPECT_TRUE(moveTo(60, rowY(2)));
    release(50, 215);
    EXPECT_EQ((std::vector<Heard>{{CHANGED, 2}, {AGAIN, 2}, {AGAIN, 2}}), heard);

    heard.clear();
    // After the release a bare move is not taken and selects nothing.
    EXPECT_FALSE(moveTo(50, rowY(0)));
    EXPECT_EQ(2, table->getSelected());
    EXPECT_TRUE(heard.empty());
}

TEST_F(GuiTable, ATableWithoutRowsSelectsMinusOneAndStillReports)
{
    build({L"Key"}, {});
    // With no rows the clamp ends at -1, which equals the current selection, so AGAIN is sent with
    // -1. Listeners therefore have to expect -1 as a selected row.
    click(50, rowY(3));
    EXPECT_EQ(-1, table->getSelected());
    EXPECT_EQ((std::vector<Heard>{{AGAIN, -1}}), heard);
    table->addRow(0);
    click(50, rowY(0));
    // Removing the sole row already sets the selection to -1, so the click after it counts as a
    // repeat and not as a change.
    table->removeRow(0);
    click(50, rowY(0));
    EXPECT_EQ((std::vector<Heard>{{AGAIN, -1}, {CHANGED, 0}, {AGAIN, -1}}), heard);
}

TEST_F(GuiTable, AReleaseOutsideGivesUpTheFocusAndAMoveOverSelectTableFollowsThePointer)
{
    build({L"Key"}, {{L"a"}, {L"b"}});
    press(50, rowY(0));
    ASSERT_TRUE(env->hasFocus(table));
    // The point is outside the table, yet the release still finishes the selection: (250 - 39) /
    // 18 = 11 is clamped to row 1. The focus is given up as well.
    release(250, 250);
    EXPECT_FALSE(env->hasFocus(table));
    EXPECT_EQ(1, table->getSelected());

    IGUITable* hovering = new CGUITable(hub, parent, -1, Rect(10, 20, 210, 220), true, false, true);
    // Drops the reference from new; the parent it was created under keeps the table alive for the
    // lines that follow.
    hovering->drop();
    hovering->addColumn(L"Key");
    hovering->addRow(0);
    hovering->addRow(1);
    // No button is down here, and the move still selects the row, unlike in the fixture's table.
    // At x 250 the pointer is past the right edge at 210, so that move is not taken.
    EXPECT_TRUE(hovering->OnEvent(test::mouse(EMIE_MOUSE_MOVED, 50, rowY(1))));
    EXPECT_EQ(1, hovering->getSelected());
    EXPECT_FALSE(hovering->OnEvent(test::mouse(EMIE_MOUSE_MOVED, 250, rowY(1))));
}

TEST_F(GuiTable, SelectableColumnsReportTheirSelection)
{
    build({L"a", L"b"}, {{L"1", L"2"}});
    // Without selectable columns the click picks row 0 but leaves the selected column at 0,
    // although the pointer is in column 1.
    click(headerX(1), rowY(0));
    EXPECT_EQ(0, table->getSelectedColumn());
    table->setSelectableColumn(true);
    heard.clear();
    click(headerX(1), rowY(0));
    EXPECT_EQ(1, table->getSelectedColumn());
    // A click now reports twice, first for the row and then for the column. The row is the same,
    // so AGAIN; the column went from 0 to 1, so CHANGED. A repeat of the click gives AGAIN for
    // both.
    EXPECT_EQ((std::vector<Heard>{{AGAIN, 0}, {CHANGED, 0}}), heard);
    heard.clear();
    click(headerX(1), rowY(0));
    EXPECT_EQ((std::vector<Heard>{{AGAIN, 0}, {AGAIN, 0}}), heard);
}

TEST_F(GuiTable, DraggingAColumnEdgeStopsAtTheCaptionWidthAndEndsOnRelease)
{
    build({L"Name", L"Next"}, {{L"a", L"b"}});
    // The right edge of column 0, which is also the left edge of column 1. A press 2 px beside it
    // still grabs the edge.
    const s32 edge = 11 + 57;
    ASSERT_EQ(57, columnWidth(0));

    press(edge + 2, 30);
    EXPECT_TRUE(env->hasFocus(table));
    // The width follows the distance travelled since the press, 20 px, and not the pointer's own
    // position.
    moveTo(edge + 22, 30);
    EXPECT_EQ(77, columnWidth(0));
    moveTo(0, 30);
    EXPECT_EQ(57 - 15, columnWidth(0));
    release(0, 30);
    // After the release the pointer no longer moves the edge. The drag also left the neighbour's
    // width and the active column as they were.
    moveTo(100, 30);
    EXPECT_EQ(42, columnWidth(0));
    EXPECT_EQ(57, columnWidth(1));
    EXPECT_EQ(0, table->getActiveColumn());

    // A press beside every edge is a header click.
    press(11 + 42 + 57 - 20, 30);
    moveTo(300, 30);
    EXPECT_EQ(57, columnWidth(1));
    EXPECT_EQ(1, table->getActiveColumn());

    table->setResizableColumns(false);
    // One pixel from the edge would start a drag, but with resizing off the same press is an
    // ordinary header click on column 0.
    press(11 + 42 - 1, 30);
    moveTo(200, 30);
    EXPECT_EQ(42, columnWidth(0));
    EXPECT_EQ(0, table->getActiveColumn());
}

TEST_F(GuiTable, LosingTheFocusEndsADragAndASelection)
{
    build({L"Name"}, {{L"a"}, {L"b"}});
    // Starts a drag exactly on the edge at x 68. Without the focus event the move to 200 would
    // widen the column.
    press(11 + 57, 30);
    table->OnEvent(test::gui(EGUI_EVENT_FOCUS_LOST, table));
    moveTo(200, 30);
    EXPECT_EQ(57, columnWidth(0));

    // The same for a selection: once the focus is lost, the move is neither taken nor reported,
    // though no release ever arrived.
    press(50, rowY(0));
    table->OnEvent(test::gui(EGUI_EVENT_FOCUS_LOST, table));
    heard.clear();
    EXPECT_FALSE(moveTo(50, rowY(1)));
    EXPECT_TRUE(heard.empty());
}

TEST_F(GuiTable, CellTextsAreCutToTheirColumnWithDots)
{
    // The 57 px column leaves 47 px of text; the dots take 24.
    struct Case
    {
        // Text gets the width minus 10 px. At 57 that is 47: five letters, 40 px, fit whole, while
        // ten leave 47 - 24 = 23 beside the dots, room for two. At 42 there are 32 - 24 = 8 px,
        // just one letter.
        u32 width;
        const wchar_t* text;
        const wchar_t* drawn;
    } cases[] = {
        {57, L"abcde", L"abcde"},
        {57, L"abcdefghij", L"ab..."},
        {57, L"ab\nmore", L"..."},
        {57, L"", L""},
        {200, L"abcdefghij", L"abcdefghij"},
        {42, L"abcdef", L"a..."},
        // 190 px of text, 166 beside the dots: the longest start that leaves
        // them room, found back from where the text is cut.
        {200, L"abcdefghijklmnopqrstuvwxyzABCD", L"abcdefghijklmnopqrst..."},
        {200, L"abcdefghijklmnopqrstuvw\nxyz", L"abcdefghijklmnopqrst..."},
        {200, L"abcdefghijklmnopqrstu\nxyz", L"abcdefghijklmnopqrst..."},
        {200, L"abcdefghijklmnopqrst\nxyz", L"..."},
    };
    build({L"Name"}, {{L""}});
    for (const Case& c : cases) {
        table->setColumnWidth(0, c.width);
        table->setCellText(0, 0, c.text);
        // Exactly one entry is expected in each case, so an empty cell still reaches the font as
        // an empty text.
        EXPECT_EQ(std::vector<std::wstring>{c.drawn}, drawnCells()) << c.text << " in " << c.width;
        EXPECT_LE(font->getDimension(c.drawn).Width, static_cast<s32>(c.width) - 10);
        // Only the drawn text is shortened; the cell keeps the full one, which is what allows it
        // to be cut afresh when the width changes.
        EXPECT_EQ(std::wstring(c.text), table->getCellText(0, 0));
    }
    table->setCellText(0, 0, L"abcdefghij");
    table->setColumnWidth(0, 200);
    EXPECT_EQ(std::vector<std::wstring>{L"abcdefghij"}, drawnCells());
}

TEST_F(GuiTable, RemovingRowsKeepsTheSelectionOnARowThatExists)
{
    struct Case
    {
        s32 rows;
        s32 selected;
        u32 removed;
        s32 expected;
    } cases[] = {
        {3, 2, 2, 1}, {1, 0, 0, -1}, {3, 0, 2, 0}, {3, 1, 0, 1}, {3, 1, 5, 1},
    };
    for (const Case& c : cases) {
        table->clear();
        table->addColumn(L"Key");
        for (s32 r = 0; r < c.rows; ++r)
            table->addRow(static_cast<u32>(r));
        click(50, rowY(c.selected));
        ASSERT_EQ(c.selected, table->getSelected());
        table->removeRow(c.removed);
        EXPECT_EQ(c.expected, table->getSelected()) << c.rows << " " << c.removed;
    }
}

TEST_F(GuiTable, RowsGoInBeforeTheirIndexAndSwapTogetherWithTheSelection)
{
    build({L"Key"}, {{L"a"}, {L"b"}});
    EXPECT_EQ(1, table->addRow(1));
    // The end is the last valid place to insert. An index beyond it adds nothing and returns -1.
    EXPECT_EQ(-1, table->addRow(9));
    table->setCellText(1, 0, L"mid");
    EXPECT_EQ((std::vector<std::wstring>{L"a", L"mid", L"b"}), column(0));

    click(50, rowY(0));
    // The selection goes with its row from 0 to 2. A swap with row 3, which does not exist,
    // changes nothing.
    table->swapRows(0, 2);
    EXPECT_EQ((std::vector<std::wstring>{L"b", L"mid", L"a"}), column(0));
    EXPECT_EQ(2, table->getSelected());
    table->swapRows(2, 3);
    EXPECT_EQ(2, table->getSelected());

    // Reading a cell that does not exist gives null, and the setters below ignore one, so neither
    // adds rows or columns.
    EXPECT_EQ(nullptr, table->getCellText(3, 0));
    EXPECT_EQ(nullptr, table->getCellText(0, 1));
    EXPECT_EQ(nullptr, table->getCellData(3, 0));
    table->setCellText(3, 0, L"none");
    table->setCellColor(0, 1, video::SColor(1));
    table->setCellData(3, 0, this);
    EXPECT_EQ(3, table->getRowCount());
}

TEST_F(GuiTable, ScrollBarsAppearWhenTheContentOutgrowsTheTable)
{
    table->addColumn(L"Key");
    // Ten rows take 180 px, exactly the height from y 39 to the inner bottom edge at 219, so no
    // bar is needed yet. The eleventh overflows by its full 18 px, which becomes the bar's
    // maximum.
    for (u32 r = 0; r < 10; ++r)
        table->addRow(r);
    EXPECT_FALSE(bar(false)->isVisible());

    table->addRow(10);
    ASSERT_TRUE(bar(false)->isVisible());
    EXPECT_EQ(ITEM_HEIGHT, bar(false)->getMax());
    EXPECT_EQ(Rect(200 - BAR, 1, 199, 199), bar(false)->getRelativePosition());
    EXPECT_FALSE(bar(true)->isVisible());

    // 190 px would fit if the vertical bar did not take 16. What is left is 199 - 16 = 183, so the
    // horizontal bar appears with a range of 7, and each bar is shortened to leave the corner
    // free.
    table->setColumnWidth(0, 190);
    ASSERT_TRUE(bar(true)->isVisible());
    EXPECT_EQ(190 - (199 - BAR), bar(true)->getMax());
    EXPECT_EQ(Rect(1, 200 - BAR, 199 - BAR, 199), bar(true)->getRelativePosition());
    EXPECT_EQ(Rect(200 - BAR, 1, 199, 199 - BAR), bar(false)->getRelativePosition());

    table->setColumnWidth(0, 300);
    // With the vertical bar gone its 16 px return to the columns, so the range is now 300 - 199 =
    // 101.
    table->clearRows();
    EXPECT_FALSE(bar(false)->isVisible());
    EXPECT_TRUE(bar(true)->isVisible());
    EXPECT_EQ(300 - 199, bar(true)->getMax());
}

TEST_F(GuiTable, TheWheelScrollsAndScrolledClicksHitTheRowsShown)
{
    table->addColumn(L"Key");
    for (u32 r = 0; r < 20; ++r)
        table->addRow(r);
    ASSERT_TRUE(bar(false)->isVisible());
    // The event is sent to the table, which passes the scrolling on to its bar. A negative wheel
    // value scrolls down, and -3.7 ends at the position 30.
    EXPECT_TRUE(table->OnEvent([] {
        SEvent e = test::mouse(EMIE_MOUSE_WHEEL, 50, 100);
        e.wheel = -3.7f;
        return e;
    }()));
    EXPECT_EQ(30, bar(false)->getPos());

    s32 row = 99, column = 99;
    // The position is added to the hit test: y 44 is 5 px into the body, and (5 + 30) / 18 gives
    // row 1.
    table->getRowColumn(50, rowY(0), row, column);
    EXPECT_EQ(1, row);
    EXPECT_EQ(0, column);

    // Once the bar hides, its old position no longer shifts the rows.
    while (table->getRowCount() > 2)
        table->removeRow(0);
    ASSERT_FALSE(bar(false)->isVisible());
    table->getRowColumn(50, rowY(0), row, column);
    EXPECT_EQ(0, row);
}

TEST_F(GuiTable, AFocusedTableHandsPressesOnAShownScrollBarToTheBar)
{
    table->addColumn(L"Key");
    for (u32 r = 0; r < 20; ++r)
        table->addRow(r);
    // Pins the bar's place on screen, since the press at (200, 150) below must fall inside it.
    ASSERT_EQ(Rect(194, 21, 209, 219), bar(false)->getAbsolutePosition());
    click(50, rowY(0));
    ASSERT_TRUE(env->hasFocus(table));

    heard.clear();
    press(200, 150);
    // The bar got the press, so the table never began a selection and does not take the move. Row
    // 0 stays selected and nothing is reported.
    EXPECT_FALSE(moveTo(50, rowY(1)));
    release(200, 150);
    EXPECT_EQ(0, table->getSelected());
    EXPECT_TRUE(heard.empty());

    // Without the focus the same press starts a selection.
    env->removeFocus(table);
    // Now the table keeps the press for itself, although it hits the bar, and takes the focus. The
    // following move is therefore part of a selection and reports once.
    press(200, 150);
    EXPECT_TRUE(env->hasFocus(table));
    EXPECT_TRUE(moveTo(50, rowY(1)));
    EXPECT_EQ(1u, heard.size());
}

TEST_F(GuiTable, ItsOwnScrollBarChangesStayInsideAndOtherEventsClimb)
{
    // Starts from an empty log, so the check below sees nothing but what these events send to the
    // parent.
    log.clear();
    EXPECT_TRUE(table->OnEvent(test::gui(EGUI_EVENT_SCROLL_BAR_CHANGED, bar(false))));
    EXPECT_TRUE(table->OnEvent(test::gui(EGUI_EVENT_SCROLL_BAR_CHANGED, bar(true))));
    EXPECT_TRUE(log.empty());
    // The kind is the same as above but the caller is not one of the table's bars, so it climbs to
    // the parent like the key and the right button do.
    table->OnEvent(test::gui(EGUI_EVENT_SCROLL_BAR_CHANGED, parent));
    table->OnEvent(test::key(KEY_KEY_A));
    table->OnEvent(test::mouse(EMIE_RMOUSE_PRESSED_DOWN, 50, rowY(0)));
    EXPECT_EQ((test::EventLog{"parent:gui6", "parent:key65", "parent:mouse" + std::to_string(EMIE_RMOUSE_PRESSED_DOWN)}),
              log);

    build({L"Key"}, {{L"a"}});
    table->setEnabled(false);
    log.clear();
    table->OnEvent(test::mouse(EMIE_LMOUSE_PRESSED_DOWN, 50, rowY(0)));
    table->OnEvent(test::mouse(EMIE_LMOUSE_LEFT_UP, 50, rowY(0)));
    EXPECT_EQ(-1, table->getSelected());
    // A disabled table acts on neither the press nor the release; both go up to the parent and the
    // focus stays where it was.
    EXPECT_EQ(2u, log.size());
    EXPECT_FALSE(env->hasFocus(table));
}

TEST_F(GuiTable, TheHorizontalScrollPositionShiftsTheColumns)
{
    build({L"Left", L"Right"}, {{L"a", L"b"}});
    // Two columns of 150 px make 300, more than the 199 px available, so the horizontal bar is
    // shown and the position 50 lies within its range of 101.
    table->setColumnWidth(0, 150);
    table->setColumnWidth(1, 150);
    ASSERT_TRUE(bar(true)->isVisible());
    bar(true)->setPos(50);

    s32 row = 9, column = 9;
    // 120 - 11 + 50 = 159 lies past the 150 px of column 0. Without the scroll offset the same
    // point would be 109 and hit column 0.
    table->getRowColumn(120, rowY(0), row, column);
    EXPECT_EQ(0, row);
    EXPECT_EQ(1, column);

    click(120, 30);
    EXPECT_EQ(1, table->getActiveColumn());
    skin->Panes.clear();
    table->draw();
    ASSERT_FALSE(skin->Panes.empty());
    // The header is shifted as well: the first pane starts at x -39, left of the table, and keeps
    // its full width of 150.
    EXPECT_EQ(Rect(11 - 50, 21, 11 - 50 + 150, 39), skin->Panes[0]);
}

TEST_F(GuiTable, HitTestsFindTheCellUnderAPoint)
{
    build({L"Name", L"Next"}, {{L"a", L"b"}, {L"c", L"d"}});
    struct Case
    {
        s32 x, y;
        s32 row, column;
    } cases[] = {
        {20, rowY(0), 0, 0},          {11 + 57, rowY(1), 1, 1},   {11 + 56, rowY(1), 1, 0},
        {20, rowY(2), -1, 0},         {500, rowY(1), 1, 77},      {20, 20 + ITEM_HEIGHT, -1, 0},
        {20, 20 + ITEM_HEIGHT - 1, 77, 77}, {5, rowY(0), 0, 77},
    };
    for (const Case& c : cases) {
        s32 row = 77, column = 77;
        table->getRowColumn(c.x, c.y, row, column);
        EXPECT_EQ(c.row, row) << c.x << "," << c.y;
        EXPECT_EQ(c.column, column) << c.x << "," << c.y;
    }
}

TEST_F(GuiTable, DrawingHighlightsTheSelectedRowAndMarksTheSortedColumn)
{
    build({L"Name", L"Next"}, {{L"a", L"b"}, {L"c", L"d"}});
    const video::SColor red(255, 255, 0, 0);
    table->setCellText(1, 1, L"d", red);
    table->setColumnOrdering(0, EGCO_ASCENDING);
    // Makes the table sort by column 0, which is what puts the icon in its header. The rows are in
    // ascending order already, so their places do not change.
    click(headerX(0), 30);
    click(50, rowY(1));
    skin->Fills.clear();
    font->Draws.clear();
    table->draw();

    // Rows start below the header's bottom line at y 39.
    const Rect client(11, 40, 210, 220);
    // Row 1 starts at 40 + 18 = 58 and the highlight spans both columns, 57 + 57 = 114 px. The
    // line under row 0 takes the last pixel above it, y 57.
    EXPECT_TRUE(skin->filled(skin->getColor(EGDC_HIGHLIGHT), Rect(11, 58, 11 + 114, 76)));
    EXPECT_TRUE(skin->filled(skin->getColor(EGDC_3D_SHADOW), Rect(11, 57, 11 + 114, 58)));
    EXPECT_TRUE(skin->filled(skin->getColor(EGDC_3D_SHADOW), Rect(11 + 57, 40, 11 + 58, 220)));
    ASSERT_EQ(6u, font->Draws.size());
    const struct Expected
    {
        const wchar_t* text;
        Rect at;
        EGUI_DEFAULT_COLOR color;
    } expected[] = {
        {L"a", Rect(16, 40, 63, 58), EGDC_BUTTON_TEXT},       {L"b", Rect(73, 40, 120, 58), EGDC_BUTTON_TEXT},
        {L"c", Rect(16, 58, 63, 76), EGDC_HIGHLIGHT_TEXT},    {L"d", Rect(73, 58, 120, 76), EGDC_HIGHLIGHT_TEXT},
        {L"Name", Rect(16, 21, 68, 39), EGDC_BUTTON_TEXT},    {L"Next", Rect(73, 21, 125, 39), EGDC_BUTTON_TEXT},
    };
    for (u32 i = 0; i < 6; ++i) {
        EXPECT_EQ(expected[i].text, font->Draws[i].text);
        EXPECT_EQ(expected[i].at, font->Draws[i].position) << i;
        EXPECT_EQ(skin->getColor(expected[i].color), font->Draws[i].color) << i;
        EXPECT_TRUE(font->Draws[i].vcenter);
        EXPECT_FALSE(font->Draws[i].hcenter);
    }
    EXPECT_EQ(client, font->Draws[0].clip);
    EXPECT_EQ(Rect(11, 21, 210, 220), font->Draws[4].clip);
    // The third pane fills the header from the last column to the right border. This list was not
    // cleared above, so the match also requires that nothing was drawn earlier in the test.
    EXPECT_EQ((std::vector<Rect>{Rect(11, 21, 68, 39), Rect(68, 21, 125, 39), Rect(125, 21, 210, 39)}),
              skin->Panes);
    ASSERT_EQ(1u, skin->Icons.size());
    EXPECT_EQ(EGDI_CURSOR_UP, skin->Icons[0].icon);
    // The icon sits 10 px left of the column's right edge at 68 and 7 px below the top of the
    // header.
    EXPECT_EQ(core::position2d<s32>(11 + 57 - 5 - 5, 21 + 7), skin->Icons[0].at);

    // Without the row highlight the selected row keeps its own colours; disabled, all is grey.
    table->setDrawFlags(EGTDF_ROWS);
    skin->Fills.clear();
    font->Draws.clear();
    table->draw();
    EXPECT_EQ(red, font->Draws[3].color);
    EXPECT_FALSE(skin->filled(skin->getColor(EGDC_HIGHLIGHT), Rect(11, 58, 11 + 114, 76)));
    table->setEnabled(false);
    font->Draws.clear();
    table->draw();
    // Disabling overrides the cell's own red and the captions' colour too, as the list holds both.
    for (const test::FontDraw& d : font->Draws)
        EXPECT_EQ(skin->getColor(EGDC_GRAY_TEXT), d.color);
}

TEST_F(GuiTable, AttributesRoundTripWithoutActiveColumnOrSelection)
{
    build({L"Name", L"Größe"}, {{L"b", L"2"}, {L"a", L"1"}});
    table->setColumnOrdering(1, EGCO_FLIP_ASCENDING_DESCENDING);
    table->setColumnWidth(0, 90);
    table->setCellColor(1, 0, video::SColor(255, 1, 2, 3));
    // The first click activates column 1 and sorts it ascending, the second flips it. The rows end
    // up as they began, "b" before "a", so the colour given to row 1 is in row 1 again when it is
    // saved.
    click(headerX(1), 30);
    click(headerX(1), 30);
    ASSERT_EQ(EGOM_DESCENDING, table->getActiveColumnOrdering());
    table->setDrawFlags(EGTDF_COLUMNS);
    table->setResizableColumns(false);

    io::CAttributes* attributes = new io::CAttributes(driver);
    table->serializeAttributes(attributes, nullptr);
    EXPECT_EQ(2, attributes->getAttributeAsInt("ColumnCount"));
    EXPECT_STREQ("ascend_descend", attributes->getAttributeAsEnumeration("Column1OrderingMode"));
    EXPECT_STREQ("none", attributes->getAttributeAsEnumeration("Column0OrderingMode"));
    EXPECT_EQ(2, attributes->getAttributeAsInt("RowCount"));
    EXPECT_EQ(core::stringw(L"a"), attributes->getAttributeAsStringW("Row1cell0text"));
    EXPECT_STREQ("descending", attributes->getAttributeAsEnumeration("CurrentOrdering"));
    // Cell data is the caller's pointer, which would mean nothing in another table, so no entry is
    // written for it.
    EXPECT_FALSE(attributes->existsAttribute("Row0cell0data"));

    IGUITable* copy = hub->addTable(Rect(0, 0, 50, 50), parent);
    // Loading has to replace what the table held; a column or row left over from here would show
    // in the counts below.
    copy->addColumn(L"stale");
    copy->addRow(0);
    copy->deserializeAttributes(attributes, nullptr);
    attributes->drop();

    EXPECT_EQ(Rect(10, 20, 210, 220), copy->getRelativePosition());
    // The ordering mode is loaded but no column is active, which is also why no sort icon is drawn
    // at the end.
    EXPECT_EQ(-1, copy->getActiveColumn());
    EXPECT_EQ(EGOM_DESCENDING, copy->getActiveColumnOrdering());
    EXPECT_EQ(-1, copy->getSelected());
    EXPECT_EQ(EGTDF_COLUMNS, copy->getDrawFlags());
    EXPECT_FALSE(copy->hasResizableColumns());
    ASSERT_EQ(2, copy->getColumnCount());
    ASSERT_EQ(2, copy->getRowCount());
    EXPECT_EQ((std::vector<std::wstring>{L"2", L"1"}), [&] {
        std::vector<std::wstring> texts;
        for (u32 r = 0; r < 2; ++r)
            texts.push_back(copy->getCellText(r, 1));
        return texts;
    }());
    io::CAttributes* again = new io::CAttributes(driver);
    copy->serializeAttributes(again, nullptr);
    EXPECT_EQ(90, again->getAttributeAsInt("Column0width"));
    EXPECT_EQ(core::stringw(L"Größe"), again->getAttributeAsStringW("Column1name"));
    EXPECT_EQ(video::SColor(255, 1, 2, 3), again->getAttributeAsColor("Row1cell0color"));
    again->drop();

    // The loaded table draws with the skin's font again.
    skin->Watched = copy;
    font->Draws.clear();
    copy->draw();
    EXPECT_FALSE(font->Draws.empty());
    EXPECT_TRUE(skin->Icons.empty());
}

TEST_F(GuiTable, CountsInAttributesMakeNoMoreThanTheEntriesPresent)
{
    build({L"Name", L"Next"}, {{L"a", L"b"}, {L"c", L"d"}, {L"e", L"f"}});
    io::CAttributes* attributes = new io::CAttributes(driver);
    table->serializeAttributes(attributes, nullptr);
    // The counts and sizes are overwritten with extreme values while the entries for two columns
    // and three rows stay as saved. The entries decide what gets made, not the counts.
    attributes->setAttribute("ColumnCount", 2000000000);
    attributes->setAttribute("RowCount", 2147483647);
    attributes->setAttribute("Column0width", 2147483647);
    attributes->setAttribute("Column1width", -5);
    attributes->setAttribute("Column1OrderingMode", "sideways");
    attributes->setAttribute("CellWidthPadding", -2147483647);
    attributes->setAttribute("CellHeightPadding", 2000000000);

    // Taken after the attribute list is built, so the difference covers the loaded table. Space
    // reserved by the false counts would go far beyond the limit of 1 MiB.
    const long long before = test::heapBytesInUse();
    IGUITable* copy = hub->addTable(Rect(0, 0, 50, 50), parent);
    copy->deserializeAttributes(attributes, nullptr);
    EXPECT_LT(test::heapBytesInUse() - before, 1 << 20);
    EXPECT_EQ(2, copy->getColumnCount());
    EXPECT_EQ(3, copy->getRowCount());
    EXPECT_EQ(std::wstring(L"f"), copy->getCellText(2, 1));
    // Wide and padded as it is, the table still lays out, draws and takes clicks.
    copy->draw();
    copy->OnEvent(test::mouse(EMIE_LMOUSE_PRESSED_DOWN, 20, 40));
    copy->OnEvent(test::mouse(EMIE_LMOUSE_LEFT_UP, 20, 40));
    // With ordinary padding (20, 40) would hit row 0. With the padding loaded here the click
    // leaves the selection at -1.
    EXPECT_EQ(-1, copy->getSelected());

    io::CAttributes* again = new io::CAttributes(driver);
    copy->serializeAttributes(again, nullptr);
    // Values are brought into range on loading: negative ones become 0, too large ones the class's
    // limits, and an unknown ordering name becomes "none".
    EXPECT_EQ(0, again->getAttributeAsInt("Column1width"));
    EXPECT_EQ(static_cast<s32>(CGUITable::MAX_COLUMN_WIDTH), again->getAttributeAsInt("Column0width"));
    EXPECT_EQ(0, again->getAttributeAsInt("CellWidthPadding"));
    EXPECT_EQ(CGUITable::MAX_CELL_PADDING, again->getAttributeAsInt("CellHeightPadding"));
    EXPECT_STREQ("none", again->getAttributeAsEnumeration("Column1OrderingMode"));
    again->drop();

    // Rows without columns leave nothing to count by but the list itself.
    table->clear();
    for (u32 r = 0; r < 4; ++r)
        table->addRow(r);
    io::CAttributes* columnless = new io::CAttributes(driver);
    table->serializeAttributes(columnless, nullptr);
    columnless->setAttribute("RowCount", 2147483647);
    copy->deserializeAttributes(columnless, nullptr);
    EXPECT_EQ(0, copy->getColumnCount());
    // Such rows have no cell entries to prove that they exist, so the length of the attribute list
    // is the upper bound.
    EXPECT_LE(copy->getRowCount(), static_cast<s32>(columnless->getAttributeCount()));
    // Still measured from the first reading, so both loads together must stay within the limit.
    EXPECT_LT(test::heapBytesInUse() - before, 1 << 20);
    columnless->drop();
    attributes->drop();
}

TEST_F(GuiTable, WithoutAFontColumnsAreMeasuredByTheirPaddingAlone)
{
    // The skin lets go of the font, but the fixture's own reference keeps it alive, so it can be
    // set again further down.
    skin->setFont(nullptr, EGDF_DEFAULT);
    IGUITable* bare = hub->addTable(Rect(10, 20, 210, 220), parent);
    bare->addColumn(L"Name");
    bare->addRow(0);
    bare->addRow(1);
    bare->setCellText(0, 0, L"abcdefghijkl");

    io::CAttributes* out = new io::CAttributes(driver);
    bare->serializeAttributes(out, nullptr);
    // The caption counts as 0 px without a font, which leaves the padding of 10 and the extra 15.
    // The minimum below is the padding alone.
    EXPECT_EQ(2 * 5 + 15, out->getAttributeAsInt("Column0width"));
    out->drop();
    bare->setColumnWidth(0, 0);
    out = new io::CAttributes(driver);
    bare->serializeAttributes(out, nullptr);
    EXPECT_EQ(2 * 5, out->getAttributeAsInt("Column0width"));
    out->drop();

    // Rows have no height, so a click only clamps the selection to the rows.
    bare->OnEvent(test::mouse(EMIE_LMOUSE_PRESSED_DOWN, 50, 150));
    bare->OnEvent(test::mouse(EMIE_LMOUSE_LEFT_UP, 50, 150));
    EXPECT_EQ(0, bare->getSelected());
    s32 row = 9, column = 9;
    bare->getRowColumn(50, 150, row, column);
    // Finding a row means dividing by the row height, which is 0 here, so the table has to handle
    // this case apart. It answers with row 0.
    EXPECT_EQ(0, row);

    // A font that comes later cuts the texts set before it.
    skin->setFont(font, EGDF_DEFAULT);
    // The table has to be told to pick up the skin's new font; after that, setting the width cuts
    // the text again, with 47 px for twelve letters.
    bare->refreshControls();
    bare->setColumnWidth(0, 57);
    skin->Watched = bare;
    font->Draws.clear();
    bare->draw();
    ASSERT_FALSE(font->Draws.empty());
    EXPECT_EQ(L"ab...", font->Draws[0].text);
}

} // namespace
