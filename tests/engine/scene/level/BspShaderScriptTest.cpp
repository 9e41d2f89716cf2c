// The level shader library: scripts read into blocks of variable groups,
// script files loaded once on demand, and the helpers that read the values.

#include "BspScripts.h"
#include "BspWriter.h"

#include "engine/video/RecordingVideoDriver.h"

#include "io/CMemoryReadFile.h"
#include "scene/level/IBspShader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace vuz;
using namespace vuz::scene;
using bspshader::SShader;

// The id of the built-in shader (a literal 0 would also name a null text).
const u32 NoShader = 0;

// Owns an in-memory file system and, once a test asks for it, a level over it. The level is made
// late so that a test can add its script files first: the constructor already reads one of them.
// Tests needing a new level for each case make local ones and leave the member null.
class BspShaderLibrary : public testing::Test
{
protected:
    void TearDown() override
    {
        // Null when a test never called library(), as in the tests that make their own levels.
        if (Level)
            Level->drop();
        Files->drop();
    }

    // A library started over the files as they are now.
    CBspLevelMesh* library()
    {
        // Made once and then reused, so files added after the first call come too late for what
        // the constructor reads, but not for scripts that getShader loads on demand.
        if (!Level)
            Level = new CBspLevelMesh(Files, nullptr);
        return Level;
    }

    // The shader a script file of that text defines under the name.
    const SShader* shaderFromScript(const std::string& script, const char* name)
    {
        Files->addFile("scripts/test.shader", script);
        // Given a script path and true, getShader reads that very file; its result is not needed.
        // The next line then looks the shader up by name, and can use Level directly because
        // library() has just set it.
        library()->getShader("scripts/test.shader", true);
        return Level->getShader(name, true);
    }

    // How many shaders the library holds, the built-in one included.
    u32 shaderCount() const
    {
        // Ids run without gaps from 0, so the first null marks the end: the built-in shader plus
        // one from a script gives 2. The u32 type picks the lookup by id over the one by name.
        // Level must exist already.
        u32 count = 0;
        while (Level->getShader(count))
            ++count;
        return count;
    }

    // Group 0 holds the head line with the shader's name, group 1 the variables directly in its
    // body, and each inner brace pair adds one more from 2 on. The index is not checked here.
    static const bspshader::SVarGroup& groupOf(const SShader* shader, u32 group)
    {
        return shader->Block->Groups[group];
    }

    // Google Test builds a new fixture object for each test, so each starts with an empty file
    // system and no level.
    test::MemoryFileSystem* Files = new test::MemoryFileSystem();
    CBspLevelMesh* Level = nullptr;
};

TEST_F(BspShaderLibrary, CrlfScriptGivesOneShaderWithItsNameAndBody)
{
    const SShader* shader = shaderFromScript(test::crlf({"name", "{", "cull none", "}"}), "name");
    ASSERT_NE(shader, nullptr);
    // Id 0 belongs to the built-in shader, so the first one from a script gets 1.
    EXPECT_EQ(shader->id, 1u);
    ASSERT_EQ(shader->Block->Groups.size(), 2u);
    ASSERT_EQ(groupOf(shader, 0).Variables.size(), 1u);
    EXPECT_STREQ(groupOf(shader, 0).Variables[0].name.c_str(), "name");
    // The head line is kept as a variable too: its first word is the name and, with nothing after
    // it, the content is empty.
    EXPECT_TRUE(groupOf(shader, 0).Variables[0].content.empty());
    ASSERT_EQ(groupOf(shader, 1).Variables.size(), 1u);
    EXPECT_STREQ(groupOf(shader, 1).Variables[0].name.c_str(), "cull");
    EXPECT_STREQ(groupOf(shader, 1).get("cull").c_str(), "none");
}

