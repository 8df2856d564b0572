/*
 * Turns lines of bytes into wide text for display and back again. ShowLines notes the encoding
 * that DecodeLine found for each line, and EncodeDisplayed and EncodeWhole look it up by hard line
 * number to give EncodeLine the same one.
 */
#include "win32/ShownText.h"

#include "format/TextEncoding.h"
#include "win32/Wide.h"

using namespace karbules;

std::wstring DecodeLine(const std::string& bytes, TLineEncoding& encoding) {
    // Plain ASCII passes this test and counts as UTF-8. A lone byte E9 fails it and is read as
    // Windows-1252.
    if (IsValidUtf8(bytes)) {
        encoding = TLineEncoding::Utf8;
        return Widen(bytes);
    }
    encoding = TLineEncoding::Windows1252;
    return Widen(Windows1252ToUtf8(bytes));
}

std::string EncodeLine(const std::wstring& text, TLineEncoding encoding) {
    const std::string utf8 = Narrow(text);
    if (encoding == TLineEncoding::Utf8) return utf8;
    std::string bytes;
    if (!Utf8ToWindows1252(utf8, bytes)) return utf8;
    return bytes;
}

TShownText ShowLines(const TStringList& lines) {
    TShownText shown;
    for (const std::string& line : lines) {
        TLineEncoding encoding = TLineEncoding::Utf8;
        shown.Text += DecodeLine(line, encoding);
        shown.Text += L"\r\n";
        shown.Encodings.push_back(encoding);
    }
    return shown;
}

TStringList EncodeDisplayed(const std::vector<TDisplayedLine>& lines, const TShownText& shown) {
    TStringList bytes;
    for (const TDisplayedLine& line : lines)
        bytes.push_back(EncodeLine(line.Text, shown.EncodingOf(line.HardLine)));
    return bytes;
}

std::string EncodeWhole(const std::wstring& text, const TShownText& shown) {
    std::string bytes;
    std::size_t hardLine = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(L"\r\n", start);
        const std::wstring line =
            text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        // The break goes before each line but the first, so "a\r\nb\r\n" splits into "a", "b" and
        // an empty line and comes back with just its two breaks.
        if (hardLine > 0) bytes += "\r\n";
        bytes += EncodeLine(line, shown.EncodingOf(hardLine));
        if (end == std::wstring::npos) return bytes;
        start = end + 2;
        ++hardLine;
    }
}
