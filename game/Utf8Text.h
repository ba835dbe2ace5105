#pragma once
#include <string>
#include <string_view>

// Text that came from outside the game (players' files and folder names) on
// its way to the screen, which draws UTF-8 only.

// Well-formed UTF-8: no stray continuation bytes, overlong forms, surrogates
// or code points past U+10FFFF.
bool IsValidUtf8(std::string_view text);
// `text` itself when it is UTF-8, else read as Latin-1, which older files of
// players' songs are written in and which turns any bytes into UTF-8.
std::string Utf8OrLatin1(std::string_view text);
