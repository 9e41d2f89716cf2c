#pragma once

// A text written as one line of standard error: each control character
// (a line's end, the escape a terminal obeys) is written as Lua writes it in
// a string, "\n" for the line's end and "\ddd" for the others, so that what a
// script or a file name says can neither start a second line, which a
// launcher would take for another report, nor restyle the terminal.

#include <string>

std::string OneLine(const std::string& text);
