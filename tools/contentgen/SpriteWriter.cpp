/*
 * Turns a SpriteData into the bytes of a sprite file, and fits a frame's box around the items
 * placed in it. writeSprite first runs checkSprite, where an empty string means no fault; the
 * later narrowing casts and lookups lean on those checks. It then takes the table offsets from
 * layOut, gathers the texts in one Descriptions object, and writes header, tables and text in the
 * order layOut assumed, so the two must change together. fitFrameBox stands apart: writeSprite
 * stores the boxes as it finds them, so fitting has to come before writing.
 */
#include "SpriteWriter.h"

#include "ByteWriter.h"

#include <algorithm>
#include <limits>
#include <map>

namespace contentgen {

namespace {

// 32767, the largest start or per-record count accepted. These values are written with put16, and
// up to this bound they read the same as signed or unsigned.
const std::int32_t kMaxTableStart = std::numeric_limits<std::int16_t>::max();

std::string checkImageNames(const SpriteData& sprite)
{
    for (const SpriteImage& image : sprite.Images) {
        if (image.Name.empty() || image.Name.size() >= 255)
            return "image name \"" + image.Name + "\" is empty or 255 characters or longer";
        // writeSprite widens names char by char into 16-bit units and ends each with ';'. A ';'
        // inside a name would split it in two, and a byte from 0x80 up would not widen to the
        // character it encodes. Taking c as unsigned makes the comparison work where char is
        // signed.
        for (unsigned char c : image.Name)
            if (c >= 0x80 || c == ';')
                return "image name \"" + image.Name + "\" holds a character that is not plain ASCII or is ';'";
        if (image.Width <= 0 || image.Height <= 0)
            return "image \"" + image.Name + "\" has no size";
    }
    return {};
}

// Depth-first over child frames: a frame met again on its own path is a cycle.
bool frameCycles(const SpriteData& sprite, std::size_t frame, std::vector<int>& state)
{
    // States are 0 for not visited, 1 for on the current path, and 2 for finished without meeting
    // a cycle. A frame placed by two parents is in state 2 the second time, so sharing a child is
    // not mistaken for a cycle.
    if (state[frame] == 1)
        return true;
    if (state[frame] == 2)
        return false;
    state[frame] = 1;
    for (const SpriteFModule& item : sprite.Frames[frame].FModules)
        if ((item.Flags & 0x10) && item.Index < sprite.Frames.size() && frameCycles(sprite, item.Index, state))
            return true;
    state[frame] = 2;
    return false;
}

std::string checkFrames(const SpriteData& sprite)
{
    std::size_t fmodules = 0, rects = 0;
    for (std::size_t f = 0; f < sprite.Frames.size(); ++f) {
        const SpriteFrame& frame = sprite.Frames[f];
        // At this point the sums are where this frame's entries start. The starts and the
        // per-frame counts are bounded, not the totals: if frame 0 holds 32767 items, frame 1 may
        // start at 32767 and hold ten more, but a frame 2 would start at 32777 and is refused,
        // even when empty.
        if (fmodules > kMaxTableStart || rects > kMaxTableStart || frame.FModules.size() > kMaxTableStart
            || frame.Rects.size() > kMaxTableStart)
            return "frame " + std::to_string(f) + " lies past what 16-bit table starts reach";
        for (const SpriteFModule& item : frame.FModules) {
            // Bit 0x10 decides which table Index points into: frames when set, modules when clear.
            const bool child = item.Flags & 0x10;
            if (item.Index >= (child ? sprite.Frames.size() : sprite.Modules.size()))
                return "frame " + std::to_string(f) + " places a " + (child ? "frame" : "module") + " that does not exist";
        }
        fmodules += frame.FModules.size();
        rects += frame.Rects.size();
    }
    // Shared by the searches from each frame, so a subtree that was finished once is not walked
    // again.
    std::vector<int> state(sprite.Frames.size(), 0);
    for (std::size_t f = 0; f < sprite.Frames.size(); ++f)
        if (frameCycles(sprite, f, state))
            return "frame " + std::to_string(f) + " contains itself through its child frames";
    return {};
}

std::string checkAnims(const SpriteData& sprite)
{
    std::size_t aframes = 0;
    for (std::size_t a = 0; a < sprite.Anims.size(); ++a) {
        const SpriteAnim& anim = sprite.Anims[a];
        if (anim.AFrames.empty())
            return "animation " + std::to_string(a) + " has no step";
        // Same rule as for frames: aframes is still the start of this animation's steps here,
        // before its own count is added.
        if (aframes > kMaxTableStart || anim.AFrames.size() > kMaxTableStart)
            return "animation " + std::to_string(a) + " lies past what 16-bit table starts reach";
        for (const SpriteAFrame& step : anim.AFrames)
            if (step.Frame >= sprite.Frames.size())
                return "animation " + std::to_string(a) + " shows a frame that does not exist";
        aframes += anim.AFrames.size();
    }
    return {};
}

// The description area: strings of 16-bit units, each ended by 0. Equal
// strings share one place; offsets are counted from the area's start.
class Descriptions
{
public:
    // Returns a byte offset, twice the unit index. If "ab;" is added first it gets offset 0 and
    // fills four units with its ending 0, so the next new string gets offset 8.
    std::uint32_t add(const std::u16string& text)
    {
        const auto known = Offsets.find(text);
        if (known != Offsets.end())
            return known->second;
        const std::uint32_t offset = static_cast<std::uint32_t>(Units.size() * 2);
        Units.insert(Units.end(), text.begin(), text.end());
        Units.push_back(0);
        Offsets.emplace(text, offset);
        return offset;
    }

