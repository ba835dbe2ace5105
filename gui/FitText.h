#pragma once
#include <string>

// A line cut to fit a width in the current font, for texts that come from
// outside the game (song titles, folder paths, players' files) and can be any
// length. Never cuts inside a UTF-8 character.

// `text` within `width` pixels, its end replaced by "..." when it is too wide.
std::string FitKeepingStart(const std::string& text, float width);

// `text` within `width` pixels, its start replaced by "..." when it is too
// wide: a long path keeps the folders nearest the file.
std::string FitKeepingEnd(const std::string& text, float width);