// Scripts come with CR LF, LF or lone CR line ends, or a mix: each reads as
// the same shaders. A comment ends at any of them (and takes it along), and a
// slash before one leaves it to end the line.
TEST(BspShaderScripts, LineEndsOfAnyKindReadTheSame)
{
    // The first comment takes its line end along, so the name still starts cleanly. The one after
    // a.tga does the same, which makes the blendFunc line part of map's content. The slash after
    // nolightmap is dropped but its line end stays, so depthfunc becomes a variable of its own.
    const std::vector<std::string> lines = {"// two shaders",
                                            "textures/x/first",
                                            "{",
                                            "cull none",
                                            "{",
                                            "map textures/x/a.tga // joins the next line",
                                            "blendFunc GL_ONE GL_ONE",
                                            "}",
                                            "}",
                                            "second",
                                            "{",
                                            "surfaceparm nolightmap /",
                                            "depthfunc / equal",
                                            "}"};
    const struct
    {
        const char* what;
        const char* ends[3]; // of lines 0, 3, 6, ...; 1, 4, 7, ...; and 2, 5, 8, ...
    } cases[] = {
        {"carriage return and line feed", {"\r\n", "\r\n", "\r\n"}},
        {"line feed", {"\n", "\n", "\n"}},
        {"carriage return", {"\r", "\r", "\r"}},
        {"carriage return and line feed mixed with line feed", {"\r\n", "\n", "\n"}},
        {"all three mixed", {"\r", "\r\n", "\n"}},
        {"all three mixed otherwise", {"\n", "\r", "\r\n"}},
    };
    // Each shader as "name: group | group ...", every variable as name=content.
    const auto describe = [](CBspLevelMesh* level) {
        std::vector<std::string> shaders;
        // Starts at 1 to leave out the built-in shader and stops at the first id without one.
        for (u32 id = 1; const SShader* shader = level->getShader(id); ++id) {
            std::string text = shader->name.c_str() + std::string(":");
            for (u32 g = 0; g < shader->Block->Groups.size(); ++g) {
                text += " |";
                const core::array<bspshader::SVariable>& variables = shader->Block->Groups[g].Variables;
                for (u32 v = 0; v < variables.size(); ++v)
                    text += std::string(" ") + variables[v].name.c_str() + "=" + variables[v].content.c_str();
            }
            shaders.push_back(text);
        }
        return shaders;
    };
    for (const auto& c : cases) {
        std::string script;
        // No line is empty, so a lone CR is never followed directly by the LF of the next line,
        // which would turn two ends into one pair.
        for (size_t i = 0; i < lines.size(); ++i)
            script += lines[i] + c.ends[i % 3];
        // This test has no fixture, so every case makes and drops its own file system and level.
        // The check between is an EXPECT, which lets a failing case still reach the drops.
        test::MemoryFileSystem* files = new test::MemoryFileSystem();
        files->addFile("scripts/test.shader", script);
        CBspLevelMesh* level = new CBspLevelMesh(files, nullptr);
        level->getShader("scripts/test.shader", true);
        EXPECT_EQ(describe(level), (std::vector<std::string>{
                                       "textures/x/first: | textures/x/first= | cull=none | "
                                       "map=textures/x/a.tga blendfunc gl_one gl_one",
                                       "second: | second= | surfaceparm=nolightmap depthfunc=equal"}))
            << c.what;
        level->drop();
        files->drop();
    }
}

