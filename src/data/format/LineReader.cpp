/*
 * Hands out the lines of a file from one buffer that is refilled a piece at a time, either singly
 * or by counting line ends in bit masks. Reading and skipping share the position in the buffer and
 * a small carry, which tells what the last byte consumed leaves to the next. A CR ends its line at
 * once; an LF that belongs to it is dropped only when the reader next looks for a line.
 */
#include "format/LineReader.h"

#include "os/Files.h"
#include "text/KarbuleError.h"
#include "text/Translate.h"

#include <algorithm>
#include <cstring>

namespace karbules {

TLineReader::TLineReader(const std::string& path, TTextEnd textEnd)
    : FPath(path), FTextEnd(textEnd), FBuffer(new char[ReadPieceBytes]) {
    // Refuses a FIFO, a device or a folder without waiting on it.
    FFile = OpenRegularFile(path);
    std::error_code error;
    // Asked of the open handle, not of the path, so it describes the very file being read.
    FStatus = os::StatusOf(FFile, error);
    if (error) RaiseCannotOpen(path, error);
}

TLineReader::~TLineReader() = default;

void TLineReader::Fail(const char* what, const std::error_code& error) const {
    RaiseFileError(what, FPath, error);
}

// Call it only with FPos at FEnd: the offset moves on by the whole old piece, and unread bytes
// would be lost.
bool TLineReader::Fill() {
    FBufferOffset += FEnd;
    FPos = 0;
    FEnd = 0;
    // The text ended at a NUL in the piece before; whatever the file holds after it is never read.
    if (FNulSeen) return false;
    std::size_t n = 0;
    if (const auto error = os::Read(FFile, FBuffer.get(), ReadPieceBytes, n))
        Fail(N_("Cannot read file"), error);
    FEnd = TextSize(FBuffer.get(), n, FTextEnd);
    FNulSeen = FEnd < n;
    return FEnd > 0;
}

void TLineReader::SwallowLfAfterCr() {
    if (!FCarry.AfterCr) return;
    if (FPos == FEnd && !Fill()) return;
    FPos += LineEndLeftover(FBuffer.get() + FPos, FEnd - FPos, FCarry);
    FCarry.AfterCr = false;
}

bool TLineReader::AtEnd() {
    SwallowLfAfterCr();
    return FPos == FEnd && !Fill();
}

std::uint64_t TLineReader::Mark() const {
    return FBufferOffset + FPos;
}

bool TLineReader::MoveToMark(std::uint64_t mark, std::uint64_t lineNumber) {
    // Stands for the byte before offset 0, so that a mark of 0 gets the plain state of a line
    // start.
    char before = '\n';
    if (mark > 0) {
        std::size_t n = 0;
        if (const auto error = os::ReadAt(FFile, &before, 1, mark - 1, n))
            Fail(N_("Cannot read file"), error);
        if (n != 1 || !IsLineEndByte(before)) return false;
    }
    if (const auto error = os::Seek(FFile, mark)) Fail(N_("Cannot read file"), error);
    FBufferOffset = mark;
    FPos = FEnd = 0;
    FNulSeen = false;
    // For "a\r\nb" and mark 2 the byte before is the CR, so the LF is dropped and the next line is
    // "b".
    FCarry = CarryAfterLineEnd(before);
    FLineNumber = lineNumber;
    return true;
}

bool TLineReader::ReadLine(std::string& line, std::size_t maxLine) {
    line.clear();
    if (AtEnd()) return false;
    ++FLineNumber;
    for (;;) {
        const char* start = FBuffer.get() + FPos;
        const std::size_t n = FindLineEnd(start, FEnd - FPos);
        // Checked before appending, so line never grows past maxLine even when it spans several
        // pieces.
        if (line.size() + n > maxLine)
            RaiseLineTooLong(FPath, FLineNumber, maxLine,
                             line.empty() ? std::string_view(start, n) : std::string_view(line));
        line.append(start, n);
        FPos += n;
        if (FPos < FEnd) {
            FCarry = CarryAfterLineEnd(FBuffer[FPos++]);
            return true;
        }
        if (!Fill()) return true; // the last line needs no line end
    }
}

// Leaves FPos at the slice's start but moves FCarry to its end; the caller must then add
// slice.Size to FPos or call StopAfter, which sets both.
bool TLineReader::NextSlice(TSlice& slice) {
    SwallowLfAfterCr();
    if (FPos == FEnd && !Fill()) return false;
    slice.Data = FBuffer.get() + FPos;
    slice.Size = std::min(FEnd - FPos, SliceBytes);
    ClassifyBytes(slice.Data, slice.Size, FCarry, slice.LineEnds, slice.Separators);
    return true;
}

void TLineReader::StopAfter(const TSlice& slice, std::size_t e) {
    FPos = static_cast<std::size_t>(slice.Data - FBuffer.get()) + e + 1;
    FCarry = CarryAfterLineEnd(slice.Data[e]);
}

std::uint64_t TLineReader::SkipLines(std::uint64_t count) {
    if (count == 0) return 0;
    std::uint64_t left = count;
    TSlice slice;
    while (NextSlice(slice)) {
        for (std::size_t w = 0; w < ScanWords(slice.Size); ++w) {
            const std::uint64_t ends = slice.LineEnds[w];
            const auto inWord = CountBits(ends);
            if (inWord < left) {
                left -= inWord;
                continue;
            }
            // With 3 lines left and 5 ends in the word, bit number 2, the third, is the last to
            // drop.
            const int bit = NthSetBit(ends, static_cast<unsigned>(left - 1));
            StopAfter(slice, w * ScanWordBytes + static_cast<unsigned>(bit));
            FLineNumber += count;
            return count;
        }
        FPos += slice.Size;
    }
    // At the end of the file; the last line may lack its line end.
    if (!FCarry.AtLineStart) --left;
    // Without the reset, another call at the end would count an unfinished last line again. For
    // "a\nb" and a count of 5, left goes 5, 4, 3 and the result is 2.
    FCarry = TScanCarry{};
    FLineNumber += count - left;
    return count - left;
}

} // namespace karbules
