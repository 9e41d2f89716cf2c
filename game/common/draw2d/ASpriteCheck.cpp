// What a sprite file must hold before it is used in place: the format keeps
// no guarantee, and every later access is an unchecked offset into the
// loaded buffer.

#include "common/draw2d/ASprite.h"
#include "io/LittleEndian.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

// One record table as the header gives it. Offset and count are raw file values and may point
// anywhere until Tables() has passed.
struct Table
{
    const char* name;
    vuz::s32 offset;
    vuz::s32 count;
    vuz::u32 recordSize;

    std::int64_t begin() const { return offset; }
    // Worked out in 64 bits: a count near 2147483647 times the record size would wrap in 32 bits
    // and pass for a small end.
    std::int64_t end() const { return static_cast<std::int64_t>(offset) + std::int64_t(count) * recordSize; }
};

// Walks the loaded bytes stage by stage and reports the first fault as text. Each stage reads only
// through offsets and counts that an earlier one has proved, so a new check belongs after the
// stages whose results it uses.
class FileCheck
{
public:
    FileCheck(const std::uint8_t* bytes, std::uint32_t length, char* fault, std::size_t faultSize)
        : m_bytes(bytes), m_length(length), m_fault(fault), m_faultSize(faultSize), m_header()
    {
    }

    bool Run()
    {
        // The order matters, and && stops at the first failure. Header() fills m_header,
        // DescriptionArea() bounds the strings and sets m_descUnits, Tables() makes RecordAt()
        // valid, and Frames() proves the child indices with which Nesting() addresses its arrays.
        return Header() && DescriptionArea() && Tables() && Descriptions() && ImageNames() && Modules() && Frames()
            && Anims() && Nesting();
    }

private:
    // Returns false in every case, so a check can report and leave in one statement. The attribute
    // counts the implicit this as argument 1, which makes the format argument 2 and the values
    // start at 3.
    bool Fail(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        const int prefix = std::snprintf(m_fault, m_faultSize, "malformed sprite: ");
        va_list args;
        va_start(args, format);
        std::vsnprintf(m_fault + prefix, m_faultSize - prefix, format, args);
        va_end(args);
        return false;
    }

    bool Header()
    {
        if (m_length < ASpriteData::SIZE)
            return Fail("%u bytes hold no %u-byte header", m_length, ASpriteData::SIZE);
        m_header = ASpriteData::Read(m_bytes);
        // With negative counts refused here, later loops and the vectors sized by the frame count
        // can take them as zero or more. Offsets are judged only in Tables(), where empty tables
        // are exempt.
        const vuz::s32 counts[] = {m_header.m_imageCount, m_header.m_moduleCount, m_header.m_rectCount,
                                   m_header.m_frameCount, m_header.m_fmoduleCount, m_header.m_animCount,
                                   m_header.m_aframeCount};
        for (vuz::s32 count : counts)
            if (count < 0)
                return Fail("negative record count %d", count);
        return true;
    }

    // Widened in place, so it must start on a character boundary and end
    // with a terminated string: every description is read up to its 0.
    bool DescriptionArea()
    {
        // Both ends are 64-bit, so a large offset plus a length cannot wrap to a value below
        // m_length. The two-byte minimum leaves room for at least the terminator.
        const std::int64_t begin = m_header.m_descOffset, end = begin + m_header.m_descLen;
        if (m_header.m_descLen < 2 || begin < ASpriteData::SIZE || end > m_length)
            return Fail("description area of %d bytes at %d is not inside the file of %u bytes after the header",
                        m_header.m_descLen, m_header.m_descOffset, m_length);
        if (begin % 4 != 0)
            return Fail("description area at %d is not 4-aligned", m_header.m_descOffset);
        // Rounded down, so an odd last byte is ignored: a length of 9 gives 4 units, and the
        // terminator is looked for at begin + 6.
        m_descUnits = m_header.m_descLen / 2;
        if (vuz::io::readLE16(m_bytes + begin + 2 * (m_descUnits - 1)) != 0)
            return Fail("description area does not end with a terminated string");
        return true;
    }