TEST_F(BspShaderLibrary, LinesAreStoredAsLowerCaseVariables)
{
    struct Case
    {
        const char* line;
        const char* name;
        const char* content;
    };
    // The first word, or the first quoted text, becomes the name and the rest the content. Both
    // lose their capitals, a tab parts words as a blank does, and the double blank between the two
    // GL_ONE shrinks to one.
    const Case cases[] = {
        {"Map Textures/A.TGA", "map", "textures/a.tga"},
        {"\"a b\" c", "a b", "c"},
        {"blendFunc GL_ONE  GL_ONE", "blendfunc", "gl_one gl_one"},
        {"tcMod\tscroll 0.5 0", "tcmod", "scroll 0.5 0"},
        // A slash before a blank is dropped; one before a word is cut off it.
        {"depthfunc / /equal", "depthfunc", "equal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The tested line sits inside two braces and so lands in group 2, after the name and an
        // empty body. The path is the same for every case, so each needs a new level: a library
        // reads a script file only once.
        Files->addFile("scripts/test.shader", test::crlf({"s", "{", "{", c.line, "}", "}"}));
        CBspLevelMesh* level = new CBspLevelMesh(Files, nullptr);
        level->getShader("scripts/test.shader", true);
        const SShader* shader = level->getShader("s", true);
        ASSERT_NE(shader, nullptr);
        ASSERT_EQ(shader->Block->Groups.size(), 3u);
        ASSERT_EQ(groupOf(shader, 2).Variables.size(), 1u);
        EXPECT_STREQ(groupOf(shader, 2).Variables[0].name.c_str(), c.name);
        EXPECT_STREQ(groupOf(shader, 2).Variables[0].content.c_str(), c.content);
        level->drop();
    }
}

TEST_F(BspShaderLibrary, CommentAtLineEndJoinsTheNextLine)
{
    const SShader* shader =
        shaderFromScript(test::crlf({"s", "{", "map a // the rest", "clampmap b", "}"}), "s");
    ASSERT_NE(shader, nullptr);
    // One variable, not two: clampmap lost its line start with the comment and is now plain text
    // within map's content.
    ASSERT_EQ(groupOf(shader, 1).Variables.size(), 1u);
    EXPECT_STREQ(groupOf(shader, 1).get("map").c_str(), "a clampmap b");
}

TEST_F(BspShaderLibrary, StagesAreGroupsInTheOrderOfTheirBraces)
{
    const SShader* shader = shaderFromScript(
        test::crlf({"textures/x/stages", "{", "surfaceparm trans", "{", "map one.tga", "}", "{", "map two.tga",
                    "blendfunc add", "}", "}", "second", "{", "}"}),
        "textures/x/stages");
    ASSERT_NE(shader, nullptr);
    // Name, body and two stages make four groups: surfaceparm in 1, one.tga in 2, two.tga with its
    // blendfunc in 3.
    ASSERT_EQ(shader->Block->Groups.size(), 4u);
    EXPECT_STREQ(groupOf(shader, 1).get("surfaceparm").c_str(), "trans");
    EXPECT_STREQ(groupOf(shader, 2).get("map").c_str(), "one.tga");
    EXPECT_STREQ(groupOf(shader, 3).get("map").c_str(), "two.tga");
    EXPECT_STREQ(groupOf(shader, 3).get("blendfunc").c_str(), "add");
    // A missing variable is no error: getIndex answers -1 and get an empty text, so callers can
    // ask for optional settings without testing first.
    EXPECT_EQ(groupOf(shader, 3).getIndex("nothing"), -1);
    EXPECT_TRUE(groupOf(shader, 3).get("nothing").empty());

    // The stage braces must balance for the shader to end where it should; only then does the next
    // head line start a shader of its own. An empty body is enough for one.
    const SShader* second = Level->getShader("second", true);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->id, 2u);
}

TEST_F(BspShaderLibrary, BlockWithoutAHeadLineIsIgnored)
{
    Files->addFile("scripts/test.shader", test::crlf({"{", "cull none", "}", "after", "{", "}"}));
    library()->getShader("scripts/test.shader", true);
    // The built-in shader and "after". The nameless block takes no id and does not disturb the
    // reading of the next one.
    EXPECT_EQ(shaderCount(), 2u);
    EXPECT_NE(Level->getShader("after", true), nullptr);
}

TEST_F(BspShaderLibrary, LibraryStartsWithTheBuiltInShaderAndTheCommonScript)
{
    Files->addFile("scripts/common.shader", test::crlf({"common/a", "{", "}"}));
    CBspLevelMesh* level = library();
    ASSERT_FALSE(Files->OpenRequests.empty());
    // The constructor itself asks for the common script, ahead of any lookup, so its shaders get
    // the first ids after 0.
    EXPECT_EQ(Files->OpenRequests[0], "scripts/common.shader");

    const SShader* none = level->getShader(NoShader);
    ASSERT_NE(none, nullptr);
    EXPECT_STREQ(none->name.c_str(), "noshader");
    // The built-in shader has a head group but no body, so code that reads group 1 must check the
    // group count first.
    ASSERT_EQ(none->Block->Groups.size(), 1u);
    EXPECT_STREQ(groupOf(none, 0).Variables[0].name.c_str(), "noshader");

    const SShader* common = level->getShader(1u);
    ASSERT_NE(common, nullptr);
    EXPECT_STREQ(common->name.c_str(), "common/a");
    // Only the low 16 bits of an id count.
    EXPECT_EQ(level->getShader(0x10001u), common);
    // The script defined one shader, so id 2 is past the end and gives null. The id 0x10001 above
    // is cut to 1 before that test and finds the shader.
    EXPECT_EQ(level->getShader(2u), nullptr);
}

