/*
 * Confines reads to a fixed stretch of another file and renumbers its positions from 0. The window
 * keeps its own Pos and passes an absolute position with each read, so several windows can share
 * one file. Without a file, reads return 0.
 */
#include "io/CLimitReadFile.h"

namespace vuz {
namespace io {

namespace {
// A window placed near the end of the 32-bit range must not wrap its positions.
bool fitsPosition(s64 position) { return position <= 0x7FFFFFFF; }
} // namespace

CLimitReadFile::CLimitReadFile(IReadFile* alreadyOpenedFile, s32 areaSize, const c8* name)
    : Filename(name), AreaSize(areaSize), AreaStart(0), Pos(0), File(alreadyOpenedFile)
{
    if (File) {
        File->grab();
        // The file must already stand at the start of the stretch when the window is made; later
        // moves of the file do not shift it.
        AreaStart = File->getPos();
    }
}

CLimitReadFile::~CLimitReadFile()
{
    if (File)
        File->drop();
}

// Reads at a given place without moving Pos. With an AreaSize of 100, 20 bytes asked at 90 become
// 10.
s32 CLimitReadFile::read(void* buffer, u32 sizeToRead, s32 position)
{
    if (!File || position < 0 || position > AreaSize)
        return 0;
    s64 amount = sizeToRead;
    if (position + amount > AreaSize)
        amount = static_cast<s64>(AreaSize) - position;
    if (amount <= 0 || !fitsPosition(static_cast<s64>(AreaStart) + position))
        return 0;
    return File->read(buffer, static_cast<u32>(amount), AreaStart + position);
}

s32 CLimitReadFile::read(void* buffer, u32 sizeToRead)
{
    if (!File)
        return 0;
    s64 amount = sizeToRead;
    if (amount > static_cast<s64>(AreaSize) - Pos)
        amount = static_cast<s64>(AreaSize) - Pos;
    if (amount <= 0 || !fitsPosition(static_cast<s64>(AreaStart) + Pos))
        return 0;
    const s32 r = File->read(buffer, static_cast<u32>(amount), AreaStart + Pos);
    // Moves by what was really read; a result of 0 or less leaves Pos alone.
    if (r > 0)
        Pos += r;
    return r;
}

// Clamps instead of refusing: in a window of 100, moving 20 on from 90 lands at 100.
bool CLimitReadFile::seek(s32 finalPos, bool relativeMovement)
{
    s64 target = relativeMovement ? static_cast<s64>(Pos) + finalPos : finalPos;
    if (target < 0)
        target = 0;
    if (target > AreaSize)
        target = AreaSize;
    Pos = static_cast<s32>(target);
    return true;
}

IReadFile* createLimitReadFile(const c8* fileName, IReadFile* alreadyOpenedFile, s32 areaSize)
{
    return new CLimitReadFile(alreadyOpenedFile, areaSize, fileName);
}

} // namespace io
} // namespace vuz
