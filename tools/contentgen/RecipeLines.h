#pragma once

// What the generator's readable formats share: a text read line by line, each
// line split into words and "quoted text", and faults reported as
// "<file>:<line>: <reason>". A reader derives from RecipeLines and reads the
// current line's words (Args) with the helpers below.

#include <string>
#include <vector>

namespace contentgen {

struct Token
{
    std::string Text;
    bool Quoted = false;
};

// Words and "quoted text"; '#' starts a comment, except '#' and a hex digit,
// which is a colour.
bool tokenise(const std::string& line, std::vector<Token>& tokens, std::string& reason);

// Letters, digits, '_' and '-', not only digits.
bool isName(const std::string& text);

class RecipeLines
{
protected:
    // Numbers beyond +-maxNumber are refused.
    RecipeLines(const std::string& fileName, float maxNumber) : FileName(fileName), MaxNumber(maxNumber) {}
    virtual ~RecipeLines() = default;

    // Every line with words goes to parseLine, then finish runs; false with
    // the first fault in error.
    bool parseText(const std::string& text, std::string& error);
    virtual bool parseLine() = 0;
    virtual bool finish() = 0;

    // The fault at the current line, or of the whole text while Line is 0.
    bool fail(const std::string& reason);
    bool failAt(int line, const std::string& reason);

    // Args[index] read as what (for instance "a width"); a missing word is
    // a fault of the line's first word.
    bool wholeNumber(std::size_t index, long low, long high, long& value, const char* what);
    bool number(std::size_t index, float& value, const char* what);
    bool positive(std::size_t index, float& value, const char* what);
    bool name(std::size_t index, std::string& value, const char* what);
    // Nothing after the first count words.
    bool noMoreThan(std::size_t count);

    const std::string& FileName;
    std::string Error;
    int Line = 0;
    std::vector<Token> Args;

private:
    float MaxNumber;
};

} // namespace contentgen
