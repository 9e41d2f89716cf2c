// The texts the game wraps into a width of its own, each in each of the six
// languages with the generated string tables and fonts: every boss's hint
// (its title and its text, for the hint's width) and every trophy's page
// (its name and its text, for the page's widths and scales). The font keeps
// a word whole only when it fits the line: each word, break marks splitting
// the Japanese ones, fits its text's width, so every line breaks between
// words.

#include "states/TrophyPageLayout.h"
#include "states/tqBossHintDialog.h"

#include "game/states/MenuScreenDrawingTest.h"
#include "game/states/WordsTooWide.h"

#include "common/runtime/GameGlobals.h"
#include "common/text/Font.h"
#include "common/text/FontManager.h"
#include "common/text/LangMgr.h"
#include "states/Game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wrapped_texts {

// Class ids a boss could have.
const int CLASS_IDS = 256;

class WrappedTexts : public test::MenuScreenDrawingTest
{
protected:
    void check(FontManager::FontType type, float scale, const wchar_t* text, int width, const std::string& what)
    {
        Font* font = FontManager::GetSingleton()->GetFont(type);
        ASSERT_TRUE(Font::Usable(font));
        font->SetScale(scale);
        const std::string cut = test::wordsTooWide(*font, text, width);
        font->SetScale(1.0f);
        if (!cut.empty())
            found += "\n  " + what + " in language " + std::to_string(LangMgr::GetLangId()) + ", " +
                     std::to_string(width) + " px wide:" + cut;
        ++checked;
    }

    std::string found;
    int checked = 0;
};

TEST_F(WrappedTexts, EveryHintAndTrophyBreaksOnlyBetweenWordsInEveryLanguage)
{
    for (int language = 0; language < LangMgr::LANG_COUNT; ++language) {
        ASSERT_NO_FATAL_FAILURE(useLanguage(language));
        for (int id = 0; id < CLASS_IDS; ++id) {
            tqBossHintDialog hint;
            if (!hint.SetBossID(id))
                continue;
            const std::string boss = "the hint of boss " + std::to_string(id);
            check(FontManager::FONT_MENU, 1.0f, hint.m_title.c_str(), hint.WrapWidth(), boss + "'s title");
            check(FontManager::FONT_TITLE, 1.0f, hint.m_text.c_str(), hint.WrapWidth(), boss + "'s text");
        }
        for (int id = 0; id < ACHIEVEMENT::COUNT; ++id) {
            const std::string trophy = "trophy " + std::to_string(id);
            check(FontManager::FONT_TITLE, TrophyPage::NAME_SCALE,
                  LangMgr::GetString(LangMgr::TEXT_MENU, TrophyPage::NameString(id)),
                  SCREEN_WIDTH - TrophyPage::NAME_MARGIN, trophy + "'s name");
            check(FontManager::FONT_TITLE, 1.0f, LangMgr::GetString(LangMgr::TEXT_MENU, TrophyPage::TextString(id)),
                  SCREEN_WIDTH - TrophyPage::TEXT_MARGIN, trophy + "'s text");
        }
    }
    useLanguage(LangMgr::LANG_EN);
    EXPECT_GT(checked, 6 * (2 * 10 + 2 * ACHIEVEMENT::COUNT)) << "the hints of ten bosses and more";
    EXPECT_TRUE(found.empty()) << found;
}

} // namespace wrapped_texts
