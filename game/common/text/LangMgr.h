#pragma once

// The language string tables: one file per language holds the menu and dialog
// strings in UTF-8; the current language's strings are kept as wide text and
// handed out by index. Used through its static members only. Main thread only.

#include <cstddef>

class LangMgr
{
public:
    enum MULTILANG {
        LANG_EN = 0,
        LANG_FR = 1,
        LANG_IT = 2,
        LANG_DE = 3,
        LANG_ES = 4,
        LANG_JP = 5,
        LANG_COUNT = 6,
    };

    // Only the menu strings are ever loaded; the other two slots stay empty.
    enum TextContent {
        TEXT_MENU = 0,
        TEXT_CONTENT_1 = 1,
        TEXT_CONTENT_2 = 2,
        TEXT_CONTENT_COUNT = 3,
    };

    // Every language file holds this many menu strings.
    static constexpr int MENU_STRING_COUNT = 538;

    // One content of one language: every string with its terminator, back to
    // back in `strings`, and where each one starts.
    struct StringTable {
        wchar_t* strings;
        int* offsets;
        int count;
    };

    LangMgr();
    ~LangMgr() {}

    static MULTILANG GetLangId() { return s_idLang; }
    // Sprites hold one animation per language after each base animation.
    static int AdjustAnimByLanguage(int anim) { return anim + s_idLang; }
    // Unloads whatever the current language had loaded; the caller loads the
    // new language's strings afterwards. Unknown ids are ignored. Ids come
    // from files too, so they are taken as int: an enum cannot hold them all.
    static void SetLangId(int id);

    static bool IsEnglish() { return s_idLang == LANG_EN; }
    static bool IsFranch() { return s_idLang == LANG_FR; }
    static bool IsItalian() { return s_idLang == LANG_IT; }
    static bool IsGerman() { return s_idLang == LANG_DE; }
    static bool IsSpanish() { return s_idLang == LANG_ES; }
    static bool IsJapanese() { return s_idLang == LANG_JP; }

    // The language's file; English for any unknown id.
    static const char* GetLangResPath(int id);

    // Loads the file into the content's table of the current language. A file
    // that is missing, unreadable or malformed is refused: false, with the
    // fault recorded (LoadFault) and the resource error set, naming the file.
    static bool LoadStringRes(const char* fileName, TextContent content, int expectCount);
    // Whether LoadStringRes would take the file, found without the resource
    // error and without touching the tables.
    static bool IsStringResLoadable(const char* fileName, int expectCount);
    static void UnloadStringRes(TextContent content);

    // An empty string for index -1; null for any other index out of range or
    // a content not loaded for the current language.
    static const wchar_t* GetString(TextContent content, int index);

    // Groups the digits of a decimal text in place with the language's
    // thousands separator; capacity counts characters without the terminator.
    static wchar_t* GetLocalizedNumberString(wchar_t* text, int capacity);

    // Decodes UTF-8 of the Basic Multilingual Plane. The limit counts 2-byte
    // units, so at most limit / 2 characters are written, then a terminator.
    // Returns the characters written including the terminator.
    static int UTF8ToUnicode(const char* source, int sourceLength, wchar_t* destination, int limit);

private:
    static MULTILANG s_idLang;
    static bool s_pIsStringLoaded[TEXT_CONTENT_COUNT][LANG_COUNT];
    static StringTable s_pResource[TEXT_CONTENT_COUNT][LANG_COUNT];
};
