#pragma once

#include <iosfwd>
#include <streambuf>
#include <vector>

namespace karbules::cli {

// A stream buffer that writes to a file descriptor itself, so that a failed
// write keeps the system's reason (errno) for the message; the standard
// streams forget it. Once a write failed, everything after it is refused.
class TFdOutputBuffer : public std::streambuf {
public:
    explicit TFdOutputBuffer(int fd);
    ~TFdOutputBuffer() override;
    TFdOutputBuffer(const TFdOutputBuffer&) = delete;
    TFdOutputBuffer& operator=(const TFdOutputBuffer&) = delete;

    // errno of the first write that failed; 0 while none did.
    int Error() const { return FError; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* data, std::streamsize size) override;
    int sync() override;

private:
    bool WriteAll(const char* data, std::size_t size);
    bool Drain();

    int FFd;
    int FError = 0;
    std::vector<char> FBuffer;
};

// The reason a stream on a TFdOutputBuffer could not write; 0 when it is
// on another buffer or nothing failed.
int WriteError(const std::ostream& stream);

} // namespace karbules::cli
