#pragma once

#include "core/vuzString.h"
#include "gui/IGUIEnvironment.h"
#include "io/CKeptNames.h"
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

// The attribute a text node names its font under.
constexpr const c8* TEXT_NODE_FONT_ATTRIBUTE = "Font";

// The font a scene file names, or the GUI's built-in font when the file names
// none or one that cannot be had (its loader says why); null without a GUI.
// The name of a font that could not be had is kept for the node to write
// back, so that a save loses no reference.
inline gui::IGUIFont* textNodeFont(ISceneManager* manager, const core::stringc& name, io::CKeptNames& kept)
{
    kept.forget(TEXT_NODE_FONT_ATTRIBUTE);
    gui::IGUIEnvironment* environment = manager ? manager->getGUIEnvironment() : nullptr;
    gui::IGUIFont* builtIn = environment ? environment->getBuiltInFont() : nullptr;
    if (name.empty() || (environment && name == textNodeFontName(manager, builtIn)))
        return builtIn;
    gui::IGUIFont* font = environment ? environment->getFont(name.c_str()) : nullptr;
    if (font)
        return font;
    kept.keep(TEXT_NODE_FONT_ATTRIBUTE, name);
    return builtIn;
}

inline gui::IGUIFont* textNodeFont(ISceneManager* manager, const core::stringc& name)
{
    io::CKeptNames kept;
    return textNodeFont(manager, name, kept);
}

// The name a text node writes: the one it was given and could not have, else its font's.
inline core::stringc textNodeFontName(ISceneManager* manager, const gui::IGUIFont* font, const io::CKeptNames& kept)
{
    return kept.valueOr(TEXT_NODE_FONT_ATTRIBUTE, textNodeFontName(manager, font));
}

} // namespace scene
} // namespace vuz
