// contentgen <content dir> <data dir>: writes the game's data folder.

#include "contentgen/Generator.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: contentgen <content dir> <data dir>\n");
        return 2;
    }
    contentgen::GenerateReport report;
    std::string error;
    if (!contentgen::generateContent(argv[1], argv[2], report, error)) {
        std::fprintf(stderr, "contentgen: %s\n", error.c_str());
        return 1;
    }
    std::printf("contentgen: %d string files, %d scripts, %d effects, %d music tracks, %d sprites with %d sheets,"
                " %d pictures, %d fonts, %d backgrounds with %d textures, %d actor files, %d physics maps,"
                " %d level XML files, %ju bytes (%d files written, %d stale removed)\n",
                report.stringFiles, report.scriptFiles, report.effectFiles, report.musicFiles, report.spriteFiles,
                report.spriteImages, report.pictureFiles, report.fontFiles, report.backgroundFiles,
                report.backgroundImages, report.actorFiles, report.physicsFiles, report.levelXmlFiles,
                report.totalBytes, report.writtenFiles, report.removedFiles);
    return 0;
}
