// The language page: a held finger switches the language and its table at
// once, the page's title follows, the language is saved on leaving, and a
// table that cannot be loaded keeps the language in use.

#include "OptionPagesFixture.h"

#include "states/menu/MSNewLanguageMenu.h"

#include <filesystem>

namespace {

using test::OptionPagesTest;

// The middle of each language's button, by language id.
const struct
{
    int x, y;
} ON_LANGUAGE[LangMgr::LANG_COUNT] = {{180, 100}, {307, 100}, {210, 165}, {335, 165}, {240, 235}, {365, 235}};

std::wstring MenuTextOrNone(int id)
{
    const wchar_t* text = LangMgr::GetString(LangMgr::TEXT_MENU, id);
    return text ? text : L"(none)";
}

class LanguagePage : public OptionPagesTest
{
protected:
    void TearDown() override
    {
        LangMgr::SetLangId(LangMgr::LANG_EN);
        OptionPagesTest::TearDown();
    }
};

TEST_F(LanguagePage, AHeldFingerSwitchesTheLanguageAtOnce)
{
    inMainMenu();
    MSNewLanguageMenu* page = open<MSNewLanguageMenu>();
    EXPECT_EQ(page->m_nItems, 0);
    EXPECT_EQ(MenuTextOrNone(12), L"LANGUAGE");
    fingerAt(ON_LANGUAGE[LangMgr::LANG_FR].x, ON_LANGUAGE[LangMgr::LANG_FR].y);
    mouse().PressButton(0);
    frame();
    EXPECT_EQ(LangMgr::GetLangId(), LangMgr::LANG_FR) << "before the finger lifts";
    EXPECT_EQ(MenuTextOrNone(12), L"LANGUE");
    EXPECT_EQ(std::wstring(page->m_pTitle), L"LANGUE");
    EXPECT_EQ(Played, (std::vector<std::string>{"SFX/BROWSE", "SFX/WORMHOP2"}));
    // Held on the language in use: nothing more.
    frames(3);
    EXPECT_EQ(Played.size(), 2u);
    // Sliding over the others switches to each in turn.
    for (int id : {LangMgr::LANG_IT, LangMgr::LANG_DE, LangMgr::LANG_ES, LangMgr::LANG_JP, LangMgr::LANG_EN}) {
        fingerAt(ON_LANGUAGE[id].x, ON_LANGUAGE[id].y);
        frame();
        EXPECT_EQ(LangMgr::GetLangId(), id);
        EXPECT_EQ(std::wstring(page->m_pTitle), MenuTextOrNone(12)) << id;
    }
    EXPECT_EQ(played("SFX/BROWSE"), 6);
    mouse().ReleaseButton(0);
    frame();
}

TEST_F(LanguagePage, TheZonesEndWhereTheButtonsDo)
{
    const struct
    {
        int x, y, language;
    } cases[] = {{126, 76, 0},  {234, 124, 0}, {125, 100, -1}, {235, 100, -1}, {180, 75, -1}, {180, 125, -1},
                 {256, 76, 1},  {359, 124, 1}, {156, 141, 2},  {264, 189, 2},  {281, 141, 3}, {389, 189, 3},
                 {186, 211, 4}, {294, 259, 4}, {311, 211, 5},  {419, 259, 5},  {300, 200, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(MSNewLanguageMenu::LanguageAt(c.x, c.y), c.language) << c.x << ", " << c.y;
}

TEST_F(LanguagePage, LeavingSavesTheLanguageAndKeepsTheOtherFields)
{
    inPauseMenu();
    open<MSNewLanguageMenu>();
    fingerAt(ON_LANGUAGE[LangMgr::LANG_DE].x, ON_LANGUAGE[LangMgr::LANG_DE].y);
    mouse().PressButton(0);
    frame();
    mouse().ReleaseButton(0);
    frame();
    ASSERT_EQ(LangMgr::GetLangId(), LangMgr::LANG_DE);
    leave();
    ASSERT_EQ(topName(), "MSIGMMenu");
    std::vector<int> expected = fieldsOf(KNOWN_OPTIONS);
    expected[3] = LangMgr::LANG_DE;
    EXPECT_EQ(savedFields(), expected);
}

// The back button needs its press near it: a finger that went down on a
// flag and slid into the corner does not leave.
TEST_F(LanguagePage, OnlyAPressNearTheBackButtonArmsIt)
{
    inMainMenu();
    open<MSNewLanguageMenu>();
    const struct
    {
        int x, y;
        const char* page;
    } presses[] = {{ON_LANGUAGE[0].x, ON_LANGUAGE[0].y, "MSNewLanguageMenu"}, {110, 260, "MSMainMenu"}};
    for (const auto& press : presses) {
        fingerAt(press.x, press.y);
        mouse().PressButton(0);
        frame();
        fingerAt(30, 290);
        frame();
        mouse().ReleaseButton(0);
        frames(3);
        EXPECT_EQ(topName(), press.page) << press.x << ", " << press.y;
    }
}

// A language whose table cannot be loaded is not switched to: the language
// in use and its strings stay.
TEST_F(LanguagePage, ALanguageWhoseTableCannotBeLoadedKeepsTheOneInUse)
{
    inMainMenu();
    MSNewLanguageMenu* page = open<MSNewLanguageMenu>();
    // The test's folder sees the generated data through a link: in its place
    // a folder of links, whose French table is cut short.
    namespace fs = std::filesystem;
    const fs::path data = Saves->path("data");
    const fs::path generated = fs::read_symlink(data);
    fs::remove(data);
    fs::create_directory(data);
    for (const fs::directory_entry& entry : fs::directory_iterator(generated))
        if (entry.path().filename() != "texts")
            fs::create_directory_symlink(entry.path(), data / entry.path().filename());
    fs::create_directory(data / "texts");
    for (const fs::directory_entry& entry : fs::directory_iterator(generated / "texts"))
        if (entry.path().filename() != "menustr_fr.bin")
            fs::create_symlink(entry.path(), data / "texts" / entry.path().filename());
    Saves->write("data/texts/menustr_fr.bin", std::string("\x1a\x02\x00\x00\x03\x00", 6));

    page->ChangeLanguage(LangMgr::LANG_FR);
    EXPECT_EQ(LangMgr::GetLangId(), LangMgr::LANG_EN);
    EXPECT_EQ(MenuTextOrNone(12), L"LANGUAGE");
    EXPECT_EQ(std::wstring(page->m_pTitle), L"LANGUAGE");
    EXPECT_TRUE(Played.empty());
    // The others still switch.
    page->ChangeLanguage(LangMgr::LANG_IT);
    EXPECT_EQ(LangMgr::GetLangId(), LangMgr::LANG_IT);
    EXPECT_EQ(MenuTextOrNone(12), L"LINGUA");
}

} // namespace
