// contentgen <content dir> <data dir> [<program dir>]: writes the game's data
// folder, and the online client's packs into the program's folder.
// contentgen --builtin-font <content dir> <source .cpp>: writes the engine's
// built-in GUI font as a C++ source.

#include "contentgen/Generator.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Returns the process exit code: 1 with the reason on stderr, or 0 whether the source was written
// or left unchanged.
int writeBuiltInFont(const char* contentDir, const char* sourcePath)
{
    std::string error;
    bool written = false;
    if (!contentgen::generateBuiltInFontSource(contentDir, sourcePath, written, error)) {
        std::fprintf(stderr, "contentgen: %s\n", error.c_str());
        return 1;
    }
    std::printf("contentgen: built-in font %s\n", written ? "written" : "unchanged");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Tested before the general argument count, since a full --builtin-font call also has argc 4
    // and would otherwise pass for a content, data and program folder call. Wrong usage exits with
    // 2, a failed run with 1.
    if (argc >= 2 && std::strcmp(argv[1], "--builtin-font") == 0) {
        if (argc != 4) {
            std::fprintf(stderr, "usage: contentgen --builtin-font <content dir> <source .cpp>\n");
            return 2;
        }
        return writeBuiltInFont(argv[2], argv[3]);
    }
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: contentgen <content dir> <data dir> [<program dir>]\n"
                             "       contentgen --builtin-font <content dir> <source .cpp>\n");
        return 2;
    }
    contentgen::GenerateReport report;
    std::string error;
    // Checked before data/ is touched, so a bad table changes nothing.
    contentgen::DataFiles programFiles;
    // Without a program folder the build is skipped and programFiles stays empty. The result
    // serves as a check and, at the end, for the pack count; generateProgramFiles is given the
    // content folder, not these files.
    if (argc == 4 && !contentgen::buildProgramFiles(argv[1], programFiles, error)) {
        std::fprintf(stderr, "contentgen: %s\n", error.c_str());
        return 1;
    }
    if (!contentgen::generateContent(argv[1], argv[2], report, error)) {
        std::fprintf(stderr, "contentgen: %s\n", error.c_str());
        return 1;
    }
    // Arguments are matched to the format by position alone, so a new count has to be added at the
    // same place in both. %ju needs a uintmax_t argument.
    std::printf("contentgen: %d string files, %d scripts, %d effects, %d music tracks, %d sprites with %d sheets,"
                " %d pictures, %d fonts, %d backgrounds with %d textures, %d actor files, %d physics maps,"
                " %d level XML files, %ju bytes (%d files written, %d stale removed)\n",
                report.stringFiles, report.scriptFiles, report.effectFiles, report.musicFiles, report.spriteFiles,
                report.spriteImages, report.pictureFiles, report.fontFiles, report.backgroundFiles,
                report.backgroundImages, report.actorFiles, report.physicsFiles, report.levelXmlFiles,
                report.totalBytes, report.writtenFiles, report.removedFiles);
    // Runs last, so a failure here exits with 1 although the data folder has already been
    // generated and its summary printed. The count in the message is of all packs built, while
    // written tells how many of them generateProgramFiles reports as written.
    if (argc == 4) {
        int written = 0;
        if (!contentgen::generateProgramFiles(argv[1], argv[3], written, error)) {
            std::fprintf(stderr, "contentgen: %s\n", error.c_str());
            return 1;
        }
        std::printf("contentgen: %zu online client packs (%d written)\n", programFiles.size(), written);
    }
    return 0;
}
