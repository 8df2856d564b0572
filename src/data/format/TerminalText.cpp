/*
 * Prepares text for a terminal: counts with their noun, messages folded to one line, and karbule
 * lines with their control characters spelled out. KarbuleLineText decodes before it escapes,
 * because decoding can itself yield a C1 control: a lone byte 0x81 becomes C2 81. The charset
 * tests compare names in lower case without '-' and '_'.
 */
#include "format/TerminalText.h"

#include "format/TextEncoding.h"
#include "text/Translate.h"
#include "text/UsualFunctions.h"

namespace karbules {

std::string CountText(std::int64_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + PluralText(count, one, many);
}

std::string OneLineText(std::string_view text) {
    std::string line;
    bool inBreak = false;
    for (const char c : text) {
        if (c == '\r' || c == '\n') {
            inBreak = true;
            continue;
        }
        // The space waits for the next ordinary character, so a break at the end adds none:
        // "\na\r\n\nb\n" gives "a b".
        if (inBreak && !line.empty()) line += ' ';
        inBreak = false;
        line += c;
    }
    return line;
}

namespace {

void AppendCaret(std::string& text, unsigned char control) {
    text += '^';
    // ESC, 0x1B, gives 0x5B, which is '['; DEL plus 0x40 would fall outside ASCII.
    text += static_cast<char>(control == 0x7F ? '?' : control + 0x40);
}

// A C1 control is ESC followed by its 7-bit letter.
void AppendC1(std::string& text, unsigned char control) {
    text += "^[";
    text += static_cast<char>(control - 0x40);
}

bool IsC0(unsigned char byte) {
    return (byte < 0x20 && byte != '\t') || byte == 0x7F;
}

} // namespace

std::string VisibleControls(std::string_view text, bool eightBit) {
    // In UTF-8, C1 controls are the two bytes C2 80..C2 9F; elsewhere 0xC2
    // and such bytes are characters of their own.
    const bool utf8 = !eightBit && IsValidUtf8(text);
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (IsC0(byte)) {
            AppendCaret(shown, byte);
        } else if (eightBit && byte >= 0x80 && byte < 0xA0) {
            AppendC1(shown, byte);
        } else if (utf8 && byte == 0xC2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            // Valid UTF-8 follows C2 with 80..BF, so the upper bound alone picks out C1. Stepping
            // i here keeps the second byte from being shown again.
            AppendC1(shown, static_cast<unsigned char>(text[++i]));
        } else {
            shown += text[i];
        }
    }
    return shown;
}

std::string KarbuleLineText(std::string_view line, const TKarbuleForm& form) {
    std::string text = form.Decode ? LineToUtf8(line) : std::string(line);
    if (!form.ShowControls) return text;
    // Decoded text is UTF-8, where 0x80..0x9F also occur inside characters: read as single bytes,
    // the 82 in E2 82 AC would turn into "^[B".
    return VisibleControls(text, form.EightBitControls && !form.Decode);
}

namespace {

std::string CharsetName(std::string_view charset) {
    std::string name;
    for (const char c : charset)
        if (c != '-' && c != '_') name += AsciiLower(c);
    return name;
}

} // namespace

bool IsUtf8Charset(std::string_view charset) {
    return CharsetName(charset) == "utf8";
}

bool IsSingleByteCharset(std::string_view charset) {
    const std::string name = CharsetName(charset);
    // rfind from position 0 tests for a prefix, so "ISO-8859-15", here "iso885915", matches the
    // first.
    return name.rfind("iso8859", 0) == 0 || name.rfind("koi8", 0) == 0 ||
           name.rfind("cp125", 0) == 0 || name == "ansix3.41968" || name == "ascii";
}

} // namespace karbules
