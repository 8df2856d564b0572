#pragma once

#include "pick/FileList.h"
#include "session/Session.h"

#include <iosfwd>
#include <string>

namespace karbules::cli {

// The table of `list` and `next -f`: texts, weight, chance, round, index and
// file of each entry; a karbule or index file that cannot be read is marked at the
// end of its line, as "(missing: No such file or directory)". The walks are
// those the session read.
void PrintFileList(std::ostream& out, TSession& session, const TFileList& list, bool pondered);

} // namespace karbules::cli
