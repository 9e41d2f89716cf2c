#pragma once

// Shared body of the GUI font fuzzers: a font made on a fresh environment over
// a null driver that has a texture of any non-empty name, and every way of
// measuring, drawing and hit-testing a few texts with whatever it loaded.

#include "engine/video/TestTexture.h"

#include "gui/CGUIEnvironment.h"
#include "gui/CGUIFont.h"
#include "video/CNullDriver.h"

#include <climits>
#include <initializer_list>

namespace fuzz {

class FontFuzzDriver : public vuz::video::CNullDriver
{
public:
    FontFuzzDriver() : CNullDriver(nullptr, {320, 480}), Sheet(new test::TestTexture("sheet", {64, 64})) {}
    ~FontFuzzDriver() override { Sheet->drop(); }

    using CNullDriver::getTexture;
    vuz::video::ITexture* getTexture(const vuz::c8* name) override { return name && *name ? Sheet : nullptr; }

private:
    test::TestTexture* Sheet;
};

// Owns the driver, the environment and one font named "fuzz".
class FontFuzzBench
{
public:
    FontFuzzBench()
        : Driver(new FontFuzzDriver()), Environment(new vuz::gui::CGUIEnvironment(nullptr, Driver, nullptr)),
          Font(new vuz::gui::CGUIFont(Environment, "fuzz"))
    {
    }
    ~FontFuzzBench()
    {
        Font->drop();
        Environment->drop();
        Driver->drop();
    }
    FontFuzzBench(const FontFuzzBench&) = delete;
    FontFuzzBench& operator=(const FontFuzzBench&) = delete;

    vuz::gui::CGUIFont* font() const { return Font; }
    vuz::video::IVideoDriver* driver() const { return Driver; }

    void exercise() const
    {
        static const wchar_t* const texts[] = {L"", L"a", L"Hello, world!\r\nline two\rthree\n", L"\x7F\xFF\x100 ~\t"};
        const vuz::core::rect<vuz::s32> clip(0, 0, 100, 100);
        volatile vuz::s64 sink = 0;
        for (vuz::s32 kerning : {0, -3, INT_MAX}) {
            Font->setKerningWidth(kerning);
            for (const wchar_t* text : texts) {
                const vuz::core::dimension2d<vuz::s32> size = Font->getDimension(text);
                sink = sink + size.Width + size.Height;
                Font->draw(text, vuz::core::rect<vuz::s32>(10, 10, 60, 30), vuz::video::SColor(0xFFFFFFFF), true,
                           true, &clip);
                Font->draw(text, vuz::core::rect<vuz::s32>(INT_MIN, INT_MIN, INT_MAX, INT_MAX),
                           vuz::video::SColor(0xFFFFFFFF), true, false, nullptr);
                for (vuz::s32 x : {INT_MIN, 0, 7, INT_MAX})
                    sink = sink + Font->getCharacterFromPos(text, x);
                sink = sink + Font->getKerningWidth(text, text) + Font->getSpriteNoFromChar(text);
            }
        }
    }

private:
    FontFuzzDriver* Driver;
    vuz::gui::CGUIEnvironment* Environment;
    vuz::gui::CGUIFont* Font;
};

} // namespace fuzz
