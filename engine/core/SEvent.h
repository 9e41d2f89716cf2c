#pragma once

#include "core/vuzTypes.h"

namespace vuz {

namespace gui {
class IGUIElement;
} // namespace gui

enum EEVENT_TYPE {
    EET_GUI_EVENT = 0,
    EET_MOUSE_INPUT_EVENT = 1,
    EET_KEY_INPUT_EVENT = 2,
    EET_LOG_TEXT_EVENT = 3,
    EET_USER_EVENT = 4,
};

enum EMOUSE_INPUT_EVENT {
    EMIE_LMOUSE_PRESSED_DOWN = 0,
    EMIE_RMOUSE_PRESSED_DOWN = 1,
    EMIE_MMOUSE_PRESSED_DOWN = 2,
    EMIE_LMOUSE_LEFT_UP = 3,
    EMIE_RMOUSE_LEFT_UP = 4,
    EMIE_MMOUSE_LEFT_UP = 5,
    EMIE_MOUSE_MOVED = 6,
    EMIE_MOUSE_WHEEL = 7,
};

// One engine event. The record after the two leading words depends on
// eventType; the device reuses one record for a whole pump, so fields an
// event does not set keep what the previous event left there.
struct SEvent
{
    // Sent by GUI elements; kind is an EGUI_EVENT_KIND value.
    struct SGUIEvent
    {
        gui::IGUIElement* caller;
        gui::IGUIElement* element;
        s32 kind;
    };

    s32 eventType;

    // The finger for pointer events (the SDL device number).
    s32 pointerIndex;

    union {
        SGUIEvent GUIEvent;

        // Mouse input: pointer position in the game's screen space.
        struct
        {
            s32 mouseX;
            s32 mouseY;
            f32 wheel;
            s32 mouseEvent;
        };

        // Key input.
        struct
        {
            wchar_t character;
            s32 keyCode;
            bool pressedDown;
            bool shift;
            bool control;
        };

        // Log text.
        struct
        {
            const c8* logText;
            s32 logLevel;
        };

        // User event: 1 when the application became active, 0 when it lost the foreground.
        struct
        {
            s32 activation;
        };
    };
};

} // namespace vuz
