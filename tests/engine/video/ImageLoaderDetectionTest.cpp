/*
 * Checks how the BMP, TGA and PNG loaders are told apart, first one by one and then as a chain. A
 * helper class replays the driver's lookup over one loader of each kind and reports which loader
 * made the image and whether the name or the content led to it. The sample pictures share a single
 * pixel colour, so one expected value serves for every pairing of format and file name. The
 * loaders are reference counted, and whoever creates one must drop it.
 */
#include "ImageFileFixtures.h"

#include "video/CImageLoaderBMP.h"
#include "video/CImageLoaderPng.h"
#include "video/CImageLoaderTGA.h"

#include <gtest/gtest.h>

namespace {

using namespace vuz;
using namespace imagefile;
using video::IImageLoader;

// The driver's loaders, in its order, and its two passes: every loader that
// takes the name, then every loader that takes the content; the file is
// rewound before each test and load. Records which loader made the image.
class DriverLoaders
{
public:
    DriverLoaders()
        : Loaders{video::createImageLoaderBMP(), video::createImageLoaderTGA(), video::createImageLoaderPNG()}
    {
    }
    ~DriverLoaders()
    {
        for (IImageLoader* loader : Loaders)
            loader->drop();
    }

    // Both outputs are written only when an image is returned, so the caller must preset them. The
    // returned image belongs to the caller.
    video::IImage* load(io::IReadFile* file, int* byLoader, bool* byContent)
    {
        for (int i = 0; i < 3; ++i)
            if (Loaders[i]->isALoadableFileExtension(file->getFileName())) {
                file->seek(0);
                if (video::IImage* image = Loaders[i]->loadImage(file)) {
                    *byLoader = i;
                    *byContent = false;
                    return image;
                }
            }
        // Reached when no loader that took the name could load the file. A PNG called picture.bmp
        // gets here: the BMP loader took the name but returned no image, and the PNG loader then
        // knows the content.
        for (int i = 0; i < 3; ++i) {
            file->seek(0);
            if (Loaders[i]->isALoadableFileFormat(file)) {
                file->seek(0);
                if (video::IImage* image = Loaders[i]->loadImage(file)) {
                    *byLoader = i;
                    *byContent = true;
                    return image;
                }
            }
        }
        return nullptr;
    }

