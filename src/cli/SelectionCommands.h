#pragma once

#include "cli/CliContext.h"

namespace karbules::cli {

// index FILE...: writes the index of each karbule file.
int IndexCommand(TContext& c);

// select INDEXFILE...: makes these the selected index files.
int SelectCommand(TContext& c);

// reset [--yes]: starts every walk afresh, after asking unless told --yes.
int ResetCommand(TContext& c);

// list: the table of the selected files.
int ListCommand(TContext& c);

// "Selected 1 index file", "Selected 2 index files"
std::string SelectedText(const TFileList& list);

// "<path> does not appear to be a karbule file (no line holding only %, or
// no text between such lines)"
std::string NotAKarbuleFileLine(const std::string& karbuleFile);

} // namespace karbules::cli
