/*
 * Collects output in a 64 KiB buffer and hands it to os::WriteStream when it is full, flushed or
 * destroyed. Each write goes through WriteAll, which keeps the first error in FError for
 * WriteError to fetch.
 */
#include "cli/FdOutput.h"

#include <cstring>
#include <ostream>

namespace karbules::cli {

namespace {

// -m may print many thousands of karbules: few, large writes.
constexpr std::size_t BufferBytes = 64 * 1024;

} // namespace

TFdOutputBuffer::TFdOutputBuffer(os::TStream stream)
    : FStream(stream), FBuffer(new char[BufferBytes]) {
    setp(FBuffer.get(), FBuffer.get() + BufferBytes);
}

TFdOutputBuffer::~TFdOutputBuffer() {
    // A destructor cannot report a failure; flush and check the stream before this to learn of
    // one.
    Drain();
}

bool TFdOutputBuffer::WriteAll(const char* data, std::size_t size) {
    if (FError) return false;
    while (size > 0) {
        std::size_t written = 0;
        FError = os::WriteStream(FStream, data, size, written);
        // A write that succeeds with no bytes taken would repeat forever, so it counts as an
        // error.
        if (!FError && written == 0) FError = std::make_error_code(std::errc::io_error);
        if (FError) return false;
        data += written;
        size -= written;
    }
    return true;
}

bool TFdOutputBuffer::Drain() {
    const bool ok = WriteAll(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    // The buffer is reset after a failure too; the bytes it held are dropped.
    setp(FBuffer.get(), FBuffer.get() + BufferBytes);
    return ok;
}

TFdOutputBuffer::int_type TFdOutputBuffer::overflow(int_type c) {
    if (!Drain()) return traits_type::eof();
    // Called with eof there is no character to store, and not_eof turns it into a value that means
    // success.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

std::streamsize TFdOutputBuffer::xsputn(const char* data, std::streamsize size) {
    const auto bytes = static_cast<std::size_t>(size);
    const auto room = static_cast<std::size_t>(epptr() - pptr());
    // With 65000 of 65536 bytes used, 536 more still fit; 537 take the path below.
    if (bytes <= room) {
        std::memcpy(pptr(), data, bytes);
        pbump(static_cast<int>(bytes));
        return size;
    }
    // More than fits: what is buffered goes first, then the text at once.
    if (!Drain() || !WriteAll(data, bytes)) return 0;
    return size;
}

int TFdOutputBuffer::sync() {
    return Drain() ? 0 : -1;
}

std::error_code WriteError(const std::ostream& stream) {
    const auto* buffer = dynamic_cast<const TFdOutputBuffer*>(stream.rdbuf());
    return buffer ? buffer->Error() : std::error_code();
}

} // namespace karbules::cli
