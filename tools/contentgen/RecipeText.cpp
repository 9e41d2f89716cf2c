/*
 * Splits a recipe into lines and words, and turns words into checked numbers, names and colours.
 * readAll drives it: it fills Args for each line, hands lines with words to the derived reader's
 * parseLine and calls finish if none failed. A failing helper stores its message and returns
 * false, which parsers pass straight up until readAll copies the message out. Line is not reset,
 * so a second text read by the same object would go on with the old line count.
 */
#include "RecipeText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace contentgen {

namespace {

// Drawing coordinates and sizes, in units: far beyond any sheet, yet never
// near the float range.

} // namespace

// An unquoted word ends only at white space, so a quote or '#' inside it is kept. The comment rule
// looks at the start of a word: '# red' is skipped and '#ff0000' is a word, but '#add a box' is
// also read as words, because 'a' is a hex digit.
bool tokeniseRecipeLine(const std::string& line, std::vector<RecipeToken>& tokens, std::string& reason)
{
    tokens.clear();
    std::size_t at = 0;
    while (at < line.size()) {
        const char c = line[at];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++at;
        } else if (c == '#' && !(at + 1 < line.size() && std::isxdigit(static_cast<unsigned char>(line[at + 1])))) {
            break;
        } else if (c == '"') {
            const std::size_t end = line.find('"', at + 1);
            if (end == std::string::npos) {
                reason = "text without its closing quote";
                return false;
            }
            // Empty quotes still give a token, marked as quoted.
            tokens.push_back({line.substr(at + 1, end - at - 1), true});
            at = end + 1;
        } else {
            std::size_t end = at;
            while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end])))
                ++end;
            tokens.push_back({line.substr(at, end - at), false});
            at = end;
        }
    }
    return true;
}

bool isRecipeName(const std::string& text)
{
    if (text.empty())
        return false;
    // The characters are taken as unsigned because isalnum is undefined for negative values, which
    // bytes above 127 can be in a plain char.
    for (unsigned char c : text)
        if (!std::isalnum(c) && c != '_' && c != '-')
            return false;
    return !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

bool RecipeLineReader::readAll(const std::string& text, std::string& error)
{
    std::istringstream in(text);
    std::string line;
    bool ok = true;
    // Testing ok first stops the loop before another line is read, so Line stays at the faulty
    // one. Blank and comment lines count as well, which keeps the numbers equal to those of an
    // editor.
    while (ok && std::getline(in, line)) {
        ++Line;
        std::string reason;
        if (!tokeniseRecipeLine(line, Args, reason))
            ok = fail(reason);
        else if (!Args.empty())
            ok = parseLine();
    }
    ok = ok && finish();
    if (!ok)
        error = Error;
    return ok;
}

bool RecipeLineReader::fail(const std::string& reason)
{
    Error = FileName + (Line > 0 ? ":" + std::to_string(Line) : std::string()) + ": " + reason;
    return false;
}

// Moves Line for good, so a later fail reports this line too.
bool RecipeLineReader::failAt(int line, const std::string& reason)
{
    Line = line;
    return fail(reason);
}

bool RecipeLineReader::failFile(const std::string& reason)
{
    Error = FileName + ": " + reason;
    return false;
}

// The whole word must be a number: '12px', '1.5' and a quoted 12 are refused. value is assigned
// before the checks, so it may have changed even when the result is false.
bool RecipeLineReader::wholeNumber(std::size_t index, long low, long high, long& value, const char* what)
{
    if (index >= Args.size())
        return fail(std::string("'") + Args[0].Text + "' needs " + what);
    const std::string& text = Args[index].Text;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || Args[index].Quoted)
        return fail(std::string(what) + " should be a whole number, not '" + text + "'");
    if (value < low || value > high)
        return fail(std::string(what) + " " + text + " is outside " + std::to_string(low) + " to "
                    + std::to_string(high));
    return true;
}

bool RecipeLineReader::number(std::size_t index, float& value, const char* what)
{
    if (index >= Args.size())
        return fail(std::string("'") + Args[0].Text + "' needs " + what);
    const std::string& text = Args[index].Text;
    char* end = nullptr;
    value = std::strtof(text.c_str(), &end);
    // strtof accepts 'inf' and 'nan' and gives infinity on overflow. NaN has to be caught here,
    // since it would pass the comparison with MaxNumber below.
    if (text.empty() || *end != '\0' || Args[index].Quoted || !std::isfinite(value))
        return fail(std::string(what) + " should be a number, not '" + text + "'");
    if (std::fabs(value) > MaxNumber)
        return fail(std::string(what) + " " + text + " lies beyond +-" + std::to_string(static_cast<long>(MaxNumber)));
    return true;
}

bool RecipeLineReader::positive(std::size_t index, float& value, const char* what)
{
    if (!number(index, value, what))
        return false;
    return value > 0 || fail(std::string(what) + " must be above 0");
}

bool RecipeLineReader::name(std::size_t index, std::string& value, const char* what)
{
    if (index >= Args.size())
        return fail(std::string("'") + Args[0].Text + "' needs " + what);
    value = Args[index].Text;
    return isRecipeName(value)
        || fail(std::string(what) + " '" + value + "' should be letters, digits, '_' or '-' (not only digits)");
}

// count includes the line's first word. Args[count] is read only when there are more words than
// that, so it exists.
bool RecipeLineReader::noMoreThan(std::size_t count)
{
    return Args.size() <= count || fail("unexpected '" + Args[count].Text + "' after '" + Args[0].Text + "'");
}

bool RecipeLineReader::colour(std::size_t index, Colour& value)
{
    if (index >= Args.size())
        return fail(std::string("'") + Args[0].Text + "' needs a colour");
    const std::string& text = Args[index].Text;
    // Both lengths include the '#'. The digits are checked here because channel below converts
    // without looking for errors.
    const bool shaped = (text.size() == 7 || text.size() == 9) && text[0] == '#'
        && std::all_of(text.begin() + 1, text.end(), [](unsigned char c) { return std::isxdigit(c); });
    if (!shaped)
        return fail("'" + text + "' is not a colour (#rrggbb or #rrggbbaa)");
    // Two hex digits from position at, scaled to 0..1: '#ff8000' gives 1, 128 / 255 = 0.502 and 0,
    // and alpha is 1 when left out.
    auto channel = [&](std::size_t at) { return std::strtol(text.substr(at, 2).c_str(), nullptr, 16) / 255.0f; };
    value = {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
    return true;
}

} // namespace contentgen
