/*
 * Turns the text of a timed input script into a list of RunScriptAction, all of it or nothing; no
 * action is carried out here. LoadRunScript reads the file and passes its text to ParseRunScript,
 * which cuts it into numbered lines and hands each to one ScriptReader. The reader checks a line
 * against what earlier lines left behind, then appends its action. The first bad line empties the
 * list, and its number and reason travel back up to the caller.
 */
#include "common/runtime/RunScript.h"

#include "common/runtime/GameGlobals.h"

#include <bitset>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// A finger travels in the 8-bit device field of SDL's mouse events.
const unsigned MAX_FINGER = 255;
const unsigned MAX_KEY_CODE = 255;
// The engine's mouse event kinds, left press to a move.
const unsigned MAX_MOUSE_KIND = 6;
// A wait's deadline in seconds, and the states and screens it can name.
const unsigned MAX_WAIT_SECONDS = 3600;
const unsigned MAX_WAIT_NUMBER = 255;

// Words of one line, split at spaces and tabs.
class LineWords
{
public:
    explicit LineWords(const std::string& line) : m_line(line) {}

    // The next word; empty at the end of the line.
    std::string Next()
    {
        SkipBlanks();
        const size_t start = m_pos;
        while (m_pos < m_line.size() && !IsBlank(m_line[m_pos]))
            ++m_pos;
        // At the end of the line start equals the size, which substr accepts, and the word comes
        // out empty. The readers below take that as a missing argument.
        return m_line.substr(start, m_pos - start);
    }

    // Everything left, without the blanks around it.
    std::string Rest()
    {
        SkipBlanks();
        // Blanks inside the text are kept, so a file name may contain them: "screenshot my
        // shot.png" yields "my shot.png". Everything is used up, so the check for extra words in
        // ReadLine finds nothing after it.
        size_t end = m_line.size();
        while (end > m_pos && IsBlank(m_line[end - 1]))
            --end;
        const std::string rest = m_line.substr(m_pos, end - m_pos);
        m_pos = m_line.size();
        return rest;
    }

private:
    // The carriage return counts as a blank because lines are split at '\n' alone; files with CRLF
    // line ends read the same as others.
    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
    void SkipBlanks()
    {
        while (m_pos < m_line.size() && IsBlank(m_line[m_pos]))
            ++m_pos;
    }

    // A reference, not a copy: the string given to the constructor must outlive this object, as
    // ReadLine's argument does.
    const std::string& m_line;
    size_t m_pos = 0;
};

// Plain decimal digits up to max; no sign, no spaces, no overflow.
bool ReadNumber(const std::string& word, unsigned max, unsigned& out)
{
    // An empty word is refused rather than read as 0.
    if (word.empty())
        return false;
    unsigned long long value = 0;
    for (char c : word) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
        // Testing after each digit keeps the value small enough that the next multiplication
        // cannot overflow. With a maximum of 255, "256" passes through 2 and 25 and is refused at
        // its last digit.
        if (value > max)
            return false;
    }
    out = static_cast<unsigned>(value);
    return true;
}

bool EndsWithPng(const std::string& file)
{
    if (file.size() < 4)
        return false;
    std::string end = file.substr(file.size() - 4);
    // Lowers only A to Z, independent of the locale, so ".PNG" is accepted too.
    for (char& c : end)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return end == ".png";
}

// Reads one script line at a time and remembers what the lines before left:
// the clock, the fingers that are down, a quit.
class ScriptReader
{
public:
    explicit ScriptReader(std::vector<RunScriptAction>& actions) : m_actions(actions) {}

    // False with the reason in m_error.
    bool ReadLine(const std::string& line, int number);

    std::string m_error;

private:
    // Returns false so that a reader can record the reason and give up in one statement.
    bool Fail(const std::string& message)
    {
        m_error = message;
        return false;
    }
    bool ReadTime(LineWords& words, RunScriptAction& action);
    bool ReadFinger(LineWords& words, const std::string& name, RunScriptAction& action);
    bool ReadScreenshot(LineWords& words, RunScriptAction& action);
    bool ReadTilt(LineWords& words, RunScriptAction& action);
    bool ReadKey(LineWords& words, RunScriptAction& action);
    bool ReadMouse(LineWords& words, RunScriptAction& action);
    bool ReadWait(LineWords& words, RunScriptAction& action);
    bool ReadPosition(const std::string& word, const char* axis, int size, int& out);