    std::uint32_t byteLength() const { return static_cast<std::uint32_t>(Units.size() * 2); }
    const std::vector<char16_t>& units() const { return Units; }

private:
    std::vector<char16_t> Units;
    std::map<std::u16string, std::uint32_t> Offsets;
};

// Byte offsets of the tables from the start of the file, and the totals of the entries that lie
// nested in frames and animations.
struct Layout
{
    std::uint32_t Image, Module, Rect, Frame, FModule, Anim, AFrame, Desc;
    std::uint32_t RectCount, FModuleCount, AFrameCount;
};

Layout layOut(const SpriteData& sprite)
{
    // The zero initialization matters: the three counts are summed up from it.
    Layout l{};
    for (const SpriteFrame& frame : sprite.Frames) {
        l.RectCount += static_cast<std::uint32_t>(frame.Rects.size());
        l.FModuleCount += static_cast<std::uint32_t>(frame.FModules.size());
    }
    for (const SpriteAnim& anim : sprite.Anims)
        l.AFrameCount += static_cast<std::uint32_t>(anim.AFrames.size());
    // Each table starts where the one before it ends. Rects lie ahead of the frames that own them,
    // unlike fmodules and aframes, which follow their owners. Desc depends on record counts alone,
    // so it is known before any text is gathered.
    l.Image = kSpriteHeaderSize;
    l.Module = l.Image + kSpriteImageSize * static_cast<std::uint32_t>(sprite.Images.size());
    l.Rect = l.Module + kSpriteModuleSize * static_cast<std::uint32_t>(sprite.Modules.size());
    l.Frame = l.Rect + kSpriteRectSize * l.RectCount;
    l.FModule = l.Frame + kSpriteFrameSize * static_cast<std::uint32_t>(sprite.Frames.size());
    l.Anim = l.FModule + kSpriteFModuleSize * l.FModuleCount;
    l.AFrame = l.Anim + kSpriteAnimSize * static_cast<std::uint32_t>(sprite.Anims.size());
    l.Desc = l.AFrame + kSpriteAFrameSize * l.AFrameCount;
    return l;
}

void writeHeader(ByteWriter& out, const SpriteData& sprite, const Layout& l, std::uint32_t descLen)
{
    // The text length leads, then the seven record counts, then the eight offsets, with counts and
    // offsets in the same table order. descLen has to be taken after the last string was added.
    const std::uint32_t fields[16] = {descLen,
                                      static_cast<std::uint32_t>(sprite.Images.size()),
                                      static_cast<std::uint32_t>(sprite.Modules.size()),
                                      l.RectCount,
                                      static_cast<std::uint32_t>(sprite.Frames.size()),
                                      l.FModuleCount,
                                      static_cast<std::uint32_t>(sprite.Anims.size()),
                                      l.AFrameCount,
                                      l.Image,
                                      l.Module,
                                      l.Rect,
                                      l.Frame,
                                      l.FModule,
                                      l.Anim,
                                      l.AFrame,
                                      l.Desc};
    for (std::uint32_t field : fields)
        out.put32(field);
}

void writeModules(ByteWriter& out, const SpriteData& sprite, const std::vector<std::uint32_t>& descs)
{
    for (std::size_t m = 0; m < sprite.Modules.size(); ++m) {
        const SpriteModule& module = sprite.Modules[m];
        out.put32(0);
        out.put32(static_cast<std::uint32_t>(module.Image));
        for (float value : {module.UMin, module.VMin, module.UMax, module.VMax})
            out.putFloat(value);
        out.put16(static_cast<std::uint16_t>(module.SizeX));
        out.put16(static_cast<std::uint16_t>(module.SizeY));
        out.put32(descs[m]);
    }
}

void writeFrames(ByteWriter& out, const SpriteData& sprite, const std::vector<std::uint32_t>& descs)
{
    // Running sums that give each frame the index, not the byte offset, of its first fmodule and
    // rect. Frames with 3, 0 and 2 fmodules get the starts 0, 3 and 3. This holds because
    // writeSprite writes the nested entries in the same frame order.
    std::uint32_t fmodule = 0, rect = 0;
    for (std::size_t f = 0; f < sprite.Frames.size(); ++f) {
        const SpriteFrame& frame = sprite.Frames[f];
        out.put16(static_cast<std::uint16_t>(frame.FModules.size()));
        out.put16(static_cast<std::uint16_t>(frame.Rects.size()));
        for (std::int32_t value : {frame.MinX, frame.MaxX, frame.MinY, frame.MaxY})
            out.put32(static_cast<std::uint32_t>(value));
        // The cast loses nothing, since checkFrames has bounded the start of each frame. The sum
        // after the last frame may be larger, but it is not written.
        out.put16(static_cast<std::uint16_t>(fmodule));
        out.put16(static_cast<std::uint16_t>(rect));
        out.put32(descs[f]);
        fmodule += static_cast<std::uint32_t>(frame.FModules.size());
        rect += static_cast<std::uint32_t>(frame.Rects.size());
    }
}

void writeAnims(ByteWriter& out, const SpriteData& sprite, const std::vector<std::uint32_t>& descs)
{
    // Index of the animation's first step, summed as in writeFrames and bounded by checkAnims.
    std::uint32_t aframe = 0;
    for (std::size_t a = 0; a < sprite.Anims.size(); ++a) {
        out.put16(static_cast<std::uint16_t>(sprite.Anims[a].AFrames.size()));
        out.put16(static_cast<std::uint16_t>(aframe));
        out.put32(0);
        out.put32(descs[a]);
        aframe += static_cast<std::uint32_t>(sprite.Anims[a].AFrames.size());
    }
}

} // namespace

std::string checkSprite(const SpriteData& sprite)
{
    if (sprite.Modules.empty())
        return "a sprite needs module 0, which carries its design size";
    for (std::size_t m = 0; m < sprite.Modules.size(); ++m) {
        const SpriteModule& module = sprite.Modules[m];
        if (module.SizeX <= 0 || module.SizeY <= 0)
            return "module " + std::to_string(m) + " has no size";
        // With no images the limit is still 1, so a sprite without sheets may have modules,
        // provided they name image 0.
        if (module.Image < 0 || static_cast<std::size_t>(module.Image) >= std::max<std::size_t>(sprite.Images.size(), 1))
            return "module " + std::to_string(m) + " cuts from an image slot that does not exist";
    }
    // The three checks have all run before the loop starts, so none may rely on another having
    // passed; the first fault in this order is reported.
    for (const std::string& fault : {checkImageNames(sprite), checkFrames(sprite), checkAnims(sprite)})
        if (!fault.empty())
            return fault;
    return {};
}

// On a fault the result is empty and the reason goes to error, which may be null. On success error
// is left untouched, so callers should test the result and not an old message.
std::vector<std::uint8_t> writeSprite(const SpriteData& sprite, std::string* error)
{
    const std::string fault = checkSprite(sprite);
    if (!fault.empty()) {
        if (error)
            *error = fault;
        return {};
    }
    const Layout layout = layOut(sprite);

    Descriptions text;
    std::u16string names;
    for (const SpriteImage& image : sprite.Images)
        names += std::u16string(image.Name.begin(), image.Name.end()) + u";";
    // Must be the first string added. No record holds its offset, so it is found at the very start
    // of the description area. Images "a" and "b" give "a;b;".
    text.add(names);
    // Adds each record's text and returns file offsets, one per record in record order, for the
    // table writers to index. It changes text, so these calls must come before the header asks for
    // its length.
    auto describe = [&](const auto& records) {
        std::vector<std::uint32_t> offsets;
        for (const auto& record : records)
            offsets.push_back(layout.Desc + text.add(record.Desc));
        return offsets;
    };
    const std::vector<std::uint32_t> moduleDescs = describe(sprite.Modules);
    const std::vector<std::uint32_t> frameDescs = describe(sprite.Frames);
    const std::vector<std::uint32_t> animDescs = describe(sprite.Anims);

    ByteWriter out;
    writeHeader(out, sprite, layout, text.byteLength());
    for (const SpriteImage& image : sprite.Images) {
        out.put32(static_cast<std::uint32_t>(image.Width));
        out.put32(static_cast<std::uint32_t>(image.Height));
    }
    writeModules(out, sprite, moduleDescs);
    for (const SpriteFrame& frame : sprite.Frames)
        for (const SpriteRect& r : frame.Rects)
            for (std::int32_t value : {r.Left, r.Top, r.Right, r.Bottom})
                out.put32(static_cast<std::uint32_t>(value));
    writeFrames(out, sprite, frameDescs);
    for (const SpriteFrame& frame : sprite.Frames)
        for (const SpriteFModule& item : frame.FModules) {
            out.put16(item.Index);
            // Going through uint16_t keeps the bits of a negative position: -3 is written as
            // 0xFFFD.
            out.put16(static_cast<std::uint16_t>(item.X));
            out.put16(static_cast<std::uint16_t>(item.Y));
            out.put8(0);
            out.put8(item.Flags);
        }
    writeAnims(out, sprite, animDescs);
    for (const SpriteAnim& anim : sprite.Anims)
        for (const SpriteAFrame& step : anim.AFrames) {
            out.put16(step.Frame);
            out.put16(step.Time);
            out.put16(static_cast<std::uint16_t>(step.X));
            out.put16(static_cast<std::uint16_t>(step.Y));
            out.put32(static_cast<std::uint32_t>(step.Flags));
        }
    for (char16_t unit : text.units())
        out.put16(unit);
    return out.take();
}

namespace {

// A child frame is painted mirrored and turned about its origin by its
// item's flags: mirror x, then y, then a quarter turn clockwise.
void transformBox(std::uint8_t flags, std::int32_t& minX, std::int32_t& maxX, std::int32_t& minY, std::int32_t& maxY)
{
    // Negating a range swaps its ends: x from 2 to 10 becomes -10 to -2.
    if (flags & 0x01) {
        const std::int32_t left = -maxX;
        maxX = -minX;
        minX = left;
    }
    if (flags & 0x02) {
        const std::int32_t top = -maxY;
        maxY = -minY;
        minY = top;
    }
    // With y pointing down, the turn sends (x, y) to (-y, x). A box with x 2 to 10 and y 0 to 4
    // becomes x -4 to 0 and y 2 to 10. The four values are computed before any is assigned,
    // because each comes from the other axis. Turning before mirroring would give a different box.
    if (flags & 0x04) {
        const std::int32_t left = -maxY, top = minX, right = -minY, bottom = maxX;
        minX = left, minY = top, maxX = right, maxY = bottom;
    }
}

// The box of one placed item, widened into box; a quarter turn swaps a
// module's sides, the mirrors keep it where it is placed. A child frame
// counts with the box it has now, under its item's flags.
void growBox(const SpriteData& sprite, const SpriteFModule& item, std::int32_t box[4], bool& any)
{
    std::int32_t minX, maxX, minY, maxY;
    if (item.Flags & 0x10) {
        const SpriteFrame& child = sprite.Frames[item.Index];
        // A box without width and height counts as empty and is skipped, so that it does not
        // stretch the parent's box to the point where the child is placed.
        if (child.MinX == child.MaxX && child.MinY == child.MaxY)
            return;
        minX = child.MinX, maxX = child.MaxX, minY = child.MinY, maxY = child.MaxY;
        transformBox(item.Flags, minX, maxX, minY, maxY);
        // The offset is added after the transform, since the child turns about its own origin and
        // not the parent's.
        minX += item.X, maxX += item.X, minY += item.Y, maxY += item.Y;
    } else {
        const SpriteModule& module = sprite.Modules[item.Index];
        const bool turned = item.Flags & 0x04;
        minX = item.X;
        minY = item.Y;
        // A 30 by 10 module placed turned at (5, 7) covers x 5 to 15 and y 7 to 37.
        maxX = item.X + (turned ? module.SizeY : module.SizeX);
        maxY = item.Y + (turned ? module.SizeX : module.SizeY);
    }
    // The first item replaces the box instead of widening it. Otherwise the starting zeros would
    // count as a point, and a lone module at x 20 to 30 would give 0 to 30.
    if (!any) {
        box[0] = minX, box[1] = maxX, box[2] = minY, box[3] = maxY;
        any = true;
        return;
    }
    box[0] = std::min(box[0], minX);
    box[1] = std::max(box[1], maxX);
    box[2] = std::min(box[2], minY);
    box[3] = std::max(box[3], maxY);
}

} // namespace

// Looks one level deep and takes child boxes as stored, so children must be fitted before their
// parents, and again after they change. Having no recursion, it also ends on frames that form a
// cycle. The frame index itself must be valid.
void fitFrameBox(SpriteData& sprite, std::size_t frame)
{
    std::int32_t box[4] = {0, 0, 0, 0};
    bool any = false;
    for (const SpriteFModule& item : sprite.Frames[frame].FModules) {
        // Items with a bad index are passed over here, so this can run on a sprite that
        // checkSprite has not seen. If no item counts, the box becomes all zeros.
        const bool valid = (item.Flags & 0x10) ? item.Index < sprite.Frames.size() : item.Index < sprite.Modules.size();
        if (valid)
            growBox(sprite, item, box, any);
    }
    SpriteFrame& f = sprite.Frames[frame];
    f.MinX = box[0];
    f.MaxX = box[1];
    f.MinY = box[2];
    f.MaxY = box[3];
}

} // namespace contentgen