    // Between the header and the descriptions, apart from one another: the
    // loader rewrites description offsets in the records and widens the
    // description area in place, and neither may touch another table.
    bool Tables()
    {
        const Table tables[] = {ImageTable(), ModuleTable(), RectTable(), FrameTable(), FModuleTable(), AnimTable(),
                                AFrameTable()};
        // An empty table may carry any offset, since nothing reads it. Ending at or before the
        // description area also keeps a table inside the file, because DescriptionArea() has
        // placed that area within m_length.
        for (const Table& t : tables)
            if (t.count > 0 && (t.begin() < ASpriteData::SIZE || t.end() > m_header.m_descOffset))
                return Fail("%s table of %d records at %d lies outside the record area %u..%d", t.name, t.count,
                            t.offset, ASpriteData::SIZE, m_header.m_descOffset);
        // Comparing addresses visits each pair once and keeps a table from being tested against
        // itself. Ranges are half open, so neighbours may touch: [100, 140) and [140, 180) pass.
        for (const Table& a : tables)
            for (const Table& b : tables)
                if (&a < &b && a.count > 0 && b.count > 0 && a.begin() < b.end() && b.begin() < a.end())
                    return Fail("%s and %s tables overlap", a.name, b.name);
        return true;
    }

    bool Descriptions()
    {
        const struct
        {
            Table table;
            int descAt;
        } described[] = {{ModuleTable(), ASprite::Module::DESC_AT},
                         {FrameTable(), ASprite::Frame::DESC_AT},
                         {AnimTable(), ASprite::Anim::DESC_AT}};
        for (const auto& d : described)
            for (int i = 0; i < d.table.count; ++i) {
                const std::int64_t desc = vuz::io::readLE32s(RecordAt(d.table, i) + d.descAt);
                const std::int64_t unit2 = desc - m_header.m_descOffset;
                // The stored value is an offset from the start of the file. As the last unit is 0,
                // a string starting on any whole unit of the area ends inside it. With the area at
                // 400 and 10 units, 400 to 418 pass when even, while 419 and 420 are refused.
                if (unit2 < 0 || unit2 >= 2 * std::int64_t(m_descUnits) || unit2 % 2 != 0)
                    return Fail("%s %d: description at %lld is not a string of the description area", d.table.name,
                                i, static_cast<long long>(desc));
            }
        return true;
    }

    // Description 0 names the image slots, each name ended by ';': no more
    // names than slots, none longer than the loader takes, and only
    // characters of one byte (text after the last ';' counts as a name).
    bool ImageNames()
    {
        if (m_header.m_imageCount == 0)
            return true;
        int names = 0;
        int length = 0;
        // The loop needs no bound of its own: DescriptionArea() has proved that a 0 unit closes
        // the area, so the scan stops there at the latest.
        for (std::int64_t at = m_header.m_descOffset;; at += 2) {
            const vuz::u16 unit = vuz::io::readLE16(m_bytes + at);
            if (unit == 0)
                return true;
            if (unit == ';') {
                // Until it is raised here, names is the zero-based number of the name being read,
                // which is what the fault texts below print.
                if (++names > m_header.m_imageCount)
                    return Fail("description 0 names more than the %d image slots", m_header.m_imageCount);
                length = 0;
            } else if (++length > ASprite::MAX_IMAGE_NAME) {
                // A name of exactly the maximum length passes; the ';' is not counted.
                return Fail("image name %d is longer than %d characters", names, ASprite::MAX_IMAGE_NAME);
            } else if (unit & 0xFF00) {
                return Fail("image name %d holds the character 0x%04X", names, unit);
            }
        }
    }

    // Module 0's description gives the size the sprite was drawn for. A
    // sprite without images paints nothing, so its modules name no slot.
    bool Modules()
    {
        if (m_header.m_moduleCount == 0)
            return Fail("no module");
        for (int m = 0; m < m_header.m_moduleCount && m_header.m_imageCount > 0; ++m) {
            const ASprite::Module module = ASprite::Module::Read(RecordAt(ModuleTable(), m));
            if (module.image < 0 || module.image >= m_header.m_imageCount)
                return Fail("module %d cuts from image slot %d of %d", m, module.image, m_header.m_imageCount);
        }
        return true;
    }

