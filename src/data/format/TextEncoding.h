#pragma once

#include "format/StringList.h"

#include <string>
#include <string_view>

namespace karbules {

// Karbule files are bytes, in UTF-8 or in Windows-1252 (where such files are
// written), and a file may mix them line by line (a favourites file gathers
// karbules from both). What needs text reads each line as UTF-8 where its
// bytes are valid UTF-8, else as Windows-1252, one character a byte.

// Valid UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF, no
// sequence cut short.
bool IsValidUtf8(std::string_view bytes);

// Each byte as the character of that number, in UTF-8.
std::string Latin1ToUtf8(std::string_view bytes);

// Each byte as the Windows-1252 character of that byte, in UTF-8; the five
// bytes Windows-1252 leaves undefined (0x81 0x8D 0x8F 0x90 0x9D) as Latin-1,
// so every byte is one character and the text goes back to the same bytes.
std::string Windows1252ToUtf8(std::string_view bytes);

// The way back: the bytes Windows1252ToUtf8 made this text from. False when
// the text holds a character Windows-1252 cannot write (or is no valid
// UTF-8); bytes is then left unspecified.
bool Utf8ToWindows1252(std::string_view text, std::string& bytes);

// A line as UTF-8 text: itself when valid (a byte-order mark stays),
// else read as Windows-1252.
std::string LineToUtf8(std::string_view line);

// A karbule's lines as one UTF-8 text, each line decoded on its own and
// joined by line feeds, without one after the last.
std::string KarbuleToUtf8(const TStringList& lines);

} // namespace karbules
