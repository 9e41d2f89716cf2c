#pragma once

#include "core/IEventReceiver.h"
#include "core/dimension2d.h"
#include "core/rect.h"
#include "core/vector2d.h"
#include "core/vuzArray.h"
#include "core/vuzString.h"
#include "io/EAttributes.h"

#include <vector>

namespace vuz {
class VuzDevice;
namespace gui {
class IGUIComboBox;
class IGUIContextMenu;
class IGUIElement;
class IGUITab;
class IGUITabControl;
class IGUIWindow;
} // namespace gui
} // namespace vuz

class GSLevel;
class ObjectProxy;

// One entry of a property list.
struct Property
{
    // With its prefix: "!" read-only, "$" a choice list.
    vuz::core::stringw m_name;
    vuz::io::E_ATTRIBUTE_TYPE m_attributeType;
    // From the object's own attribute list.
    bool m_custom;
    // Shown on the tab "standard".
    bool m_standard;
};

// One property row on show. The elements belong to the tab they are on.
struct CProperty
{
    vuz::gui::IGUIElement* m_control;
    vuz::gui::IGUIElement* m_label;
    vuz::io::E_ATTRIBUTE_TYPE m_attributeType;
    vuz::core::stringw m_name;
    bool m_custom;
};

// A row of the Properties window while it is laid out: its place in the
// editor's rows, its tab (0 standard, 1 custom) and the height it takes.
struct RowPlace
{
    vuz::u32 row;
    int tab;
    int height;
};

// The in-game debug level editor: windows, a menu bar and property rows on
// the device's GUI environment with which level objects are picked, added,
// moved, deleted and edited, and the level saved.
class IGMEditor : public vuz::IEventReceiver
{
public:
    // Object kinds of the tool window.
    enum TOOL_MODE
    {
        TOOL_NONE = 0,
        TOOL_LINE = 1,
        TOOL_TRIGGER = 2,
        TOOL_BOX = 3,
        TOOL_ACTOR = 4,
        TOOL_PICKUP = 5,
    };
    enum ACTION_MODE
    {
        ACTION_NONE = 0,
        ACTION_ADD = 1,
        ACTION_MOVE = 2,
        ACTION_DELETE = 3,
        ACTION_ADD_MANY = 4,
    };
    // Window ids.
    static constexpr int TOOL_WINDOW_ID = 0;
    static constexpr int ACTION_WINDOW_ID = 1;
    static constexpr int PROPERTIES_WINDOW_ID = 2;
    static constexpr int PROPERTY_TABS_ID = 3;
    static constexpr int NEW_WINDOW_ID = 4;
    // Menu command ids.
    static constexpr int CMD_RETURN = 1000;
    static constexpr int CMD_TOOL_WINDOW_VISIBLE = 1001;
    static constexpr int CMD_PROPERTY_WINDOW_VISIBLE = 1002;
    static constexpr int CMD_SAVE_TRIGGERS = 1004;
    static constexpr int CMD_LOAD_TRIGGERS = 1005;
    static constexpr int CMD_SAVE_LEVEL_PHY = 1006;
    static constexpr int CMD_LOAD_FOREGROUND = 1007;
    static constexpr int CMD_LOAD_PHY = 1008;
    static constexpr int CMD_LOAD_ACTORS = 1009;
    static constexpr int CMD_SUSPEND_UPDATE = 1010;
    static constexpr int CMD_SAVE_ACTORS = 1011;
    static constexpr int CMD_SAVE_LEVEL = 1012;
    static constexpr int CMD_LOAD_LEVEL_FIRST = 1013;
    static constexpr int CMD_LOAD_LEVEL_LAST = 1999;
    static constexpr int CMD_LAYER_VIEW_FIRST = 2000;
    // The properties window's height without rows, and around them.
    static constexpr int EMPTY_PROPERTIES_HEIGHT = 43;
    static constexpr int PROPERTIES_FRAME_HEIGHT = 50;
    // The properties window's width for one column of rows, and how much
    // wider each further column makes it.
    static constexpr int PROPERTIES_WIDTH = 200;
    static constexpr int PROPERTY_COLUMN_WIDTH = 195;
    // Rows too many for the columns that fit beside the object scroll by a
    // bar this wide at the right of their tab.
    static constexpr int PROPERTY_SCROLL_BAR_WIDTH = 14;
    static constexpr int PROPERTY_SCROLL_BAR_ID = 5;
    // Room left for the menu bar at the top of the screen.
    static constexpr int MENU_BAR_ROOM = 16;
    // The four windows and the menu bar.
    static constexpr int ELEMENT_COUNT = 5;