    // The order must match the BMP, TGA and PNG constants below, because the tests index this
    // array with them.
    IImageLoader* Loaders[3];
};

enum { BMP = 0, TGA = 1, PNG = 2, NONE = -1 };

Bytes aPng()
{
    PngFile s;
    s.width = 1;
    s.height = 1;
    s.rows = {{10, 20, 30}};
    return makePng(s);
}

Bytes aBmp()
{
    // The pixel is stored blue, green, red, and the fourth byte pads the row to a multiple of
    // four. It loads as 10, 20, 30, like the other two samples.
    BmpFile s;
    s.data = {30, 20, 10, 0};
    return makeBmp(s);
}

Bytes aTga(bool footer)
{
    TgaFile s;
    s.data = {30, 20, 10};
    s.footer = footer;
    return makeTga(s);
}

TEST(ImageLoaderNames, EachLoaderTestsItsOwnPatternInAnyCase)
{
    struct Case
    {
        const char* name;
        bool bmp, tga, png;
    };
    // The BMP and TGA patterns may stand anywhere in the name, even in a directory part, as
    // a.bmp.old and dir.TGA/a show. The PNG pattern must end the name, so a.png.bak is refused.
    // That is why x.bmp.png is taken by two loaders.
    const Case cases[] = {
        {"a.bmp", true, false, false},     {"A.BMP", true, false, false},   {"a.Bmp", true, false, false},
        {"x.bmp.png", true, false, true},  {"a.bmp.old", true, false, false}, {"a.tga", false, true, false},
        {"dir.TGA/a", false, true, false}, {"a.png", false, false, true},   {"A.PNG", false, false, true},
        {"a.Png", false, false, true},     {"a.png.bak", false, false, false}, {"png", false, false, false},
        {"a.pngx", false, false, false},   {"", false, false, false},       {"a.tGa", false, true, false},
    };
    DriverLoaders d;
    for (const Case& c : cases) {
        EXPECT_EQ(d.Loaders[BMP]->isALoadableFileExtension(c.name), c.bmp) << c.name;
        EXPECT_EQ(d.Loaders[TGA]->isALoadableFileExtension(c.name), c.tga) << c.name;
        EXPECT_EQ(d.Loaders[PNG]->isALoadableFileExtension(c.name), c.png) << c.name;
    }
    for (IImageLoader* loader : d.Loaders)
        EXPECT_FALSE(loader->isALoadableFileExtension(nullptr));
}

TEST(ImageLoaderContent, EachLoaderKnowsOnlyItsSignature)
{
    struct Case
    {
        const char* what;
        Bytes bytes;
        bool bmp, tga, png;
    };
    const Case cases[] = {
        {"bmp", aBmp(), true, false, false},
        {"tga 2.0", aTga(true), false, true, false},
        {"tga 1.0", aTga(false), false, false, false},
        {"png", aPng(), false, false, true},
        {"too short", {'B'}, false, false, false},
        {"empty", {}, false, false, false},
    };
    DriverLoaders d;
    for (const Case& c : cases) {
        Held<io::IReadFile> file(openBytes(c.bytes));
        for (int i = 0; i < 3; ++i) {
            // The three loaders share one file object, so each test has to start from the first
            // byte again.
            file->seek(0);
            EXPECT_EQ(d.Loaders[i]->isALoadableFileFormat(file.get()), i == BMP ? c.bmp : i == TGA ? c.tga : c.png)
                << c.what << " loader " << i;
        }
    }
    for (IImageLoader* loader : d.Loaders)
        EXPECT_FALSE(loader->isALoadableFileFormat(nullptr));
}

TEST(ImageLoaderDetection, NameFirstThenContent)
{
    struct Case
    {
        const char* what;
        Bytes bytes;
        const char* name;
        int loader;
        bool byContent;
    };
    const Case cases[] = {
        // The BMP loader takes the name first and refuses the content; the PNG
        // loader then takes the name.
        {"png named x.bmp.png", aPng(), "x.bmp.png", PNG, false},
        {"png named .bmp", aPng(), "picture.bmp", PNG, true},
        {"bmp named .png", aBmp(), "picture.png", BMP, true},
        {"bmp named .bmp", aBmp(), "picture.bmp", BMP, false},
        {"tga 1.0 by name", aTga(false), "picture.tga", TGA, false},
        // A TGA 1.0 file has no signature: only its name, in any case, finds its loader.
        {"tga 1.0 named .Tga", aTga(false), "Picture.Tga", TGA, false},
        {"tga 1.0 under another name", aTga(false), "picture.dat", NONE, false},
        {"tga 2.0 by content", aTga(true), "picture.dat", TGA, true},
    };
    for (const Case& c : cases) {
        DriverLoaders d;
        Held<io::IReadFile> file(openBytes(c.bytes, c.name));
        // Preset because a failed load leaves both variables alone; NONE then shows that no loader
        // was recorded.
        int loader = NONE;
        bool byContent = false;
        Held<video::IImage> image(d.load(file.get(), &loader, &byContent));
        EXPECT_EQ(loader, c.loader) << c.what;
        // Without an image there is nothing to compare, and the checks below would dereference
        // null.
        if (c.loader == NONE) {
            EXPECT_FALSE(image) << c.what;
            continue;
        }
        ASSERT_TRUE(image) << c.what;
        EXPECT_EQ(byContent, c.byContent) << c.what;
        EXPECT_EQ(imageBytes(image.get()), Bytes({10, 20, 30})) << c.what;
    }
}

TEST(ImageLoaderFactories, EachMakesALoaderWithOneReference)
{
    for (IImageLoader* loader : {video::createImageLoaderBMP(), video::createImageLoaderTGA(),
                                 video::createImageLoaderPNG()}) {
        ASSERT_NE(loader, nullptr);
        // Read before the drop, which releases the last reference and destroys the loader.
        EXPECT_EQ(loader->getReferenceCount(), 1);
        loader->drop();
    }
}

} // namespace
