#pragma once

// The fixed-width fake font as a bitmap font: characters name sprites of a
// bank the font holds, and every kerning question is recorded.

#include "FakeFont.h"

#include "gui/IGUIFontBitmap.h"
#include "gui/IGUISpriteBank.h"

#include <map>
#include <utility>
#include <vector>

namespace test {

class FakeBitmapFont : public FakeFontOn<vuz::gui::IGUIFontBitmap>
{
public:
    explicit FakeBitmapFont(vuz::gui::IGUISpriteBank* bank) : Bank(bank)
    {
        if (Bank)
            Bank->grab();
    }
    ~FakeBitmapFont() override
    {
        if (Bank)
            Bank->drop();
    }
    FakeBitmapFont(const FakeBitmapFont&) = delete;
    FakeBitmapFont& operator=(const FakeBitmapFont&) = delete;

    vuz::gui::IGUISpriteBank* getSpriteBank() const override { return Bank; }
    // Sprite 0 for characters without one, as a font's wrong-character glyph.
    vuz::u32 getSpriteNoFromChar(const wchar_t* c) const override
    {
        const auto found = c ? SpriteOf.find(*c) : SpriteOf.end();
        return found == SpriteOf.end() ? 0 : found->second;
    }
    // The kerning width, plus the letter's own extra.
    vuz::s32 getKerningWidth(const wchar_t* thisLetter = nullptr,
                             const wchar_t* previousLetter = nullptr) const override
    {
        KerningAsked.emplace_back(thisLetter ? *thisLetter : L'\0', previousLetter ? *previousLetter : L'\0');
        const auto extra = thisLetter ? KerningOf.find(*thisLetter) : KerningOf.end();
        return KerningWidth + (extra == KerningOf.end() ? 0 : extra->second);
    }

    std::map<wchar_t, vuz::u32> SpriteOf;
    std::map<wchar_t, vuz::s32> KerningOf;
    // (letter, previous letter) per question; '\0' for a null one.
    mutable std::vector<std::pair<wchar_t, wchar_t>> KerningAsked;

private:
    vuz::gui::IGUISpriteBank* Bank;
};

} // namespace test