    std::vector<RunScriptAction>& m_actions;
    // The latest time seen; it starts at 0, so the first line may have any time.
    unsigned m_lastTime = 0;
    // One bit for each finger from 0 to MAX_FINGER, hence the extra one in the size.
    std::bitset<MAX_FINGER + 1> m_down;
    // Zero means no quit so far, which is unambiguous because ParseRunScript counts lines from 1.
    int m_quitLine = 0;
};

bool ScriptReader::ReadLine(const std::string& line, int number)
{
    LineWords words(line);
    const std::string first = words.Next();
    // Tested before the quit rule, so blank lines and comments may still follow a quit.
    if (first.empty() || first[0] == '#')
        return true;
    if (m_quitLine)
        return Fail("nothing can follow the quit on line " + std::to_string(m_quitLine));
    if (first != "at")
        return Fail("a line starts with 'at <ms>', not '" + first + "'");

    // Filled in locally and appended only when the whole line has passed. The clock and the finger
    // bits may have changed by then, but a failure ends the parse, so they are not used again.
    RunScriptAction action;
    action.line = number;
    if (!ReadTime(words, action))
        return false;

    const std::string name = words.Next();
    if (name == "down" || name == "move" || name == "up") {
        if (!ReadFinger(words, name, action))
            return false;
    } else if (name == "screenshot") {
        if (!ReadScreenshot(words, action))
            return false;
    } else if (name == "tilt") {
        if (!ReadTilt(words, action))
            return false;
    } else if (name == "pad") {
        action.kind = RunScriptAction::SHOW_PAD;
    } else if (name == "key") {
        if (!ReadKey(words, action))
            return false;
    } else if (name == "mouse") {
        if (!ReadMouse(words, action))
            return false;
    } else if (name == "wait") {
        if (!ReadWait(words, action))
            return false;
    } else if (name == "quit") {
        action.kind = RunScriptAction::QUIT;
        m_quitLine = number;
    } else if (name.empty()) {
        return Fail("no action after 'at " + std::to_string(action.time) + "'");
    } else {
        return Fail("unknown action '" + name + "'");
    }

    // Each reader takes just the words it needs, so anything left over is caught here once for all
    // actions: "at 100 pad 3" fails on the "3".
    const std::string extra = words.Next();
    if (!extra.empty())
        return Fail("unexpected '" + extra + "' after the " + name);
    m_actions.push_back(action);
    return true;
}

bool ScriptReader::ReadTime(LineWords& words, RunScriptAction& action)
{
    const std::string word = words.Next();
    if (word.empty())
        return Fail("no time after 'at'");
    if (!ReadNumber(word, UINT_MAX, action.time))
        return Fail("'" + word + "' is not a time in milliseconds");
    // Equal times are allowed, so several actions can share a moment; after "at 250" another "at
    // 250" passes and "at 249" does not.
    if (action.time < m_lastTime)
        return Fail("time " + word + " goes back before " + std::to_string(m_lastTime));
    m_lastTime = action.time;
    return true;
}

bool ScriptReader::ReadFinger(LineWords& words, const std::string& name, RunScriptAction& action)
{
    const std::string finger = words.Next();
    const std::string x = words.Next();
    const std::string y = words.Next();
    // Testing the last word is enough: words are taken from left to right, so if any is missing, y
    // is empty.
    if (y.empty())
        return Fail(name + " needs <finger> <x> <y>");
    unsigned id = 0;
    if (!ReadNumber(finger, MAX_FINGER, id))
        return Fail("'" + finger + "' is not a finger (0 to " + std::to_string(MAX_FINGER) + ")");
    if (!ReadPosition(x, "x", GetLogicScreenWidth(), action.x) ||
        !ReadPosition(y, "y", GetLogicScreenHeight(), action.y))
        return false;
    action.finger = static_cast<int>(id);

    // A finger must go down before it can move or go up, and cannot go down twice. For example,
    // down, move, up and down again is accepted for finger 2, while a move straight after the up
    // is refused.
    const bool down = m_down[id];
    if (name == "down") {
        if (down)
            return Fail("finger " + finger + " is already down");
        action.kind = RunScriptAction::FINGER_DOWN;
    } else {
        if (!down)
            return Fail("finger " + finger + " is not down");
        action.kind = name == "move" ? RunScriptAction::FINGER_MOVE : RunScriptAction::FINGER_UP;
    }
    // Down and move leave the bit set and up clears it, which frees the number for a later touch.
    m_down[id] = action.kind != RunScriptAction::FINGER_UP;
    return true;
}

