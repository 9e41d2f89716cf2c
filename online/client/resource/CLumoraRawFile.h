#pragma once

// A plain C file of the client, opened below a path prefix.

#include "io/ReadableFile.h"

#include <cstdio>
#include <string>

constexpr int kLumoraPathSize = 512;

// Prefixes of the client's plain files and of its other folder; both
// empty, so names are taken relative to the working folder.
extern char g_lmoResourcePath[kLumoraPathSize];
extern char g_lmoSavePath[kLumoraPathSize];

namespace lumora {

// Open modes: read, write (2 or 4) and append (8).
constexpr int kLumoraFileRead = 1;
constexpr int kLumoraFileWrite = 2;
constexpr int kLumoraFileAppend = 8;

class CLumoraRawFile
{
public:
    CLumoraRawFile() : m_file(nullptr) {}
    virtual ~CLumoraRawFile() { Close(); }

    bool Open(const char* name, int mode);
    bool OpenMacOtherPath(const char* name, int mode);
    int Read(void* buffer, unsigned count);
    int Write(const void* buffer, unsigned count);
    int GetPosition();
    int GetLength();
    // whence 0, 1, 2: from the start, the position, the end. 1 when the
    // seek succeeded, 0 when it failed or whence is anything else.
    int Seek(int offset, int whence);
    void Close();
    bool IsOpen() const { return m_file != nullptr; }
    // Why the last Open found no file: "missing", "permission denied", "a
    // folder", ... (io/ReadableFile.h); empty after one that opened.
    std::string OpenFailure() const { return vuz::io::describeFileOpenError(m_openError); }

    CLumoraRawFile(const CLumoraRawFile&) = delete;
    CLumoraRawFile& operator=(const CLumoraRawFile&) = delete;

private:
    bool openBelow(const char* prefix, const char* name, int mode);

    std::FILE* m_file;
    vuz::io::SFileOpenError m_openError;
};

} // namespace lumora
