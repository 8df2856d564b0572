#pragma once

#include "format/StringList.h"

#include <string>
#include <vector>

// Karbule files are bytes. The window shows each line as UTF-8 where its
// bytes are valid UTF-8, else as Windows-1252, and keeps which, so that
// what it writes back (favourites, a saved karbule) is the very bytes it
// was given. Line by line: a favourites file gathers karbules of both.
enum class TLineEncoding { Utf8, Windows1252 };

// The text of the text area as a multi-line edit holds it: every hard line
// followed by CR LF, so an empty line follows the last one.
struct TShownText {
    std::wstring Text;
    std::vector<TLineEncoding> Encodings; // one for each hard line
    TLineEncoding EncodingOf(std::size_t hardLine) const {
        return hardLine < Encodings.size() ? Encodings[hardLine] : TLineEncoding::Utf8;
    }
};

TShownText ShowLines(const karbules::TStringList& lines);

std::wstring DecodeLine(const std::string& bytes, TLineEncoding& encoding);
// A line back to its bytes; a character Windows-1252 cannot write (typed
// in the program) keeps the line in UTF-8.
std::string EncodeLine(const std::wstring& text, TLineEncoding encoding);

// A line as the edit displays it: a wrapped hard line is two or more.
struct TDisplayedLine {
    std::wstring Text;
    std::size_t HardLine = 0;
};

// The displayed lines back to bytes, each in its hard line's encoding.
karbules::TStringList EncodeDisplayed(const std::vector<TDisplayedLine>& lines,
                                      const TShownText& shown);

// The whole text back to bytes: its hard lines, CR LF between them, each in
// its own encoding; where the edit wraps leaves no trace.
std::string EncodeWhole(const std::wstring& text, const TShownText& shown);
