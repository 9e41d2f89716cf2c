#pragma once

#include "core/dimension2d.h"
#include "core/vuzArray.h"
#include "core/vuzString.h"
#include "core/vuzTypes.h"
#include "video/EColorFormat.h"
#include "video/ITexture.h"

namespace vuz {
namespace io {
class IReadFile;
} // namespace io

namespace video {

class CNullDriver;
class IImage;

// The video driver's registry of live textures; one per driver. The table
// holds one reference on each texture and stays in name order, so that a
// lookup is a binary search. Names are compared exactly as stored: textures
// lower-case their names when built, and so do lookup keys. The files are
// opened by the name as given, which each texture keeps too.
class CTextureManager
{
public:
    explicit CTextureManager(CNullDriver* driver);
    // Virtual because the factory that makes the manager can be replaced.
    virtual ~CTextureManager();

    // A new texture with one reference for the caller, not entered in the
    // table. A null name means the file's own name.
    virtual ITexture* loadTextureFromFile(io::IReadFile* file, const c8* name, bool flag);

    // The table's texture of that name, loaded on first use. The caller gets
    // no reference of its own. A failed load is not remembered.
    virtual ITexture* getTexture(const c8* name);
    virtual ITexture* getTexture(const core::stringc& name);
    // Looked up by the file's name; the file stays the caller's.
    virtual ITexture* getTexture(io::IReadFile* file, bool flag);

    // In name order; null past the end.
    virtual ITexture* getTextureByIndex(u32 index);
    virtual u32 getTextureCount() const;

    // The new name is stored as given, not lower-cased.
    virtual void renameTexture(ITexture* texture, const c8* name);

    // A zero-filled texture, entered in the table.
    virtual ITexture* addTexture(const core::dimension2d<s32>& size, const c8* name, ECOLOR_FORMAT format);

    ITexture* findTexture(const c8* name);

    // Enters a texture as it is: a second entry of the same name or texture is allowed.
    void addTexture(ITexture* texture);
    // The image stays the caller's.
    ITexture* addTexture(const c8* name, IImage* image);

    void removeTexture(ITexture* texture);
    void removeAllTextures();
    void deleteAllTextures();

    // When on, names given to getTexture(const c8*) become absolute paths first.
    void setFullPathMode(bool mode) { FullPathMode = mode; }
    bool getFullPathMode() const { return FullPathMode; }

    CNullDriver* getDriver() const { return Driver; }

private:
    struct SSurface
    {
        ITexture* Surface;

        bool operator<(const SSurface& other) const { return Surface->getName() < other.Surface->getName(); }
    };

    // Only the key of a lookup: it lives on the stack and never enters the table.
    class SDummyTexture : public ITexture
    {
    public:
        explicit SDummyTexture(const c8* name) : ITexture(name, KeyOnly()), Size(0, 0) {}

        void* lock(bool) override { return nullptr; }
        void unlock() override {}
        const core::dimension2d<s32>& getOriginalSize() const override { return Size; }
        const core::dimension2d<s32>& getSize() const override { return Size; }
        E_DRIVER_TYPE getDriverType() const override { return EDT_NULL; }
        ECOLOR_FORMAT getColorFormat() const override { return ECF_A1R5G5B5; }
        u32 getPitch() const override { return 0; }
        void regenerateMipMapLevels() override {}

    private:
        core::dimension2d<s32> Size;
    };

    core::array<SSurface> Textures;
    // Not referenced: the driver owns the manager.
    CNullDriver* Driver;
    bool FullPathMode;
};

} // namespace video
} // namespace vuz
