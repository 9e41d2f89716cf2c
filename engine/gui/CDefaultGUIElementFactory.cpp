/*
 * Turns an element type, given as a value or a name, into a new element by calling the matching
 * add operation of the environment. A name is first looked up in GUIElementTypeNames, whose
 * positions are taken as the type values, and a type without a case yields null. The listing
 * methods read the same table by index, so the order of the names and of the enum values must
 * agree.
 */
#include "gui/CDefaultGUIElementFactory.h"

#include "gui/IGUIButton.h"
#include "gui/IGUICheckBox.h"
#include "gui/IGUIComboBox.h"
#include "gui/IGUIContextMenu.h"
#include "gui/IGUIEditBox.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFileOpenDialog.h"
#include "gui/IGUIImage.h"
#include "gui/IGUIInOutFader.h"
#include "gui/IGUIListBox.h"
#include "gui/IGUIMeshViewer.h"
#include "gui/IGUIScrollBar.h"
#include "gui/IGUIStaticText.h"
#include "gui/IGUITab.h"
#include "gui/IGUITabControl.h"
#include "gui/IGUIToolBar.h"
#include "gui/IGUIWindow.h"

#include <cstring>

namespace vuz {
namespace gui {

namespace {

// Every element starts here; its attributes move it.
const core::rect<s32> NEUTRAL_RECT(0, 0, 100, 100);

// One comparison covers both ends of the range: an index of -1 becomes 4294967295 as u32 and fails
// just like one that is too large.
bool isCreatable(u32 index)
{
    return index < static_cast<u32>(EGUI_ELEMENT_COUNT);
}

} // namespace

CDefaultGUIElementFactory::CDefaultGUIElementFactory(IGUIEnvironment* env) : Environment(env) {}

// Calls that take an id pass -1. Kinds whose add operation takes no rectangle, such as the menu
// and the tool bar, are made without NEUTRAL_RECT.
IGUIElement* CDefaultGUIElementFactory::addGUIElement(EGUI_ELEMENT_TYPE type, IGUIElement* parent)
{
    IGUIEnvironment* env = Environment;
    const core::rect<s32>& r = NEUTRAL_RECT;
    switch (type) {
    case EGUI_ELEMENT_BUTTON:
        return env->addButton(r, parent, -1, nullptr, nullptr);
    case EGUI_ELEMENT_CHECK_BOX:
        return env->addCheckBox(false, r, parent, -1, nullptr);
    case EGUI_ELEMENT_COMBO_BOX:
        return env->addComboBox(r, parent, -1);
    case EGUI_ELEMENT_CONTEXT_MENU:
        return env->addContextMenu(r, parent, -1);
    case EGUI_ELEMENT_MENU:
        return env->addMenu(parent, -1);
    case EGUI_ELEMENT_EDIT_BOX:
        return env->addEditBox(nullptr, r, true, parent, -1);
    case EGUI_ELEMENT_FILE_OPEN_DIALOG:
        return env->addFileOpenDialog(nullptr, true, parent, -1);
    case EGUI_ELEMENT_COLOR_SELECT_DIALOG:
        return env->addColorSelectDialog(nullptr, true, parent, -1);
    case EGUI_ELEMENT_IN_OUT_FADER:
        return env->addInOutFader(nullptr, parent, -1);
    case EGUI_ELEMENT_IMAGE:
        return env->addImage(nullptr, core::position2d<s32>(0, 0), true, parent, -1, nullptr);
    case EGUI_ELEMENT_LIST_BOX:
        return env->addListBox(r, parent, -1, false);
    case EGUI_ELEMENT_MESH_VIEWER:
        return env->addMeshViewer(r, parent, -1, nullptr);
    case EGUI_ELEMENT_MESSAGE_BOX:
        return env->addMessageBox(nullptr, nullptr, 0, parent, -1);
    case EGUI_ELEMENT_MODAL_SCREEN:
        return env->addModalScreen(parent);
    case EGUI_ELEMENT_SCROLL_BAR:
        return env->addScrollBar(false, r, parent, -1);
    case EGUI_ELEMENT_SPIN_BOX:
        return env->addSpinBox(L"0.0", r, parent, -1);
    case EGUI_ELEMENT_STATIC_TEXT:
        return env->addStaticText(nullptr, r, false, true, parent, -1, false);
    case EGUI_ELEMENT_TAB:
        return env->addTab(r, parent, -1);
    case EGUI_ELEMENT_TAB_CONTROL:
        return env->addTabControl(r, parent, false, true, -1);
    case EGUI_ELEMENT_TABLE:
        return env->addTable(r, parent, -1, false);
    case EGUI_ELEMENT_TOOL_BAR:
        return env->addToolBar(parent, -1);
    case EGUI_ELEMENT_WINDOW:
        return env->addWindow(r, false, nullptr, parent, -1);
    // EGUI_ELEMENT_PLAIN, the answer for an unknown name, ends here, so callers must expect null.
    default:
        return nullptr;
    }
}

IGUIElement* CDefaultGUIElementFactory::addGUIElement(const c8* typeName, IGUIElement* parent)
{
    return addGUIElement(getTypeFromName(typeName), parent);
}

s32 CDefaultGUIElementFactory::getCreatableGUIElementTypeCount() const
{
    return EGUI_ELEMENT_COUNT;
}

// An index outside the list gives EGUI_ELEMENT_PLAIN, while the name lookup gives null for the
// same index.
EGUI_ELEMENT_TYPE CDefaultGUIElementFactory::getCreateableGUIElementType(s32 idx) const
{
    return isCreatable(static_cast<u32>(idx)) ? static_cast<EGUI_ELEMENT_TYPE>(idx) : EGUI_ELEMENT_PLAIN;
}

const c8* CDefaultGUIElementFactory::getCreateableGUIElementTypeName(s32 idx) const
{
    return isCreatable(static_cast<u32>(idx)) ? GUIElementTypeNames[idx] : nullptr;
}

const c8* CDefaultGUIElementFactory::getCreateableGUIElementTypeName(EGUI_ELEMENT_TYPE type) const
{
    // The cast picks the s32 overload; passing the type itself would choose this method again and
    // recurse without end.
    return getCreateableGUIElementTypeName(static_cast<s32>(type));
}

// Compares the name with the table entries until one matches or the null entry ends the table, so
// the table must keep that terminator. The position of the match is the type: a name found at
// position 3 gives the type with value 3.
EGUI_ELEMENT_TYPE CDefaultGUIElementFactory::getTypeFromName(const c8* name) const
{
    if (!name)
        return EGUI_ELEMENT_PLAIN;
    for (s32 i = 0; GUIElementTypeNames[i]; ++i)
        if (std::strcmp(name, GUIElementTypeNames[i]) == 0)
            return static_cast<EGUI_ELEMENT_TYPE>(i);
    return EGUI_ELEMENT_PLAIN;
}

} // namespace gui
} // namespace vuz
