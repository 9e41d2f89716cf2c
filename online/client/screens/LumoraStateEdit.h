#pragma once

// The one-line text entry screen. A caller pushes it with a title, a buffer
// of its own and a character limit; the player types on the on-screen
// keyboard, OK copies the text into the caller's buffer, and both OK and
// back pop with switching, so the caller reads its buffer in SwitchState.

#include "client/screens/LumoraState.h"

class LumoraInputBox;

class LumoraStateEdit : public LumoraState
{
public:
    // The keyboard's top edge.
    static constexpr int KEYBOARD_Y = 162;
    // Frames after a keystroke during which a masked field shows its last
    // character.
    static constexpr int MASK_DELAY_FRAMES = 21;
    // Half the caret's blink period.
    static constexpr int CARET_HALF_PERIOD = 15;

    // The caller's buffer holds the limit plus its terminating zero, and its
    // text is no longer than the limit. The last argument is not used.
    LumoraStateEdit(LumoraStateHandler* handler, const char* title, char* destination, bool masked,
                    unsigned limit, bool unused = false);
    ~LumoraStateEdit() override;

    void OnMenuItemClicked(int itemId) override;
    void HandleEvent(lumora::_event event) override;
    void SwitchState() override {}
    void Paint() override;
    // The frame counter and the menu only: the services are not ticked.
    void UpdateAnimation() override;
    int State() override { return STATE_EDIT; }
    bool IsProcess() override { return false; }

    const char* GetText() const { return m_text; }
    LumoraInputBox* GetInputBox() const { return m_inputBox; }
    // The text as painted this frame: masked, with or without the caret.
    void ShownText(char* out, unsigned room, bool& caret) const;

private:
    LumoraInputBox* m_inputBox;
    char* m_text;
    char* m_title;
    char* m_destination;
    unsigned m_limit;
    bool m_masked;
};
