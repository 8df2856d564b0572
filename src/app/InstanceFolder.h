#pragma once

#include <string>

namespace karbules {

// The folder that holds the single-instance lock and socket:
// "karbules-instance" in the user's runtime folder. Made with mode 0700
// when missing (its parents as the system's defaults make them); throws
// EKarbuleError naming it and the reason when it is not a folder of the
// user's own that only the user may enter, since whoever else can write
// there could plant a lock or a socket first.
std::string InstanceFolder();

// The same for any folder: made when missing, then checked.
void MakePrivateFolder(const std::string& folder);

} // namespace karbules