TEST_F(BspShaderLibrary, TextureNameLoadsTheScriptOfItsFolder)
{
    Files->addFile("scripts/base_wall.shader", test::crlf({"textures/base_wall/concrete", "{", "}"}));
    // With false the name is that of a texture, and the library works out which script to read
    // when it does not know the shader yet.
    const SShader* shader = library()->getShader("textures/base_wall/concrete", false);
    ASSERT_NE(shader, nullptr);
    EXPECT_STREQ(shader->name.c_str(), "textures/base_wall/concrete");
    EXPECT_EQ(Files->OpenRequests.back(), "scripts/base_wall.shader");
    // Backslashes count as slashes.
    EXPECT_EQ(Level->getShader("textures\\base_wall\\concrete", false), shader);
}

TEST_F(BspShaderLibrary, ScriptFileNameComesFromTheLastTwoSlashes)
{
    struct Case
    {
        const char* texture;
        const char* script;
    };
    // The text between the last two slashes names the script: "a/b/c/d" gives c, hence
    // scripts/c.shader. With fewer than two slashes there is no such part, and the name shrinks to
    // "scripts.shader".
    const Case cases[] = {
        {"textures/base_wall/concrete", "scripts/base_wall.shader"},
        {"a/b/c/d", "scripts/c.shader"},
        {"textures/plain", "scripts.shader"},
        {"plain", "scripts.shader"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texture);
        Files->addFile(c.script, test::crlf({c.texture, "{", "}"}));
        CBspLevelMesh* level = new CBspLevelMesh(Files, nullptr);
        const SShader* shader = level->getShader(c.texture, false);
        ASSERT_NE(shader, nullptr);
        EXPECT_STREQ(shader->name.c_str(), c.texture);
        level->drop();
        // Two cases share scripts.shader, so each removes its script to keep it from answering for
        // the next.
        Files->removeFile(c.script);
    }
}

// It is the script that is remembered as tried, not the texture: a and b differ but both lead to
// scripts/gone.shader, so the second lookup opens nothing.
TEST_F(BspShaderLibrary, MissingScriptIsTriedOnce)
{
    CBspLevelMesh* level = library();
    EXPECT_EQ(level->getShader("textures/gone/a", false), nullptr);
    // Made later, the script is still not read.
    Files->addFile("scripts/gone.shader", test::crlf({"textures/gone/b", "{", "}"}));
    // Taken after the file is added and just before the lookup, so that any further open request
    // would show.
    const size_t opened = Files->OpenRequests.size();
    EXPECT_EQ(level->getShader("textures/gone/b", false), nullptr);
    EXPECT_EQ(Files->OpenRequests.size(), opened);
}

TEST_F(BspShaderLibrary, CapitalLettersNeverFindAScriptShader)
{
    Files->addFile("scripts/base_wall.shader", test::crlf({"Textures/Base_Wall/Concrete", "{", "}"}));
    CBspLevelMesh* level = library();
    // Reading turned the name into lower case, so even the spelling used in the script finds
    // nothing; the lower-case one below does.
    EXPECT_EQ(level->getShader("Textures/Base_Wall/Concrete", false), nullptr);
    EXPECT_NE(level->getShader("textures/base_wall/concrete", false), nullptr);
}