    IGMEditor();
    ~IGMEditor() override;

    bool OnEvent(const vuz::SEvent& event) override;

    // Builds the windows and the menu bar on the device's GUI environment;
    // without one nothing is built.
    void Init(vuz::VuzDevice* device, GSLevel* level);
    // Draws the editor's debug drawing and the GUI while it is shown.
    virtual void Render();

    bool IsShown() const { return m_shown; }
    // Shows or hides the editor with its windows and menu bar; hidden, they
    // take no input and keep no focus, and each window comes back as it was.
    void SetShown(bool shown);
    // Whether the event belongs to the editor's own windows while it is
    // shown: a press on one of them (the level under it takes none), or a
    // key while an edit row has the focus (the game takes none).
    bool OwnsInput(const vuz::SEvent& event) const;
    // The screen the windows are laid out for: the GUI root's once turned
    // as the driver turns the picture.
    vuz::core::dimension2d<vuz::s32> GetScreenSize() const;
    // The selected object when it is still in the level; a selection whose
    // object has gone is dropped with its rows.
    ObjectProxy* GetLiveSelection();
    // No selection, no rows.
    void DropSelection();

    void CreateToolBar();
    void CreatePropertiesWindow();
    void CreateMenuBar();
    void CreateSelectedObjectProperties();
    void ClearPropertiesWindow();
    // Every row shows the selection's value now.
    void UpdateProperties();
    // Each frame the editor is shown: a selection whose object has gone
    // leaves with its rows, and every row but the one being typed into or
    // chosen from shows the selection's value now (after a drag, or an edit
    // through another row).
    void RefreshProperties();
    // One row at (x, y) on the parent; the vertical space it takes.
    int CreateProperty(ObjectProxy* object, vuz::core::stringw name, vuz::io::E_ATTRIBUTE_TYPE type, int x, int y,
                       bool custom, vuz::gui::IGUIElement* parent);
    // The row's flag as the object holds it now.
    bool GetBoolProp(ObjectProxy* object, const CProperty& row);

    bool ToolWindowButton(const vuz::SEvent& event);
    bool ActionWindowButton(const vuz::SEvent& event);
    bool CreateTrigger(const vuz::SEvent& event);
    bool CreateActor(const vuz::SEvent& event);
    bool CreateBonus(const vuz::SEvent& event);
    // Commit a property row to the selection; false when the caller is no
    // row's control or nothing is selected.
    bool PropertyEditBoxEnter(const vuz::SEvent& event);
    bool PropertyComboBoxChanged(const vuz::SEvent& event);
    bool PropertyCheckBoxChanged(const vuz::SEvent& event);
    // A left press in the level.
    void DoMouseClick(const vuz::SEvent& event);
    // A new proxy of the object under the pointer for the current tool (the
    // caller gets its one reference), or null.
    ObjectProxy* GetCurrentObject();
    // A file dialog's choice narrowed to 8 bits, with forward slashes.
    static vuz::core::stringc ChosenPath(const wchar_t* name);

    IGMEditor(const IGMEditor&) = delete;
    IGMEditor& operator=(const IGMEditor&) = delete;

    vuz::VuzDevice* m_device;
    GSLevel* m_level;
    bool m_initialised;
    bool m_shown;
    vuz::gui::IGUIWindow* m_toolWindow;
    vuz::gui::IGUIWindow* m_actionWindow;
    vuz::gui::IGUIWindow* m_propertiesWindow;
    vuz::gui::IGUIWindow* m_newWindow;
    vuz::gui::IGUITabControl* m_propertyTabs;
    vuz::gui::IGUITab* m_standardTab;
    vuz::gui::IGUITab* m_customTab;
    vuz::gui::IGUIComboBox* m_newChoice;
    vuz::core::array<CProperty> m_properties;
    vuz::gui::IGUIContextMenu* m_menuBar;
    vuz::gui::IGUIContextMenu* m_levelFileMenu;
    vuz::s32 m_layerViewItem;
    vuz::gui::IGUIContextMenu* m_layerViewMenu;
    ObjectProxy* m_currentObject;
    vuz::s32 m_toolMode;
    vuz::s32 m_actionMode;

private:
    // Whether each window and the menu bar is to be seen while the editor is.
    bool m_keptVisible[ELEMENT_COUNT];