    bool Frames()
    {
        for (int f = 0; f < m_header.m_frameCount; ++f) {
            const ASprite::Frame frame = ReadFrame(f);
            if (!InTable(frame.startFModule, frame.numFModules, m_header.m_fmoduleCount))
                return Fail("frame %d: items [%d, %d) lie outside the frame-module table of %d", f,
                            frame.startFModule, frame.startFModule + frame.numFModules, m_header.m_fmoduleCount);
            if (!InTable(frame.startRect, frame.numRects, m_header.m_rectCount))
                return Fail("frame %d: rectangles [%d, %d) lie outside the rectangle table of %d", f,
                            frame.startRect, frame.startRect + frame.numRects, m_header.m_rectCount);
            // Items are read only after their range has been proved. The flag decides which table
            // the index counts in, and so which limit applies.
            for (int i = 0; i < frame.numFModules; ++i) {
                const ASprite::FModule item = ReadItem(frame, i);
                const bool child = item.flags & ASprite::FLAG_CHILD_FRAME;
                if (item.index >= (child ? m_header.m_frameCount : m_header.m_moduleCount))
                    return Fail("frame %d item %d: %s %u does not exist", f, i, child ? "frame" : "module",
                                item.index);
            }
        }
        return true;
    }

    bool Anims()
    {
        for (int a = 0; a < m_header.m_animCount; ++a) {
            const ASprite::Anim anim = ASprite::Anim::Read(RecordAt(AnimTable(), a));
            if (!InTable(anim.startFrame, anim.numFrames, m_header.m_aframeCount))
                return Fail("animation %d: steps [%d, %d) lie outside the animation-frame table of %d", a,
                            anim.startFrame, anim.startFrame + anim.numFrames, m_header.m_aframeCount);
            // Steps too are read only once their range is known to lie in the table; an animation
            // with none passes.
            for (int s = 0; s < anim.numFrames; ++s) {
                const ASprite::AFrame step = ASprite::AFrame::Read(RecordAt(AFrameTable(), anim.startFrame + s));
                if (step.frame >= m_header.m_frameCount)
                    return Fail("animation %d step %d: frame %u does not exist", a, s, step.frame);
            }
        }
        return true;
    }

    // Depth first without recursion: a frame met again on its own path is a
    // cycle, and a chain deeper than the painter's recursion can take is
    // refused as well.
    bool Nesting()
    {
        // UNSEEN frames have not been entered, ON_PATH frames are still open on the current chain,
        // and DONE frames have their final depth.
        enum { UNSEEN, ON_PATH, DONE };
        std::vector<int> state(m_header.m_frameCount, UNSEEN);
        // Levels from a frame down to its deepest child, itself included, so a frame without
        // children counts 1.
        std::vector<int> depth(m_header.m_frameCount, 1);
        struct Step
        {
            // The frame being walked and the item to resume at when the walk comes back from a
            // child.
            int frame, nextItem;
        };
        std::vector<Step> path;
        for (int root = 0; root < m_header.m_frameCount; ++root) {
            // Frames reached from an earlier root are already closed and need no second walk.
            if (state[root] != UNSEEN)
                continue;
            state[root] = ON_PATH;
            path.push_back(Step{root, 0});
            while (!path.empty()) {
                // Copied out, as the entry is popped below before its frame number is last used.
                const int frame = path.back().frame;
                const ASprite::Frame record = ReadFrame(frame);
                // With every item seen the depth is final, so it is tested and handed to the
                // parent. For frame 0 holding 1 holding 2, frame 2 closes at 1, frame 1 at 2 and
                // frame 0 at 3.
                if (path.back().nextItem == record.numFModules) {
                    state[frame] = DONE;
                    path.pop_back();
                    if (depth[frame] > ASprite::MAX_FRAME_NESTING)
                        return Fail("frame %d nests child frames more than %d deep", frame,
                                    ASprite::MAX_FRAME_NESTING);
                    if (!path.empty())
                        depth[path.back().frame] = std::max(depth[path.back().frame], depth[frame] + 1);
                    continue;
                }
                // The position advances before a child is pushed, so the parent resumes at its
                // next item instead of entering the same child again.
                const ASprite::FModule item = ReadItem(record, path.back().nextItem++);
                if (!(item.flags & ASprite::FLAG_CHILD_FRAME))
                    continue;
                const int child = item.index;
                if (state[child] == ON_PATH)
                    return Fail("frame %d contains itself through its child frames", child);
                // A child shared by several frames is walked once and its known depth reused;
                // walking it for each use could multiply the work at every level.
                if (state[child] == DONE) {
                    depth[frame] = std::max(depth[frame], depth[child] + 1);
                } else {
                    state[child] = ON_PATH;
                    path.push_back(Step{child, 0});
                }
            }
        }
        return true;
    }

