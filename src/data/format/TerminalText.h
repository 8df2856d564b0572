#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace karbules {

// "1 karbule file", "2 karbule files", "0 karbule files": the count and the
// noun in the number it takes (in the user's language when the nouns are
// in the message catalogue).
std::string CountText(std::int64_t count, const char* one, const char* many);

// A text for one line of a terminal: every run of line breaks (CR or LF, as
// a message box's lines are cut) between words becomes one space; breaks at
// either end go.
std::string OneLineText(std::string_view text);

// How a karbule's lines reach the terminal.
struct TKarbuleForm {
    // Each line decoded as the window does (UTF-8 where valid, else
    // Windows-1252) and written in UTF-8; else the file's bytes as they are.
    bool Decode = false;
    // Control characters made visible (see VisibleControls), so that a
    // karbule cannot move the cursor, retitle the window or write to the
    // clipboard: for a terminal, not for a pipe or a file.
    bool ShowControls = false;
    // The bytes 0x80..0x9F are controls to this terminal (a single-byte
    // character set), not parts of characters.
    bool EightBitControls = false;
};

// Control characters as printable text, in caret notation: C0 controls but
// the tab as ^@..^_ (ESC is ^[), DEL as ^?, and C1 controls as ^[ and the
// letter of their 7-bit form (CSI U+009B is ^[[). C1 controls are read as
// UTF-8 characters in valid UTF-8 text, as single bytes with eightBit.
std::string VisibleControls(std::string_view text, bool eightBit);

// One karbule line as form says, without its line end.
std::string KarbuleLineText(std::string_view line, const TKarbuleForm& form);

// Whether the locale's character set (nl_langinfo(CODESET), "UTF-8",
// "ISO-8859-1", "ANSI_X3.4-1968"...) is UTF-8, and whether each of its
// characters is one byte, so that 0x80..0x9F are controls.
bool IsUtf8Charset(std::string_view charset);
bool IsSingleByteCharset(std::string_view charset);

} // namespace karbules
