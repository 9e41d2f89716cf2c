// The five fonts as the game loads them from the generated data, the
// Japanese substitution, and fonts whose files are missing.

#include "common/text/FontManager.h"

#include "common/draw2d/ASprite.h"
#include "common/draw2d/ASpriteManager.h"
#include "common/runtime/GameGlobals.h"
#include "common/text/Font.h"
#include "common/text/LangMgr.h"

#include "TempDir.h"
#include "game/GeneratedData.h"
#include "game/GeneratedDataRecording.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class GeneratedFonts : public testing::Test
{
protected:
    void SetUp() override { Folder.Enter(); }

    // The language and both singletons outlive a test, so they are put back here. English comes
    // first because the language decides which font GetFont hands out; deleting the font manager
    // makes the next test start with a new one.
    void TearDown() override
    {
        LangMgr::SetLangId(LangMgr::LANG_EN);
        SAFE_DELETE(FontManager::Instance());
        Folder.Leave();
        SAFE_DELETE(Root::Instance());
    }

    FontManager& fonts() { return *FontManager::GetSingleton(); }

    // The frame whose description is the character; -1 for none.
    static int frameOf(const char* file, wchar_t ch)
    {
        const std::shared_ptr<ASprite> sprite = ASpriteManager::GetSingleton()->GetASprite(file);
        if (!sprite)
            return -1;
        // A plain search of the sprite, independent of the font's own table, to check FontMap
        // against. It returns the first matching frame, while a font takes the last one when a
        // character has several, so the two agree only for a character that has a single frame.
        // The low 16 bits of the description hold the character.
        for (int f = 0; f < sprite->GetNumberOfFrames(); ++f)
            if ((sprite->GetFrameDesc(f)[0] & 0xFFFF) == static_cast<wchar_t>(ch))
                return f;
        return -1;
    }

    test::GameDataFolder Folder;
};

} // namespace

TEST_F(GeneratedFonts, AllFiveLoadAndEachTypeHasItsOwnFont)
{
    ASSERT_TRUE(fonts().LoadAllFonts());
    for (int type = 0; type < FontManager::FONT_TYPE_COUNT; ++type) {
        Font* font = fonts().GetFont(static_cast<FontManager::FontType>(type));
        ASSERT_NE(font, nullptr) << type;
        EXPECT_TRUE(font->IsLoaded()) << type;
        EXPECT_EQ(font->GetFontColor(), 0xFFFFFFFFu) << type;
        // Comparing with the lower types only still covers each pair once.
        for (int other = 0; other < type; ++other)
            EXPECT_NE(font, fonts().GetFont(static_cast<FontManager::FontType>(other))) << type << " " << other;
    }
    // 5 and -1 lie just outside the valid types 0 to 4: GetFont answers null for them and AddFont
    // refuses, so neither may index the font table unchecked.
    EXPECT_EQ(fonts().GetFont(static_cast<FontManager::FontType>(5)), nullptr);
    EXPECT_EQ(fonts().GetFont(static_cast<FontManager::FontType>(-1)), nullptr);
    EXPECT_FALSE(fonts().AddFont(static_cast<FontManager::FontType>(5)));
}

TEST_F(GeneratedFonts, InJapaneseTheMenuAndTitleFontsAreTheJapaneseFont)
{
    LangMgr::SetLangId(LangMgr::LANG_JP);
    // GetFontEn ignores the language and returns the type's own font, which makes it the reference
    // for what GetFont substitutes.
    Font* japanese = fonts().GetFontEn(FontManager::FONT_JAPANESE);
    ASSERT_NE(japanese, nullptr);
    EXPECT_EQ(fonts().GetFont(FontManager::FONT_MENU), japanese);
    EXPECT_EQ(fonts().GetFont(FontManager::FONT_TITLE), japanese);
    EXPECT_TRUE(japanese->IsLoaded()) << "loaded with the menu font";
    EXPECT_NE(fonts().GetFontEn(FontManager::FONT_MENU), japanese);
    EXPECT_NE(fonts().GetFont(FontManager::FONT_FREE_TEXT), japanese);

    // The substitution is decided at each request, so a font pointer kept across a language change
    // may be the wrong one for the new language.
    LangMgr::SetLangId(LangMgr::LANG_EN);
    EXPECT_NE(fonts().GetFont(FontManager::FONT_MENU), japanese);
}

