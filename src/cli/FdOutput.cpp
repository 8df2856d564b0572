#include "cli/FdOutput.h"

#include <cerrno>
#include <cstring>
#include <ostream>
#include <unistd.h>

namespace karbules::cli {

namespace {

// -m may print many thousands of karbules: few, large writes.
constexpr std::size_t BufferBytes = 64 * 1024;

} // namespace

TFdOutputBuffer::TFdOutputBuffer(int fd) : FFd(fd), FBuffer(BufferBytes) {
    setp(FBuffer.data(), FBuffer.data() + FBuffer.size());
}

TFdOutputBuffer::~TFdOutputBuffer() {
    Drain();
}

bool TFdOutputBuffer::WriteAll(const char* data, std::size_t size) {
    if (FError != 0) return false;
    while (size > 0) {
        const ssize_t written = ::write(FFd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            FError = written < 0 ? errno : EIO;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool TFdOutputBuffer::Drain() {
    const bool ok = WriteAll(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    setp(FBuffer.data(), FBuffer.data() + FBuffer.size());
    return ok;
}

TFdOutputBuffer::int_type TFdOutputBuffer::overflow(int_type c) {
    if (!Drain()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

std::streamsize TFdOutputBuffer::xsputn(const char* data, std::streamsize size) {
    const auto bytes = static_cast<std::size_t>(size);
    const auto room = static_cast<std::size_t>(epptr() - pptr());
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

int WriteError(const std::ostream& stream) {
    const auto* buffer = dynamic_cast<const TFdOutputBuffer*>(stream.rdbuf());
    return buffer ? buffer->Error() : 0;
}

} // namespace karbules::cli
