#pragma once

#include "StringList.h"

#include <string>
#include <string_view>

namespace karbules {

// Karbule files are bytes, in UTF-8 or in Latin-1, and a file may mix them
// line by line (a favourites file gathers karbules from both). What needs
// text reads each line as UTF-8 where its bytes are valid UTF-8, else as
// Latin-1, one character a byte.

// Valid UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF, no
// sequence cut short.
bool IsValidUtf8(std::string_view bytes);

// Each byte as the character of that number, in UTF-8.
std::string Latin1ToUtf8(std::string_view bytes);

// A line as UTF-8 text: itself when valid (a byte-order mark stays),
// else read as Latin-1.
std::string LineToUtf8(std::string_view line);

// A karbule's lines as one UTF-8 text, each line decoded on its own and
// joined by line feeds, without one after the last.
std::string KarbuleToUtf8(const TStringList& lines);

} // namespace karbules