TEST_F(GeneratedFonts, ButtonPicturesSitInTheMenuFontsButNotInTheDigits)
{
    // Zeroed first, so that the sizes above 0 checked below must have come from GetSpecialSymbol.
    symbol_st symbol = {};
    Font* menu = fonts().GetFont(FontManager::FONT_MENU);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->GetSpecialSymbol(L'A', &symbol));
    EXPECT_EQ(symbol.frame, 3);
    EXPECT_GT(symbol.width, 0);
    EXPECT_GT(symbol.height, 0);
    int w = 0, h = 0;
    EXPECT_FALSE(fonts().GetFont(FontManager::FONT_SPACE_NUMBERS)->GetSpecialSymbolWidthHeight(L"KA", w, h));
    // The escape is measured as the picture alone; its three characters add no width of their own.
    EXPECT_EQ(menu->GetOneLineLength(L"%KA", -1), symbol.width);
}

// A look-up by bucket would take the quote frames for every character whose
// code modulo 256 is a quote's: U+5927, U+FF22 and U+FF27 would draw as quotes.
TEST_F(GeneratedFonts, TheJapaneseFontFindsEachCharacterItselfAndItsQuoteFrames)
{
    Font* japanese = fonts().GetFontEn(FontManager::FONT_JAPANESE);
    // Requesting the menu font also loads the Japanese font, even in English, and the look-ups
    // below need it loaded.
    ASSERT_NE(fonts().GetFont(FontManager::FONT_MENU), nullptr);
    ASSERT_TRUE(japanese->IsLoaded());
    const char* file = "data/2d/jpfont.bsprite";
    // 'A' and U+3042 end in 0x41 and 0x42, which are no quote's code, so they check the ordinary
    // look-up beside the three that share a quote's bucket.
    for (wchar_t ch : {L'\u5927', L'\uFF22', L'\uFF27', L'A', L'\u3042'}) {
        SCOPED_TRACE(static_cast<int>(ch));
        // Without this check, a character absent from the sprite would give -1 here and the
        // question mark's frame from FontMap, and look like a fault of the look-up.
        ASSERT_GE(frameOf(file, ch), 0) << "the generated font holds it";
        EXPECT_EQ(japanese->FontMap(ch), frameOf(file, ch));
    }
    // The quotes have frames of their own in each font: the double quote is frame 488 here but 178
    // in the title font.
    EXPECT_EQ(japanese->FontMap(L'"'), 488);
    EXPECT_EQ(japanese->FontMap(L'\''), 489);
    Font* title = fonts().GetFontEn(FontManager::FONT_TITLE);
    EXPECT_EQ(title->FontMap(L'"'), 178);
    // 0x122 modulo 256 is 0x22, the double quote, yet it must give the question mark's frame and
    // not 178.
    EXPECT_EQ(title->FontMap(static_cast<wchar_t>(0x122)), frameOf("data/2d/font_t.bsprite", L'?'))
        << "a character of the quote's bucket that the font lacks";
}

TEST_F(GeneratedFonts, ACharacterNoFontHoldsTakesTheQuestionMark)
{
    Font* menu = fonts().GetFont(FontManager::FONT_MENU);
    ASSERT_NE(menu, nullptr);
    // In this font the question mark is itself frame 0, as the next line confirms, so the fallback
    // to '?' and the last resort of frame 0 give the same result here.
    EXPECT_EQ(menu->FontMap(L'\u2603'), 0);
    EXPECT_EQ(frameOf("data/2d/font_m.bsprite", L'?'), 0);
    EXPECT_EQ(menu->GetCharWidth(L'\u2603'), menu->GetCharWidth(L'?'));
    // A string of characters the font lacks is measured as question marks.
    EXPECT_EQ(menu->GetOneLineLength(L"\u2603\u2603", -1), menu->GetOneLineLength(L"??", -1));
    EXPECT_GE(menu->GetCharHeight(L'H'), Font::MIN_CHAR_HEIGHT);
}

