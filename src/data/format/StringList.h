#pragma once

#include "format/LineScanner.h"
#include "os/SafeFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace karbules {

// An ordered list of text lines, as bytes.
using TStringList = std::vector<std::string>;

// Loads a whole text file: a line ends at CR LF, a lone CR or a lone LF, and
// a byte 0x00 ends the text. Throws "Cannot open file <path>: <reason>".
TStringList LoadStringList(const std::string& path);

// Splits bytes already in memory by the same rule; with TTextEnd::AtLastByte
// a byte 0x00 is an ordinary character, as the settings file needs.
TStringList SplitLines(const std::string& text, TTextEnd textEnd = TTextEnd::AtNul);

// The number of lines LoadStringList would give, without keeping them.
std::uint64_t CountStringListLines(const std::string& path);

// The same count in one streaming pass that keeps only line `wanted`
// (0-based) in *line; *line is left empty when there is no such line. That
// line is refused when it is longer than maxLine bytes.
std::uint64_t ScanStringList(const std::string& path, std::uint64_t wanted, std::string* line,
                             std::size_t maxLine = MaxLineBytes);

// Every line followed by CR LF.
std::string JoinLinesCrLf(const TStringList& lines);

} // namespace karbules
