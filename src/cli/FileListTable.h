#pragma once

#include "FileList.h"
#include "Session.h"

#include <iosfwd>
#include <string>

namespace karbules::cli {

// Why a file cannot be read: "missing: <reason>", "unreadable: <reason>",
// or empty when it can. Nothing is opened, so a FIFO or device is not woken.
std::string FileTrouble(const std::string& path);

// The table of `list` and `next -f`: weight, chance, round, index and file of
// each entry; a karbule or index file that cannot be read is marked at the
// end of its line, as "(missing: No such file or directory)". The walks are
// those the session read.
void PrintFileList(std::ostream& out, TSession& session, const TFileList& list, bool pondered);

} // namespace karbules::cli