// The texts cannot be drawn without their fonts: a missing file is named as a
// damaged one is, and no font without its sprite is ever handed out, on the
// first request or a later one.
TEST(MissingFonts, AFontWhoseFileIsMissingIsNamedAndNeverHandedOut)
{
    test::TempDir empty;
    test::GameDataFolder folder;
    folder.Enter();
    // The data paths are relative, so with an empty directory as the current one none of the font
    // files can be found.
    test::CurrentDirectory here(empty.root());
    // The resource error is global; clearing it ensures that the message checked below comes from
    // this load.
    ClearResourceError();
    FontManager* fonts = FontManager::GetSingleton();
    EXPECT_FALSE(fonts->LoadAllFonts());
    EXPECT_TRUE(IsResourceError());
    // The menu font comes first, and with it the Japanese font.
    EXPECT_EQ(GetResourceErrorMessage(), "data/2d/jpfont.bsprite: missing");
    // The second round catches a failed font that was kept after the first request and would then
    // be returned without its sprite.
    for (int round = 0; round < 2; ++round)
        for (int type = 0; type < FontManager::FONT_TYPE_COUNT; ++type) {
            const FontManager::FontType font = static_cast<FontManager::FontType>(type);
            EXPECT_EQ(fonts->GetFont(font), nullptr) << type << " " << round;
            EXPECT_EQ(fonts->GetFontEn(font), nullptr) << type << " " << round;
        }
    ClearResourceError();
    SAFE_DELETE(FontManager::Instance());
    folder.Leave();
    SAFE_DELETE(Root::Instance());
}

namespace {

class GeneratedFontsPainting : public test::GeneratedDataRecordingTest
{
protected:
    std::vector<test::PaintedQuad> drawText(Font& font, const wchar_t* text)
    {
        // Painting happens between StartUIRender and EndUIRender so that the quads belong to one
        // UI pass; the -1 sets no limit on the characters, and no colour indices are passed.
        return quadsOf([&] {
            Gfx().StartUIRender();
            font.DrawText(text, 300, 200, Font::ALIGN_LEFT, -1, nullptr, 0);
            Gfx().EndUIRender();
        });
    }

    static Graphics& Gfx() { return *Root::GetSingleton()->m_graphics; }
};

} // namespace

TEST_F(GeneratedFontsPainting, ACharacterNoFontHoldsDrawsTheQuestionMark)
{
    for (int type = 0; type < FontManager::FONT_TYPE_COUNT; ++type) {
        SCOPED_TRACE(type);
        Font* font = FontManager::GetSingleton()->GetFontEn(static_cast<FontManager::FontType>(type));
        ASSERT_NE(font, nullptr);
        const std::vector<test::PaintedQuad> question = drawText(*font, L"??");
        const std::vector<test::PaintedQuad> missing = drawText(*font, L"\u2603\U0001F600");
        // Two empty recordings would match each other and pass without comparing anything.
        ASSERT_FALSE(question.empty());
        ASSERT_EQ(missing.size(), question.size());
        for (std::size_t q = 0; q < question.size(); ++q) {
            EXPECT_EQ(missing[q].texture, question[q].texture) << q;
            // Equal corners and texture coordinates together show that the same picture lands in
            // the same place, so the fallback also advances the pen as '?' does.
            for (int k = 0; k < 4; ++k) {
                EXPECT_FLOAT_EQ(missing[q].v[k].Pos.X, question[q].v[k].Pos.X) << q << " " << k;
                EXPECT_FLOAT_EQ(missing[q].v[k].Pos.Y, question[q].v[k].Pos.Y) << q << " " << k;
                EXPECT_FLOAT_EQ(missing[q].v[k].TCoords.X, question[q].v[k].TCoords.X) << q << " " << k;
                EXPECT_FLOAT_EQ(missing[q].v[k].TCoords.Y, question[q].v[k].TCoords.Y) << q << " " << k;
            }
        }
    }
}
