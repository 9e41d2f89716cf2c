#pragma once

#include "core/vuzTypes.h"

namespace vuz {
namespace gui {

// The kind word of a GUI event (SEvent::GUIEvent).
enum EGUI_EVENT_KIND : s32 {
    // To the element losing the focus; element is the one about to get it.
    // Answering true keeps the focus.
    EGUI_EVENT_FOCUS_LOST = 0,
    // To the element getting the focus; element is the previous focus.
    // Answering true refuses the focus.
    EGUI_EVENT_FOCUSED,
    EGUI_EVENT_HOVERED,
    EGUI_EVENT_LEFT,
    EGUI_EVENT_ELEMENT_CLOSED,
    EGUI_EVENT_BUTTON_CLICKED,
    EGUI_EVENT_SCROLL_BAR_CHANGED,
    EGUI_EVENT_CHECK_BOX_CHANGED,
    EGUI_EVENT_LIST_BOX_CHANGED,
    EGUI_EVENT_LIST_BOX_SELECTED_AGAIN,
    // The colour dialog sends this kind and the next one too.
    EGUI_EVENT_FILE_SELECTED,
    EGUI_EVENT_FILE_CHOOSE_CANCELLED,
    EGUI_EVENT_MESSAGE_BOX_YES,
    EGUI_EVENT_MESSAGE_BOX_NO,
    EGUI_EVENT_MESSAGE_BOX_OK,
    EGUI_EVENT_MESSAGE_BOX_CANCEL,
    EGUI_EVENT_EDIT_BOX_ENTER,
    EGUI_EVENT_TAB_CHANGED,
    EGUI_EVENT_MENU_ITEM_SELECTED,
    EGUI_EVENT_COMBO_BOX_CHANGED,
    EGUI_EVENT_SPIN_BOX_CHANGED,
    EGUI_EVENT_TABLE_CHANGED,
    EGUI_EVENT_TABLE_HEADER_CHANGED,
    EGUI_EVENT_TABLE_SELECTED_AGAIN,
};

} // namespace gui
} // namespace vuz
