#pragma once

#include "os/Process.h"

#include <iosfwd>
#include <memory>
#include <streambuf>
#include <system_error>
#include <vector>

namespace karbules::cli {

// A stream buffer that writes to the program's output stream itself,
// through os/ (which gives a Windows console text, a file or pipe bytes),
// so that a failed write keeps the system's reason for the message; the
// standard streams forget it. Once a write failed, everything after it is
// refused.
class TFdOutputBuffer : public std::streambuf {
public:
    explicit TFdOutputBuffer(os::TStream stream);
    ~TFdOutputBuffer() override;
    TFdOutputBuffer(const TFdOutputBuffer&) = delete;
    TFdOutputBuffer& operator=(const TFdOutputBuffer&) = delete;

    // The reason the first write that failed gave; none while none did.
    std::error_code Error() const { return FError; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* data, std::streamsize size) override;
    int sync() override;

private:
    bool WriteAll(const char* data, std::size_t size);
    bool Drain();

    os::TStream FStream;
    std::error_code FError;
    // Not cleared when made: only the pages written to are ever touched.
    std::unique_ptr<char[]> FBuffer;
};

// The reason a stream on a TFdOutputBuffer could not write; none when it is
// on another buffer or nothing failed.
std::error_code WriteError(const std::ostream& stream);

} // namespace karbules::cli
