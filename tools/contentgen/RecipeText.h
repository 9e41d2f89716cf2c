#pragma once

// What the readable recipes (sprites, fonts) share: a line split into words
// and "quoted text", and the checked reading of its numbers, names and
// colours, every failure naming the file and the line.

#include "SpriteArt.h"

#include <string>
#include <vector>

namespace contentgen {

struct RecipeToken
{
    std::string Text;
    bool Quoted = false;
};

// Words and "quoted text"; '#' starts a comment, except '#' and a hex digit,
// which is a colour.
bool tokeniseRecipeLine(const std::string& line, std::vector<RecipeToken>& tokens, std::string& reason);

// Names are letters, digits, '_' and '-', and not only digits (those are indices).
bool isRecipeName(const std::string& text);

class RecipeLineReader
{
public:
    // Numbers beyond +-maxNumber are refused.
    explicit RecipeLineReader(const std::string& fileName, float maxNumber = 100000)
        : FileName(fileName), MaxNumber(maxNumber)
    {
    }
    virtual ~RecipeLineReader() = default;

    // Every line with words goes to parseLine, then finish runs; false with
    // "<file>:<line>: <reason>" in error at the first fault.
    bool readAll(const std::string& text, std::string& error);

protected:
    virtual bool parseLine() = 0;
    virtual bool finish() = 0;

    // The fault at the current line, or of the whole file while Line is 0.
    bool fail(const std::string& reason);
    bool failAt(int line, const std::string& reason);
    // A fault of the whole file, with no line.
    bool failFile(const std::string& reason);

    // Each reads word `index` of the line; `what` names it in the failure.
    bool wholeNumber(std::size_t index, long low, long high, long& value, const char* what);
    bool number(std::size_t index, float& value, const char* what);
    bool positive(std::size_t index, float& value, const char* what);
    bool name(std::size_t index, std::string& value, const char* what);
    // #rrggbb or #rrggbbaa.
    bool colour(std::size_t index, Colour& value);
    bool noMoreThan(std::size_t count);

    const std::string& FileName;
    int Line = 0;
    std::vector<RecipeToken> Args;

private:
    std::string Error;
    float MaxNumber;
};

} // namespace contentgen