    // An empty range reads nothing, wherever it starts.
    static bool InTable(vuz::s32 start, vuz::s32 count, vuz::s32 tableCount)
    {
        // Widened before adding: start 2147483647 with count 1 gives 2147483648, which exceeds any
        // table count instead of wrapping negative. A range ending exactly at tableCount passes.
        return count == 0 || (start >= 0 && count > 0 && static_cast<std::int64_t>(start) + count <= tableCount);
    }

    // Tests nothing itself: the table must have passed Tables() and the index must lie below its
    // count.
    const std::uint8_t* RecordAt(const Table& table, int index) const
    {
        return m_bytes + table.offset + static_cast<std::size_t>(index) * table.recordSize;
    }

    ASprite::Frame ReadFrame(int f) const { return ASprite::Frame::Read(RecordAt(FrameTable(), f)); }

    // Counts i from the frame's first item, so the frame's range must have passed InTable() first.
    ASprite::FModule ReadItem(const ASprite::Frame& frame, int i) const
    {
        return ASprite::FModule::Read(RecordAt(FModuleTable(), frame.startFModule + i));
    }

    // The table builders read m_header, so they mean something only after Header() has filled it.
    // Their names appear in the fault texts.
    Table ImageTable() const { return {"image", m_header.m_imageOffset, m_header.m_imageCount, ASprite::Image::SIZE}; }
    Table ModuleTable() const
    {
        return {"module", m_header.m_moduleOffset, m_header.m_moduleCount, ASprite::Module::SIZE};
    }
    Table RectTable() const { return {"rectangle", m_header.m_rectOffset, m_header.m_rectCount, ASprite::ARect::SIZE}; }
    Table FrameTable() const { return {"frame", m_header.m_frameOffset, m_header.m_frameCount, ASprite::Frame::SIZE}; }
    Table FModuleTable() const
    {
        return {"frame-module", m_header.m_fmoduleOffset, m_header.m_fmoduleCount, ASprite::FModule::SIZE};
    }
    Table AnimTable() const { return {"animation", m_header.m_animOffset, m_header.m_animCount, ASprite::Anim::SIZE}; }
    Table AFrameTable() const
    {
        return {"animation-frame", m_header.m_aframeOffset, m_header.m_aframeCount, ASprite::AFrame::SIZE};
    }

    const std::uint8_t* m_bytes;
    std::uint32_t m_length;
    char* m_fault;
    std::size_t m_faultSize;
    ASpriteData m_header;
    // Whole 16-bit units in the description area; stays 0 until DescriptionArea() has accepted its
    // bounds.
    vuz::s32 m_descUnits = 0;
};

} // namespace

// The fault buffer is written only on failure; after true it still holds what the caller had in
// it.
bool ASprite::CheckFile(const std::uint8_t* bytes, std::uint32_t length, char* fault, std::size_t faultSize)
{
    return FileCheck(bytes, length, fault, faultSize).Run();
}
