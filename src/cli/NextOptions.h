#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct option;

namespace karbules::cli {

enum class TLengthFilter { Any, Short, Long };

// The flags of `next` (and of karbules-cli without a command).
struct TNextOptions {
    TLengthFilter Length = TLengthFilter::Any;
    std::size_t Divide = 160;           // -n: the longest short karbule, in bytes
    bool ShowSource = false;            // -c
    bool Equal = false;                 // -e
    bool ListFiles = false;             // -f
    bool Rot13Only = false;             // -o (-a undoes it)
    std::optional<std::string> Pattern; // -m
    bool IgnoreCase = false;            // -i
    bool Raw = false;                   // --raw: the file's bytes, not decoded
    bool Help = false;
    std::optional<std::uint64_t> Seed;
    std::vector<std::string> Files; // karbule files to pick from instead
};

// next's long flags for getopt_long, ending with an entry of nulls.
const option* NextLongOptions();

// Parses with getopt_long; throws EUsage for a wrong command line.
TNextOptions ParseNextOptions(const std::vector<std::string>& args);

// The number of bytes a karbule prints as, line ends included; an empty
// karbule fits no length filter.
bool FitsLength(const std::vector<std::string>& lines, const TNextOptions& options);

} // namespace karbules::cli
