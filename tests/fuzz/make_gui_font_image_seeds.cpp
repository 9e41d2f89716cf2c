// Writes the seed input of gui_font_image_fuzzer: the built-in font's own
// marker image, as the program carries it:
//   make_gui_font_image_seeds fuzz-build/corpus/gui_font_image_fuzzer
// (scripts/fuzz.sh runs it into the fuzzer's corpus).

#include "gui/BuiltInFont.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string path = std::string(argv[1]) + "/builtin_font.bmp";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(vuz::gui::BuiltInFontData), vuz::gui::BuiltInFontDataSize);
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
