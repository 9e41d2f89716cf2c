/*
 * Supplies the parts the editor's proxies share: turning values into the string arrays the
 * properties use, marking and finding entries in lists of names, and reading and editing the
 * activation flag word. The flag helpers keep no state; they take the word and return the result,
 * so the caller stores it back.
 */
#include "app/ObjectProxy.h"

#include "common/text/TextForms.h"

namespace {

const wchar_t PLAYER_COUNT[] = L"Player Count";
// The count takes the low four bits, 0 to 15, and the difficulty bits start right above it, so an
// edit of one leaves the other alone.
const int PLAYER_COUNT_MASK = 0x0F;

struct DifficultyFlag
{
    const wchar_t* name;
    int bit;
};

const DifficultyFlag DIFFICULTY_FLAGS[] = {
    {L"Easy", 0x10},
    {L"Normal", 0x20},
    {L"Hard", 0x40},
    {L"Original", 0x80},
};

// The difficulty bit a name stands for; 0 for any other name.
int DifficultyBit(const vuz::core::stringw& name)
{
    // Returning 0 for an unknown name lets callers go without a check: testing, setting or
    // clearing no bits is harmless.
    for (const DifficultyFlag& flag : DIFFICULTY_FLAGS)
        if (name == flag.name)
            return flag.bit;
    return 0;
}

} // namespace

// The type is only a default; a proxy for something else sets its own.
ObjectProxy::ObjectProxy() : m_type(PROXY_TRIGGER), m_attributes(nullptr) {}

bool ObjectProxy::GetBoolProp(vuz::core::stringw name)
{
    return m_attributes.getAttributeAsBool(vuz::core::stringc(name).c_str());
}

bool ObjectProxy::GetBounds(vuz::core::rect<vuz::f32>&) { return false; }

vuz::core::array<vuz::core::stringw> ObjectProxy::OneString(const vuz::core::stringw& text)
{
    vuz::core::array<vuz::core::stringw> result;
    result.push_back(text);
    return result;
}

vuz::core::array<vuz::core::stringw> ObjectProxy::OneNumber(int value) { return OneString(vuz::core::stringw(value)); }

vuz::core::array<vuz::core::stringw> ObjectProxy::Choices(const wchar_t* const* names, int count, int current)
{
    vuz::core::array<vuz::core::stringw> result;
    for (int i = 0; i < count; ++i) {
        // With three names A, B, C and current 1 the result is "A", "*B", "C".
        vuz::core::stringw entry(i == current ? L"*" : L"");
        entry += names[i];
        result.push_back(entry);
    }
    return result;
}

// Compares whole names, so an entry still carrying its "*" is not found.
int ObjectProxy::ChoiceIndex(const wchar_t* const* names, int count, const vuz::core::stringw& name)
{
    for (int i = 0; i < count; ++i)
        if (name == names[i])
            return i;
    return -1;
}

bool ObjectProxy::IsFlagName(const vuz::core::stringw& name) { return name == PLAYER_COUNT || DifficultyBit(name) != 0; }

bool ObjectProxy::GetFlagProp(int flags, const vuz::core::stringw& name) { return (flags & DifficultyBit(name)) != 0; }

vuz::core::array<vuz::core::stringw> ObjectProxy::GetFlagText(int flags) { return OneNumber(flags & PLAYER_COUNT_MASK); }

int ObjectProxy::SetFlagProp(int flags, const vuz::core::stringw& name, const vuz::core::stringw& value)
{
    // From 0x13, "Hard" with "1" gives 0x53, and "Player Count" with "2" gives 0x12. A count is
    // cut to its low four bits, so 18 is stored as 2. An unknown name returns the word unchanged.
    const int number = stringToInt(value.c_str());
    if (name == PLAYER_COUNT)
        return (flags & ~PLAYER_COUNT_MASK) | (number & PLAYER_COUNT_MASK);
    const int bit = DifficultyBit(name);
    return number != 0 ? (flags | bit) : (flags & ~bit);
}
