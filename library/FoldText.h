#pragma once
#include <string>
#include <string_view>

// Text folded for search, so a player typing "beyonce" or "MOTORHEAD" finds
// what the song's files spell with capitals and accents: lower case, the
// accents of the Latin-1 Supplement and Latin Extended-A taken off (ß→ss,
// æ→ae, œ→oe, ĳ→ij, þ→th, ø→o …), every other code point kept as it is.
// Bytes that are not UTF-8 are taken as Latin-1, as older song files often
// are, so "Caf\xE9" folds like "Café". The result is UTF-8. Pure: touches no
// state, safe from any thread.
std::string FoldForSearch(std::string_view utf8);
