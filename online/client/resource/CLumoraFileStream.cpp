/*
 * Passes stream calls on to a raw file and remembers the open mode, which IsReadOnly compares with
 * plain reading.
 */
#include "client/resource/CLumoraFileStream.h"

namespace lumora {

bool CLumoraFileStream::Open(const char* name, int mode)
{
    m_mode = mode;
    return m_file.Open(name, mode);
}

bool CLumoraFileStream::OpenMacOtherPath(const char* name, int mode)
{
    m_mode = mode;
    return m_file.OpenMacOtherPath(name, mode);
}

int CLumoraFileStream::Read(void* buffer, int count)
{
    // A negative count must stop here, as the cast to unsigned would make it huge.
    return count > 0 ? m_file.Read(buffer, static_cast<unsigned>(count)) : 0;
}

int CLumoraFileStream::Write(const void* buffer, int count)
{
    return count > 0 ? m_file.Write(buffer, static_cast<unsigned>(count)) : 0;
}

int CLumoraFileStream::Close()
{
    m_file.Close();
    return 0;
}

} // namespace lumora
