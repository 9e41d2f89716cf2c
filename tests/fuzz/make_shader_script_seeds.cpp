// Writes the seed inputs of shader_script_fuzzer: shader scripts with the
// lines the shader node reads, and entity text.
//   make_shader_script_seeds fuzz-build/corpus/shader_script_fuzzer
// (scripts/fuzz.sh runs it into the fuzzer's corpus).

#include "SeedFile.h"

#include <cstdio>
#include <initializer_list>
#include <string>

namespace {

// Ends every line with a carriage return and a line feed, the last one included: "a" and "b"
// become "a\r\nb\r\n".
std::string crlf(std::initializer_list<const char*> lines)
{
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + "\r\n";
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string folder = test::corpusFolder(argc, argv);
    if (folder.empty())
        return 2;

    // One shader with three stages, each in its own inner braces. The lines before the first stage
    // belong to the shader as a whole.
    const std::string stages = crlf({"textures/base_wall/concrete", "{", "surfaceparm trans", "cull none",
                                     "deformvertexes wave 100 sin 2 1 0 0.5", "{", "map $lightmap", "rgbgen identity",
                                     "}", "{", "map textures/a.tga", "blendfunc gl_dst_color gl_zero",
                                     "tcmod scroll 0.5 -0.25", "tcmod rotate 90", "tcmod scale 2 2",
                                     "tcmod stretch triangle 1 0.5 0 1", "rgbgen wave inversesawtooth 0 1 0 2",
                                     "depthfunc equal", "depthwrite", "}", "{", "animmap 2 textures/a.tga textures/b",
                                     "alphafunc ge128", "tcgen environment", "}", "}"});
    // Two shaders in one script, with a number in exponent form (-2.25e1 is -22.5), a quoted file
    // name holding a space and a comment after a value.
    const std::string deforms = crlf({"models/flag", "{", "deformvertexes bulge 1.5 -2.25e1 0.75", "{",
                                      "clampmap textures/a.tga", "tcmod turb 0 0.1 0 0.2", "}", "}", "models/sprite",
                                      "{", "deformvertexes autosprite2", "{", "map \"textures/a b.tga\"",
                                      "rgbgen vertex // comment", "}", "}"});
    // Entity text is written with plain line feeds, without crlf().
    const std::string entities = "{\n\"classname\" \"worldspawn\"\n\"message\" \"a level\"\n}\n"
                                 "{\n\"classname\" \"light\"\n\"origin\" \"0 8 -16\"\n}\n";

    // The same stages with line feeds alone, as many scripts come.
    std::string lineFeeds;
    // Dropping the carriage returns from the finished text keeps the two seeds alike in everything
    // but their line ends.
    for (char c : stages)
        if (c != '\r')
            lineFeeds += c;

    // Writing stops at the first failure, which makes the exit code 1.
    const bool written = test::writeSeedFile(folder, "stages.shader", stages)
        && test::writeSeedFile(folder, "stages_lf.shader", lineFeeds)
        && test::writeSeedFile(folder, "deforms.shader", deforms)
        && test::writeSeedFile(folder, "entities.txt", entities);
    return written ? 0 : 1;
}
