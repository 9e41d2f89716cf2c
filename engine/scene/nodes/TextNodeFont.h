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
// missingName gets the name of a font that could not be had, empty otherwise,
// for the node to write back: a save then loses no reference.
inline gui::IGUIFont* textNodeFont(ISceneManager* manager, const core::stringc& name, core::stringc& missingName)
{
    missingName = "";
    gui::IGUIEnvironment* environment = manager ? manager->getGUIEnvironment() : nullptr;
    gui::IGUIFont* builtIn = environment ? environment->getBuiltInFont() : nullptr;
    if (name.empty() || (environment && name == textNodeFontName(manager, builtIn)))
        return builtIn;
    gui::IGUIFont* font = environment ? environment->getFont(name.c_str()) : nullptr;
    if (font)
        return font;
    missingName = name;
    return builtIn;
}

inline gui::IGUIFont* textNodeFont(ISceneManager* manager, const core::stringc& name)
{
    core::stringc missingName;
    return textNodeFont(manager, name, missingName);
}

// The name a text node writes: the one it was given and could not have, else its font's.
inline core::stringc textNodeFontName(ISceneManager* manager, const gui::IGUIFont* font,
                                      const core::stringc& missingName)
{
    return missingName.size() ? missingName : textNodeFontName(manager, font);
}

} // namespace scene
} // namespace vuz