bool ScriptReader::ReadPosition(const std::string& word, const char* axis, int size, int& out)
{
    unsigned value = 0;
    // The last valid pixel is one below the size: a logical width of 480 allows x from 0 to 479.
    // The size is the one in force while the script is parsed.
    if (!ReadNumber(word, static_cast<unsigned>(size - 1), value))
        return Fail(std::string(axis) + " '" + word + "' is not a pixel of the screen (0 to " +
                    std::to_string(size - 1) + ")");
    out = static_cast<int>(value);
    return true;
}

bool ScriptReader::ReadScreenshot(LineWords& words, RunScriptAction& action)
{
    action.kind = RunScriptAction::SCREENSHOT;
    action.file = words.Rest();
    if (action.file.empty())
        return Fail("screenshot needs a file name");
    if (!EndsWithPng(action.file))
        return Fail("screenshot '" + action.file + "' is not a .png file");
    return true;
}

bool ScriptReader::ReadTilt(LineWords& words, RunScriptAction& action)
{
    action.kind = RunScriptAction::TILT;
    for (float& axis : action.tilt) {
        const std::string word = words.Next();
        if (word.empty())
            return Fail("tilt needs <x> <y> <z>");
        char* end = nullptr;
        const double value = std::strtod(word.c_str(), &end);
        // Each part refuses something different: no number at all, trailing characters as in
        // "0.5x", and values out of range. The range test is written as a negation so that "nan",
        // which strtod accepts, fails as well.
        if (end == word.c_str() || *end != '\0' || !(value >= -1.0 && value <= 1.0))
            return Fail("'" + word + "' is not a tilt from -1 to 1");
        axis = static_cast<float>(value);
    }
    return true;
}

bool ScriptReader::ReadKey(LineWords& words, RunScriptAction& action)
{
    action.kind = RunScriptAction::KEY;
    const std::string code = words.Next();
    const std::string state = words.Next();
    if (state.empty())
        return Fail("key needs <code> up|down");
    unsigned value = 0;
    // Needs at least one character after the prefix; a bare "0x" takes the decimal path and is
    // refused there for its letter.
    const bool hex = code.size() > 2 && code[0] == '0' && (code[1] == 'x' || code[1] == 'X');
    if (hex) {
        char* end = nullptr;
        const unsigned long parsed = std::strtoul(code.c_str() + 2, &end, 16);
        // strtoul would accept a sign that ReadNumber does not allow, so the text is searched for
        // one. A value too large for it comes back as the largest unsigned long and fails the
        // comparison. "0x41" gives 65, the same as the decimal form.
        if (*end != '\0' || code.find_first_of("+- ") != std::string::npos || parsed > MAX_KEY_CODE)
            return Fail("'" + code + "' is not a key code (0 to " + std::to_string(MAX_KEY_CODE) + ")");
        value = static_cast<unsigned>(parsed);
    } else if (!ReadNumber(code, MAX_KEY_CODE, value)) {
        return Fail("'" + code + "' is not a key code (0 to " + std::to_string(MAX_KEY_CODE) + ")");
    }
    if (state != "up" && state != "down")
        return Fail("a key goes 'up' or 'down', not '" + state + "'");
    action.code = static_cast<int>(value);
    action.down = state == "down";
    return true;
}