TEST_F(BspShaderLibrary, ShaderFileWithoutShadersOrWithBadBytesLeavesTheLibraryWhole)
{
    // Empty, cut off or unbalanced texts and a zero byte. The second one needs its length given,
    // as a string made from the bare literal would end at the zero after x; 19 counts its 18
    // characters and the closing zero.
    const std::string cases[] = {
        "",
        std::string("a\r\n{\r\nmap x\0y\r\n}\r\n", 19),
        "a\r\n{\r\n\"open quote\r\n}\r\n",
        "a\r\n{\r\n{\r\n{\r\n}\r\n}\r\n}\r\n}\r\n}\r\n",
        "/",
        "a //",
        "}}}}",
    };
    for (const std::string& script : cases) {
        SCOPED_TRACE(script);
        Files->addFile("scripts/bad.shader", script);
        CBspLevelMesh* level = new CBspLevelMesh(Files, nullptr);
        level->getShader("scripts/bad.shader", true);
        // Whatever the script did, reading must come to an end and leave the built-in shader in
        // place at id 0.
        EXPECT_STREQ(level->getShader(NoShader)->name.c_str(), "noshader");
        level->drop();
    }
}

// Entity text: quoted key and value lines in blocks; line feeds alone suffice.
TEST_F(BspShaderLibrary, EntityBlocksOfOneLevelBecomeTheSortedEntityList)
{
    // Four outer blocks, of which the one named "nested" holds an inner pair of braces. The last
    // has no classname.
    test::BspLevel description;
    description.entities = "{\n\"classname\" \"Light\"\n\"Origin\" \"1 2 3\"\n}\n"
                           "{\n\"classname\" \"nested\"\n{\n}\n}\n"
                           "{\n\"classname\" \"info\"\n}\n"
                           "{\n\"spawnflags\" \"1\"\n}\n";
    const std::string bytes = test::writeBsp(description).bytes;
    c8* copy = new c8[bytes.size()];
    std::copy(bytes.begin(), bytes.end(), copy);
    // The test never deletes the buffer itself: the final true leaves it to the file, which is
    // dropped after loading.
    io::IReadFile* file = new io::CMemoryReadFile(copy, static_cast<s32>(bytes.size()), "maps/e.bsp", true);
    ASSERT_TRUE(library()->loadFile(file));
    file->drop();

    const core::array<SShader>& entities = Level->getEntityList();
    // A block holding a further brace level is no entity.
    ASSERT_EQ(entities.size(), 3u);
    // The list is sorted by name, which is the value of classname. A block without one has an
    // empty name and comes first.
    EXPECT_STREQ(entities[0].name.c_str(), "");
    EXPECT_STREQ(entities[1].name.c_str(), "info");
    EXPECT_STREQ(entities[2].name.c_str(), "light");
    // Ids are the order of the text, names and values lower-cased.
    EXPECT_EQ(entities[0].id, 2u);
    // Ids are given before sorting, and the rejected block uses none: light 0, info 1, the
    // nameless one 2. Id and list index therefore differ here, and must not be mixed up.
    EXPECT_EQ(entities[2].id, 0u);
    EXPECT_STREQ(groupOf(&entities[2], 1).get("origin").c_str(), "1 2 3");
    EXPECT_STREQ(groupOf(&entities[0], 1).get("spawnflags").c_str(), "1");
}

// The helpers.