    bool OnKeyUp(vuz::s32 keyCode);
    bool OnMouse(const vuz::SEvent& event);
    bool OnGuiEvent(const vuz::SEvent& event);
    void RunMenuCommand(vuz::gui::IGUIContextMenu* menu);
    void RefreshLayerViewMenu();
    void ToggleSuspendUpdate(vuz::gui::IGUIContextMenu* menu, vuz::u32 entry);
    // Reloads the triggers with the actors' links dropped first and made
    // again by id; a trigger file refused leaves them all as they were.
    void ReloadTriggers();
    void OpenFileDialog(const wchar_t* title, vuz::s32 id);
    // Loads the file a dialog chose; one that the level cannot take is
    // refused whole, the level kept as it was.
    void OnFileSelected(const vuz::SEvent& event);
    // One line naming the file and the first fault recorded since the mark.
    static void RefuseLoad(unsigned faultMark, const char* path);
    void SetCreationSquare(const vuz::core::vector2df& point);
    void OfferList(const vuz::core::array<vuz::core::stringw>& names);
    // Hides the New window and leaves the adding.
    void FinishNew();
    // "CANCEL": hidden, back to adding; true for the caller's id 1.
    bool CancelNew(vuz::s32 id);
    // The row whose control is the event's caller; null for none or
    // without a (live) selection.
    const CProperty* FindRow(const vuz::SEvent& event);
    // The actor of the New list's chosen name at the creation square.
    void LoadActorAtCreationSquare(vuz::s16 tailWord);
    void SelectObject(ObjectProxy* object);
    // The row's control shows the selection's value, set only where it
    // differs.
    void FillRow(const CProperty& row);

    vuz::gui::IGUIWindow* AddWindow(const vuz::core::rect<vuz::s32>& rectangle, const wchar_t* title, int id);
    // The properties window of this size beside the object's area on the
    // screen, its top by the picked point's height y.
    void PlacePropertiesWindow(const vuz::core::rect<vuz::s32>& object, vuz::s32 y, vuz::s32 width,
                               vuz::s32 height);
    // A scroll bar on each tab whose rows reach below the part on show.
    void AddRowScrollBars(const std::vector<RowPlace>& places, vuz::s32 shownHeight);
    // A row scroll bar moved: its tab's rows follow; false for any other caller.
    bool ScrollRows(vuz::gui::IGUIElement* caller);
    // How far each tab's rows are scrolled (standard, custom).
    vuz::s32 m_rowsScrolled[2] = {0, 0};
    // The tab control and its tabs as wide and high as the window's rows need.
    void FitPropertyTabs(vuz::s32 right, vuz::s32 bottom);
    // The windows and the menu bar, in creation order.
    void GetElements(vuz::gui::IGUIElement* elements[ELEMENT_COUNT]) const;
    // Removes every window and the menu bar this editor built.
    void RemoveElements();
};

// The properties of one object: its kind's fixed rows, then its own
// attributes.
void getObjectProperties(vuz::core::array<Property>& out, ObjectProxy* object);
vuz::core::array<Property> getSelectionProperties(ObjectProxy* object);
// A selection is never more than one object: nothing to combine.
void combineProperties(vuz::core::array<Property>& into, const vuz::core::array<Property>& from);

// The editor when one exists; level entries make it.
IGMEditor* GetIGMEditor();
// Deletes the editor when it exists, with its windows.
void ReleaseIGMEditor();
// Makes the level states build the editor on entry and release it on exit
// (or no longer).
void InstallIGMEditorHooks(bool installed);

extern IGMEditor* g_editor;
// The 20 x 20 square around the last clicked world point, where new objects go.
extern vuz::core::rect<vuz::s32> creationTriggerPos;