bool ScriptReader::ReadMouse(LineWords& words, RunScriptAction& action)
{
    action.kind = RunScriptAction::MOUSE;
    const std::string kind = words.Next();
    const std::string x = words.Next();
    const std::string y = words.Next();
    if (y.empty())
        return Fail("mouse needs <kind> <x> <y>");
    unsigned value = 0;
    if (!ReadNumber(kind, MAX_MOUSE_KIND, value))
        return Fail("'" + kind + "' is not a mouse event kind (0 to " + std::to_string(MAX_MOUSE_KIND) + ")");
    action.code = static_cast<int>(value);
    // The && stops at a bad x, so the message left in m_error is about the first wrong coordinate.
    return ReadPosition(x, "x", GetLogicScreenWidth(), action.x) &&
           ReadPosition(y, "y", GetLogicScreenHeight(), action.y);
}

bool ScriptReader::ReadWait(LineWords& words, RunScriptAction& action)
{
    action.kind = RunScriptAction::WAIT;
    const std::string seconds = words.Next();
    const std::string what = words.Next();
    if (what.empty())
        return Fail("wait needs <seconds> state|online|file <what>");
    // ReadNumber accepts 0, so the lower end of the range, 1 second, needs its own test.
    if (!ReadNumber(seconds, MAX_WAIT_SECONDS, action.deadline) || action.deadline == 0)
        return Fail("'" + seconds + "' is not a deadline in seconds (1 to " + std::to_string(MAX_WAIT_SECONDS) + ")");
    // Taken before the number is read, because a file name is the rest of the line and may hold
    // blanks. Unlike a screenshot's, it can have any ending, and whether the file exists is not
    // looked at here.
    if (what == "file") {
        action.condition = RunScriptAction::FILE_EXISTS;
        action.file = words.Rest();
        if (action.file.empty())
            return Fail("wait for a file needs its name");
        return true;
    }
    if (what != "state" && what != "online")
        return Fail("a wait is for a state, an online screen or a file, not '" + what + "'");
    action.condition = what == "state" ? RunScriptAction::GAME_STATE : RunScriptAction::ONLINE_SCREEN;
    const std::string number = words.Next();
    if (number.empty())
        return Fail("wait for " + std::string(what == "state" ? "a state" : "an online screen") + " needs its number");
    unsigned value = 0;
    // Only the range is checked; whether a state or screen with that number exists is not known
    // here.
    if (!ReadNumber(number, MAX_WAIT_NUMBER, value))
        return Fail("'" + number + "' is not a" + (what == "state" ? " game state" : "n online screen") + " (0 to " +
                    std::to_string(MAX_WAIT_NUMBER) + ")");
    action.code = static_cast<int>(value);
    return true;
}

} // namespace

bool ParseRunScript(const std::string& text, std::vector<RunScriptAction>& actions, RunScriptError& error)
{
    actions.clear();
    ScriptReader reader(actions);
    int number = 0;
    size_t start = 0;
    // The <= lets the piece after the last newline count as a line, even an empty one, so a final
    // line without a newline is still read. The loop ends because start then becomes size + 1.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        ++number;
        if (!reader.ReadLine(text.substr(start, end - start), number)) {
            error.line = number;
            error.message = reader.m_error;
            // Drops the actions of the good lines before the bad one, so a caller cannot run half
            // a script.
            actions.clear();
            return false;
        }
        start = end + 1;
    }
    return true;
}

bool LoadRunScript(const std::string& path, std::vector<RunScriptAction>& actions, std::string& message)
{
    actions.clear();
    // An error here, such as a missing path, makes is_directory return false; the open below then
    // fails and supplies the reason.
    std::error_code ignored;
    // A folder would open and read as an empty script.
    if (std::filesystem::is_directory(path, ignored)) {
        message = "cannot read script " + path + ": it is a folder";
        return false;
    }
    // Cleared so that a failed open does not report an older error. If the open leaves no code,
    // the message falls back to ENOENT.
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        message = "cannot read script " + path + ": " + std::strerror(errno ? errno : ENOENT);
        return false;
    }
    // The extra parentheses around the first argument keep the line from being parsed as a
    // function declaration.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    RunScriptError error;
    if (!ParseRunScript(text, actions, error)) {
        // Has the usual path:line: message form, for example "run.txt:7: finger 3 is not down".
        message = path + ":" + std::to_string(error.line) + ": " + error.message;
        return false;
    }
    return true;
}
