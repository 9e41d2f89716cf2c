#pragma once

// A stream over a plain file of the client.

#include "client/resource/CLumoraRawFile.h"
#include "client/resource/CLumoraStream.h"

namespace lumora {

class CLumoraFileStream : public CLumoraStream
{
public:
    CLumoraFileStream() : m_mode(0) {}

    bool Open(const char* name, int mode);
    bool OpenMacOtherPath(const char* name, int mode);
    // Why the last Open found no file; empty after one that opened.
    std::string OpenFailure() const { return m_file.OpenFailure(); }

    int GetLength() override { return m_file.GetLength(); }
    int GetPosition() override { return m_file.GetPosition(); }
    int SetPosition(int position) override { return m_file.Seek(position, 0); }
    int Skip(int count) override { return m_file.Seek(count, 1); }
    int IsReadOnly() override { return m_mode == kLumoraFileRead; }
    int Read(void* buffer, int count) override;
    int Write(const void* buffer, int count) override;
    int Close() override;
    int Seek(int offset, int whence) { return m_file.Seek(offset, whence); }

private:
    CLumoraRawFile m_file;
    int m_mode;
};

} // namespace lumora
