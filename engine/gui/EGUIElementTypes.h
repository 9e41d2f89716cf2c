#pragma once

#include "core/vuzTypes.h"

namespace vuz {
namespace gui {

// Kinds of GUI elements. The names are the type attribute of GUI files and the
// keys of element factories.
enum EGUI_ELEMENT_TYPE : s32 {
    EGUI_ELEMENT_BUTTON = 0,
    EGUI_ELEMENT_CHECK_BOX,
    EGUI_ELEMENT_COMBO_BOX,
    EGUI_ELEMENT_CONTEXT_MENU,
    EGUI_ELEMENT_MENU,
    EGUI_ELEMENT_EDIT_BOX,
    EGUI_ELEMENT_FILE_OPEN_DIALOG,
    EGUI_ELEMENT_COLOR_SELECT_DIALOG,
    EGUI_ELEMENT_IN_OUT_FADER,
    EGUI_ELEMENT_IMAGE,
    EGUI_ELEMENT_LIST_BOX,
    EGUI_ELEMENT_MESH_VIEWER,
    EGUI_ELEMENT_MESSAGE_BOX,
    EGUI_ELEMENT_MODAL_SCREEN,
    EGUI_ELEMENT_SCROLL_BAR,
    EGUI_ELEMENT_SPIN_BOX,
    EGUI_ELEMENT_STATIC_TEXT,
    EGUI_ELEMENT_TAB,
    EGUI_ELEMENT_TAB_CONTROL,
    EGUI_ELEMENT_TABLE,
    EGUI_ELEMENT_TOOL_BAR,
    EGUI_ELEMENT_WINDOW,
    EGUI_ELEMENT_COUNT,
    // An element of no listed kind, such as the environment's root.
    EGUI_ELEMENT_PLAIN,
};

// Indexed by EGUI_ELEMENT_TYPE; the null entry ends the list.
inline const c8* const GUIElementTypeNames[EGUI_ELEMENT_COUNT + 1] = {
    "button",     "checkBox",    "comboBox",       "contextMenu",
    "menu",       "editBox",     "fileOpenDialog", "colorSelectDialog",
    "inOutFader", "image",       "listBox",        "meshViewer",
    "messageBox", "modalScreen", "scrollBar",      "spinBox",
    "staticText", "tab",         "tabControl",     "table",
    "toolBar",    "window",      nullptr,
};

} // namespace gui
} // namespace vuz
