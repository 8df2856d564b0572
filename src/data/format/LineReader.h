#pragma once

#include "format/LineScanner.h"
#include "os/FileHandle.h"
#include "os/FileStatus.h"
#include "os/SafeFile.h"

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <system_error>

namespace karbules {

// Reads a karbule or index file line by line under the one line rule of
// LineScanner.h. A line end at the very end of the file opens no further
// line. Reads go straight to the file in pieces of ReadPieceBytes into a
// buffer that is never cleared first.
class TLineReader {
public:
    static constexpr std::size_t ReadPieceBytes = 64 * 1024;

    // Throws "Cannot open file <path>: <reason>"; anything but a regular
    // file is refused, as it could block or never end, and so is a link
    // planted by another user (see OpenRegularFile).
    explicit TLineReader(const std::string& path, TTextEnd textEnd = TTextEnd::AtLastByte);
    ~TLineReader();
    TLineReader(const TLineReader&) = delete;
    TLineReader& operator=(const TLineReader&) = delete;

    // False at the end of the file; otherwise the next line, without its end.
    // A line longer than maxLine bytes is refused with an error naming the
    // file and the line's number.
    bool ReadLine(std::string& line, std::size_t maxLine = MaxLineBytes);

    // Drops up to count lines and returns how many there were; stops quietly
    // at the end of the file.
    std::uint64_t SkipLines(std::uint64_t count);

    // Reads the rest of the file and returns its number of lines, counting
    // from firstLine, the number of the line the reader stands on. Calls
    // onSeparator(number) for each line that is exactly "%" and
    // onMark(number, mark) at each line whose number is a multiple of
    // MarkEvery, where mark is what MoveToMark takes back.
    static constexpr std::uint64_t MarkEvery = 1024;
    static_assert(MarkEvery > ScanWordBytes, "a word of the scan crosses one mark at most");
    template <typename OnSeparator, typename OnMark>
    std::uint64_t ScanLines(std::uint64_t firstLine, OnSeparator&& onSeparator, OnMark&& onMark);

    // The mark of the line the reader stands on: an offset at which the
    // byte before, if any, is a CR or LF of the line end before the line. A
    // mark may fall between the CR and LF of one line end.
    std::uint64_t Mark() const;
    // Goes to a line that Mark or ScanLines named; lineNumber is that line's
    // number (0-based), for messages only. False, with the reader where it
    // was, when no line end stands before the mark.
    bool MoveToMark(std::uint64_t mark, std::uint64_t lineNumber = 0);

    bool AtEnd();
    const std::string& Path() const { return FPath; }
    // The file as it was opened: device, inode, size and times.
    const TFileStatus& Status() const { return FStatus; }

private:
    // Bytes are classified a slice at a time, so that a short skip does not
    // pay for the whole read piece.
    static constexpr std::size_t SliceBytes = 8 * 1024;
    struct TSlice {
        const char* Data;
        std::size_t Size;
        std::uint64_t LineEnds[SliceBytes / ScanWordBytes];
        std::uint64_t Separators[SliceBytes / ScanWordBytes];
    };

    bool Fill();
    // Consumes the LF of a CR LF whose CR ended the previous line.
    void SwallowLfAfterCr();
    // Classifies the next unread bytes; false at the end of the file.
    bool NextSlice(TSlice& slice);
    // Stands on the line after the line end at slice byte e.
    void StopAfter(const TSlice& slice, std::size_t e);
    [[noreturn]] void Fail(const char* what, const std::error_code& error) const;

    std::string FPath;
    TFileHandle FFile;
    TTextEnd FTextEnd;
    bool FNulSeen = false;
    TFileStatus FStatus;
    std::unique_ptr<char[]> FBuffer;
    std::uint64_t FBufferOffset = 0; // file offset of FBuffer[0]
    std::size_t FPos = 0;
    std::size_t FEnd = 0;
    TScanCarry FCarry;
    std::uint64_t FLineNumber = 0; // of the line the reader stands on, for messages
};

template <typename OnSeparator, typename OnMark>
std::uint64_t TLineReader::ScanLines(std::uint64_t firstLine, OnSeparator&& onSeparator,
                                     OnMark&& onMark) {
    std::uint64_t line = firstLine; // the number of the line the next word starts in
    if (line % MarkEvery == 0) onMark(line, Mark());
    TSlice slice;
    while (NextSlice(slice)) {
        const std::uint64_t sliceStart = FBufferOffset + FPos;
        const std::size_t words = ScanWords(slice.Size);
        for (std::size_t w = 0; w < words; ++w) {
            const std::uint64_t ends = slice.LineEnds[w];
            const auto count = CountBits(ends);
            for (std::uint64_t s = slice.Separators[w]; s != 0; s &= s - 1) {
                const std::uint64_t before = ends & ((s & -s) - 1);
                onSeparator(line + CountBits(before));
            }
            const std::uint64_t next = line + count;
            // A word holds at most 64 line ends, far fewer than MarkEvery.
            if ((line % MarkEvery) + count >= MarkEvery) {
                const std::uint64_t marked = next / MarkEvery * MarkEvery;
                const int bit = NthSetBit(ends, static_cast<unsigned>(marked - line - 1));
                onMark(marked, sliceStart + w * ScanWordBytes + static_cast<unsigned>(bit) + 1);
            }
            line = next;
        }
        FPos += slice.Size;
    }
    // The last line may lack its line end.
    if (FCarry.PercentLine) onSeparator(line);
    if (!FCarry.AtLineStart) ++line;
    FCarry = TScanCarry{};
    FLineNumber = line;
    return line;
}

} // namespace karbules