TEST(BspShaderHelpers, IsEqualMatchesWholeWordsInListOrder)
{
    // The first entry is the beginning of the second, so a match by prefix alone would give 0 for
    // the longer word instead of 1.
    const c8* list[] = {"gl_one", "gl_one_minus_src_color", "add"};
    struct Case
    {
        const char* text;
        u32 pos;
        s32 index;
        u32 posAfter;
    };
    // A match moves the position past the word and one separator, even at the end of the text: "x
    // add" from 2 gives 2 + 3 + 1 = 6. Without a match the answer is -2 and the position stays, so
    // another list can be tried at the same place.
    const Case cases[] = {
        {"gl_one", 0, 0, 7},
        {"gl_one gl_zero", 0, 0, 7},
        {"gl_one_minus_src_color", 0, 1, 23},
        {"x add", 2, 2, 6},
        {"gl_onex", 0, -2, 0},
        {"ad", 0, -2, 0},
        {"add", 4, -2, 4},
        {"", 0, -2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        u32 pos = c.pos;
        EXPECT_EQ(bspshader::isEqual(c.text, pos, list, 3), c.index);
        EXPECT_EQ(pos, c.posAfter);
    }
    u32 pos = 0;
    EXPECT_EQ(bspshader::isEqual("add", pos, list, 0), -2);
}

TEST(BspShaderHelpers, GetAsFloatReadsSignFractionAndExponent)
{
    struct Case
    {
        const char* text;
        u32 pos;
        f32 value;
        u32 posAfter;
    };
    // The position ends one past the character that stopped the reading, ready for the next
    // number: "12 7" gives 12 and 3, then 7 from there. In "1e5" the e is that character, so the
    // result is 1 at 2. Digits cut for precision are still stepped over, hence 23 for a text of
    // 22.
    const Case cases[] = {
        {"-1.25e2", 0, -125.0f, 8},
        {"3", 0, 3.0f, 2},
        {"12 7", 0, 12.0f, 3},
        {"12 7", 3, 7.0f, 5},
        {"0.5", 0, 0.5f, 4},
        {"2.5e-1", 0, 0.25f, 7},
        // No exponent without a fraction, no plus sign.
        {"1e5", 0, 1.0f, 2},
        {"+3", 0, 0.0f, 1},
        // At or past the end: 0, the position kept.
        {"7", 1, 0.0f, 1},
        {"7", 9, 0.0f, 9},
        {"", 0, 0.0f, 0},
        // Twelve fraction digits are more than 32 bits hold.
        {"0.999999999999", 0, 0.999999999999f, 15},
        // Past fifteen fraction digits the rest is cut.
        {"1.12345678901234567890", 0, 1.123456789012345f, 23},
        {"0.0e999", 0, 0.0f, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        u32 pos = c.pos;
        EXPECT_FLOAT_EQ(bspshader::getAsFloat(c.text, pos), c.value);
        EXPECT_EQ(pos, c.posAfter);
    }
    u32 pos = 0;
    // Too large an exponent overflows to infinity, while zero with the same exponent, the last
    // case above, stays 0 and does not become a NaN.
    EXPECT_TRUE(std::isinf(bspshader::getAsFloat("1.0e999", pos)));
}

TEST(BspShaderHelpers, WaveFunctionsAtPointsOfTheirPeriod)
{
    struct Case
    {
        s32 func;
        f32 x;
        f32 value;
    };
    // One period runs from 0 to 1. Waves 4 and 5 rise and fall in a straight line, x and 1 - x,
    // and an unknown number such as 9 gives 0.
    const Case cases[] = {
        {0, 0.25f, 1.0f},  {1, 0.0f, 1.0f},   {1, 0.5f, -1.0f},  {2, 0.25f, 1.0f}, {2, 0.75f, -1.0f},
        {3, 0.25f, -0.5f}, {3, 0.75f, 0.5f},  {4, 0.3f, 0.3f},   {5, 0.3f, 0.7f},  {9, 0.3f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "func " << c.func << " at " << c.x);
        bspshader::SModifierFunction f;
        f.func = c.func;
        // The fields not set here keep their defaults, which leave the bare wave: base 0 and
        // amplitude 1.
        EXPECT_NEAR(f.evaluate(c.x), c.value, 1e-5f);
        // Base, amplitude, phase and frequency: base + value x amp at (t + phase) x freq.
        f.base = 2.0f;
        f.amp = 3.0f;
        f.phase = 0.5f;
        f.freq = 2.0f;
        // Undoes phase and frequency: ((x / 2 + 0.5) + 0.5) x 2 = x + 2, the same point two
        // periods later. Sine at 0.25 thus gives 2 + 3 x 1 = 5. The tolerance is wider because the
        // amplitude scales the error too.
        EXPECT_NEAR(f.evaluate(c.x * 0.5f - 0.5f + 1.0f), 2.0f + 3.0f * c.value, 1e-4f);
    }
}

TEST(BspShaderHelpers, GetModifierFuncReadsTheWaveAndFourNumbers)
{
    bspshader::SModifierFunction f;
    u32 pos = 0;
    // One position runs through all five reads, so the order in the text is fixed: wave, base,
    // amplitude, phase, frequency.
    bspshader::getModifierFunc(f, "triangle 0.5 0.25 0.1 2", pos);
    EXPECT_EQ(f.func, 3);
    EXPECT_FLOAT_EQ(f.base, 0.5f);
    EXPECT_FLOAT_EQ(f.amp, 0.25f);
    EXPECT_FLOAT_EQ(f.phase, 0.1f);
    EXPECT_FLOAT_EQ(f.freq, 2.0f);

    // An unknown wave reads as sine.
    pos = 0;
    // The position must go back to 0, as the call before left it at the end of its text.
    bspshader::getModifierFunc(f, "zigzag", pos);
    EXPECT_EQ(f.func, 0);

    // An empty text changes nothing.
    f.func = 4;
    pos = 0;
    bspshader::getModifierFunc(f, "", pos);
    EXPECT_EQ(f.func, 4);
    // This 0 comes from "zigzag", which had no numbers and so replaced the former 0.5; the empty
    // text then left it alone.
    EXPECT_FLOAT_EQ(f.base, 0.0f);
}

TEST(BspShaderHelpers, BlendFuncDecodesPairsAndShortHands)
{
    struct Case
    {
        const char* text;
        s32 type;
        f32 param0;
        bool transparent;
    };
    // Starting from {type 3, modulate 4, param0 7, transparent}: 7 survives where param0 is unchanged.
    const Case cases[] = {
        {"gl_one gl_zero", 0, 7.0f, false},
        {"gl_one gl_one", 13, 7.0f, true},
        {"gl_src_alpha gl_one_minus_src_alpha", 14, 1.0f / 255.0f, true},
        {"add", 13, 7.0f, true},
        {"filter", 24, 262656.0f, false},
        {"blend", 14, 1.0f / 255.0f, true},
        {"ge128", 15, 0.5f, true},
        {"gt0", 15, 1.0f / 255.0f, true},
        {"gl_dst_color gl_zero", 24, 262656.0f, true},
        {"gl_src_color gl_zero", 24, 263168.0f, false},
        {"gl_one_minus_dst_color gl_one", 24, 262913.0f, true},
        // Without a known second word the packed value is -2.
        {"gl_dst_color", 24, -2.0f, true},
        {"gl_dst_color nothing", 24, -2.0f, true},
        // Unknown first words and the empty text leave everything.
        {"nothing gl_zero", 3, 7.0f, true},
        {"", 3, 7.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Type, param0 and the flag start at values that show whether a call touched them.
        // Modulate keeps its default of 4, which goes into the packed value and must come out
        // unchanged.
        bspshader::SBlendFunc blend;
        blend.type = 3;
        blend.param0 = 7.0f;
        blend.isTransparent = true;
        bspshader::getBlendFunc(c.text, blend);
        EXPECT_EQ(blend.type, c.type);
        EXPECT_FLOAT_EQ(blend.param0, c.param0);
        EXPECT_EQ(blend.isTransparent, c.transparent);
        EXPECT_EQ(blend.modulate, 4);
    }
}

TEST(BspShaderHelpers, CullingAndDepthFunctionWords)
{
    struct Case
    {
        const char* text;
        bool culling;
        s32 depth;
    };
    // Only the first word counts, and only as a whole: "none back" acts as "none", "nonex" as
    // nothing known. Note the sense of isDisabled: it returns false for "none" and "disable", true
    // for everything else. The depth function is 2 for "equal" and 3 otherwise, the empty text
    // included.
    const Case cases[] = {
        {"", true, 3},        {"none", false, 3},    {"disable", false, 3}, {"nonex", true, 3},
        {"none back", false, 3}, {"lequal", true, 3}, {"equal", true, 2},    {"less", true, 3},
        {"equal lequal", true, 2}, {"equalx", true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(bspshader::isDisabled(c.text), c.culling);
        EXPECT_EQ(bspshader::getDepthFunction(c.text), c.depth);
    }
}

class BspShaderTextures : public testing::Test
{
protected:
    BspShaderTextures()
    {
        Files->addFile("textures/a.tga", test::tgaRow({0xFF0000}));
        Files->addFile("textures/b.tga", test::tgaRow({0x00FF00}));
        // A file that exists but cannot be decoded, so that the search has to go on to the next
        // extension.
        Files->addFile("textures/c.jpg", "not a picture");
        Files->addFile("textures/c.tga", test::tgaRow({0x0000FF}));
        // Loose files as tools where case does not count name them.
        Files->addFile("textures/d.TGA", test::tgaRow({0x0000FF}));
        Files->addFile("textures/e.Tga", test::tgaRow({0x0000FF}));
        Files->addFile("textures/F.TGA", test::tgaRow({0x0000FF}));
        // Both spellings exist side by side, to show which one wins.
        Files->addFile("textures/g.tga", test::tgaRow({0x0000FF}));
        Files->addFile("textures/g.TGA", test::tgaRow({0x0000FF}));
    }
    ~BspShaderTextures() override
    {
        // The driver was made over the file system, so it goes first.
        Driver->drop();
        Files->drop();
    }

    std::vector<std::string> names(const core::array<video::ITexture*>& textures) const
    {
        std::vector<std::string> out;
        for (u32 i = 0; i < textures.size(); ++i)
            out.push_back(textures[i] ? textures[i]->getSourceName().c_str() : "-");
        // An entry without a texture shows as "-", which keeps its place in the list visible.
        return out;
    }

    // Must stay ahead of Driver: members are initialised in the order they are declared, and the
    // driver's initialiser uses Files.
    test::MemoryFileSystem* Files = new test::MemoryFileSystem();
    test::RecordingVideoDriver* Driver = new test::RecordingVideoDriver(Files);
};

TEST_F(BspShaderTextures, EachSpaceSeparatedNameGivesOneEntry)
{
    struct Case
    {
        const char* text;
        u32 pos;
        std::vector<std::string> textures;
        u32 posAfter;
    };
    // An extension in the text does not bind the search: "a.jpg" finds a.tga. Two blanks in a row
    // enclose an empty name, which gives a null entry and keeps the later ones in their places. A
    // start at or past the end still gives one null entry, with the position moved by one only
    // when it was exactly at the end.
    const Case cases[] = {
        {"textures/a.jpg textures/b", 0, {"textures/a.tga", "textures/b.tga"}, 26},
        {"textures/a  textures/b", 0, {"textures/a.tga", "-", "textures/b.tga"}, 23},
        {"2 textures/a textures/b", 2, {"textures/a.tga", "textures/b.tga"}, 24},
        // An undecodable ".jpg" falls through to ".tga".
        {"textures/c.png", 0, {"textures/c.tga"}, 15},
        {"textures/missing", 0, {"-"}, 17},
        {"textures/d textures/e textures/F", 0, {"textures/d.TGA", "textures/e.Tga", "textures/F.TGA"}, 33},
        // The lower-case spelling first.
        {"textures/g", 0, {"textures/g.tga"}, 11},
        {".tga", 0, {"-"}, 5},
        {"textures/a", 10, {"-"}, 11},
        {"textures/a", 20, {"-"}, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        core::array<video::ITexture*> textures;
        // A leftover entry: the expected lists do not contain it, so getTextures has to clear the
        // array before filling it.
        textures.push_back(nullptr);
        u32 pos = c.pos;
        bspshader::getTextures(textures, c.text, pos, Files, Driver);
        EXPECT_EQ(names(textures), c.textures);
        EXPECT_EQ(pos, c.posAfter);
    }
}

TEST_F(BspShaderTextures, WithoutFileSystemOrDriverEveryEntryIsEmpty)
{
    core::array<video::ITexture*> textures;
    u32 pos = 0;
    // The text is split just the same, so the number of entries still follows the names and only
    // the textures are missing.
    bspshader::getTextures(textures, "textures/a textures/b", pos, nullptr, Driver);
    EXPECT_EQ(names(textures), (std::vector<std::string>{"-", "-"}));
    pos = 0;
    bspshader::getTextures(textures, "textures/a", pos, Files, nullptr);
    EXPECT_EQ(names(textures), (std::vector<std::string>{"-"}));
}

} // namespace
