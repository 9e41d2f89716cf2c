#pragma once

// The client's on-screen keyboard: three rows of character keys at the
// bottom of the screen with backspace, space, shift, a switch between
// letters and symbols, and done. It keeps the text typed and reports per
// event whether a character was added or removed; its owner limits the length.

#include "client/input/_TouchRect.h"
#include "client/input/_event.h"

#include <string>
#include <vector>

class LumoraStateHandler;

namespace lumora {
class KorvoObserver;
} // namespace lumora

class LumoraInputBox
{
public:
    enum Pressed
    {
        PRESSED_NONE = 0,
        PRESSED_KEY = 1,
        PRESSED_BACKSPACE = 2,
        PRESSED_SPACE = 3,
        PRESSED_SHIFT = 4,
        PRESSED_PAGE = 5,
        PRESSED_DONE = 6
    };
    enum Result
    {
        RESULT_NOT_TAKEN = 0,
        RESULT_TAKEN = 1,
        RESULT_APPENDED = 2,
        RESULT_REMOVED = 3
    };
    // What the "^" key of the symbol page types.
    static const char MAIL_DOMAIN[];

    // The letters follow the running client's language; x is not used.
    LumoraInputBox(int x, int y0, lumora::KorvoObserver* observer);
    virtual ~LumoraInputBox() = default;

    int updateInputBox(lumora::_event event);
    void showTextBox(LumoraStateHandler* handler);
    const char* getInputBoxString() const { return m_text.c_str(); }
    // Null or empty leaves no text.
    void setInputBoxString(const char* text) { m_text = text ? text : ""; }
    void deleteTextInTextBox() { m_text.clear(); }

    // The page shown, row by row, and its keys' rectangles.
    const char* GetPageKeys() const { return m_pageKeys; }
    const std::vector<lumora::_TouchRect>& GetPageRects() const { return *m_pageRects; }
    int GetPressedKind() const { return m_pressedKind; }
    int GetPressedKey() const { return m_pressedKey; }
    bool IsLetterPage() const { return m_lettersShown; }
    bool IsLowerCase() const { return m_lowerCase; }

    LumoraInputBox(const LumoraInputBox&) = delete;
    LumoraInputBox& operator=(const LumoraInputBox&) = delete;

private:
    // One rectangle per key of a key string, rows starting at "|" and a digit.
    static std::vector<lumora::_TouchRect> RectsOf(const char* keys, int y0);
    // The key at the point, or -1; its character in `key`.
    int KeyAt(lumora::_TouchPoint point, char& key) const;
    int HandleSpecialKey(int type, lumora::_TouchPoint point);
    int ReleaseSpecialKey(int kind);
    void ShowLetters();
    void PaintSpecialKeys(LumoraStateHandler* handler);

    const char* m_pageKeys;
    const char* m_lower;
    const char* m_upper;
    const char* m_symbols;
    const std::vector<lumora::_TouchRect>* m_pageRects;
    std::vector<lumora::_TouchRect> m_letterRects;
    std::vector<lumora::_TouchRect> m_symbolRects;
    lumora::_TouchRect m_backspace;
    lumora::_TouchRect m_space;
    lumora::_TouchRect m_shift;
    lumora::_TouchRect m_pageSwitch;
    lumora::_TouchRect m_done;
    int m_pressedKind;
    int m_pressedKey;
    std::string m_text;
    bool m_lettersShown;
    bool m_lowerCase;
    lumora::KorvoObserver* m_observer;
};
