#pragma once

#include "core/vuzString.h"
#include "gui/IGUIEnvironment.h"
#include "scene/ISceneManager.h"

namespace vuz {
namespace scene {

// How the text nodes name their font in a scene file: by the name the GUI
// keeps it under, empty for a font the GUI does not keep.
inline core::stringc textNodeFontName(ISceneManager* manager, const gui::IGUIFont* font)
{
    gui::IGUIEnvironment* environment = manager ? manager->getGUIEnvironment() : nullptr;
    const c8* name = environment ? environment->getFontName(font) : nullptr;
    return name ? name : "";
}

// The font a scene file names, or the GUI's built-in font when the file names
// none or one that cannot be had (its loader says why); null without a GUI.
inline gui::IGUIFont* textNodeFont(ISceneManager* manager, const core::stringc& name)
{
    gui::IGUIEnvironment* environment = manager ? manager->getGUIEnvironment() : nullptr;
    if (!environment)
        return nullptr;
    gui::IGUIFont* builtIn = environment->getBuiltInFont();
    if (name.empty() || name == textNodeFontName(manager, builtIn))
        return builtIn;
    gui::IGUIFont* font = environment->getFont(name.c_str());
    return font ? font : builtIn;
}

} // namespace scene
} // namespace vuz
