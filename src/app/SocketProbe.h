#pragma once

#include <string>

namespace karbules {

// True when a program listens on the local socket at `path`: a connection
// is made and closed at once, nothing is sent.
bool UnixSocketAnswers(const std::string& path);

} // namespace karbules
