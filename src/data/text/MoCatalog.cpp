/*
 * Parses a compiled gettext catalogue held in memory and answers look-ups from it. Load reads a
 * file whole and passes the bytes to the constructor, which checks the tables, copies the texts
 * into a hash map, sets the header aside and builds the plural rule from it. Look-ups then share
 * one search of that map and cut the wanted form out of the stored translation. Views of a
 * translation point into the catalogue, so they must not outlive it.
 */
#include "text/MoCatalog.h"

#include "os/Paths.h"
#include "text/KarbuleError.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

// The messages here stay English: this reader is what translates them.
namespace karbules {

namespace {

constexpr std::uint32_t Magic = 0x950412de;
// Magic with its four bytes reversed: the file's words are stored the other way round.
constexpr std::uint32_t SwappedMagic = 0xde120495;
// The context and the text are joined by EOT in the original.
constexpr char ContextSeparator = '\x04';

[[noreturn]] void Fail(const std::string& name, const std::string& reason) {
    throw EKarbuleError("Cannot read the message catalogue " + name + ": " + reason);
}

// Reads the file's numbers and strings, every one checked against its end.
class TMoReader {
public:
    // name is kept by reference, so it must outlive the reader. Word(0) is read while FSwapped is
    // still false, lowest byte first; what it shows settles the byte order of every later word.
    TMoReader(std::string_view bytes, const std::string& name) : FBytes(bytes), FName(name) {
        if (FBytes.size() < 28) Fail(FName, "too short for a catalogue");
        const std::uint32_t magic = Word(0);
        if (magic == SwappedMagic)
            FSwapped = true;
        else if (magic != Magic)
            Fail(FName, "not a compiled message catalogue");
        // Revisions 0 and 1 share the layout read here.
        if (Word(4) >> 16 > 1) Fail(FName, "an unknown revision " + std::to_string(Word(4)));
    }

    // The position has 64 bits because callers add to 32-bit numbers from the file: at + 4 must
    // not wrap past the check.
    std::uint32_t Word(std::uint64_t at) const {
        if (at + 4 > FBytes.size()) Fail(FName, "cut short");
        std::uint32_t w = 0;
        for (int i = 0; i < 4; ++i) {
            const auto byte = static_cast<unsigned char>(FBytes[static_cast<std::size_t>(at) + i]);
            // Put together byte by byte, the word does not depend on the machine's own order: 01
            // 00 00 00 gives 1, or 0x01000000 when swapped.
            const int shift = FSwapped ? 24 - 8 * i : 8 * i;
            w |= static_cast<std::uint32_t>(byte) << shift;
        }
        return w;
    }

    // The string a table entry (length, offset) at this place describes.
    std::string_view String(std::uint64_t entry) const {
        const std::uint64_t length = Word(entry);
        const std::uint64_t offset = Word(entry + 4);
        // Two 32-bit values summed in 64 bits cannot wrap, so one test covers both.
        if (offset + length > FBytes.size()) Fail(FName, "a text lies past the end");
        return FBytes.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
    }

private:
    std::string_view FBytes;
    const std::string& FName;
    bool FSwapped = false;
};

// The field's value in the header's "Name: value" lines.
std::string_view Field(std::string_view header, std::string_view name) {
    std::size_t start = 0;
    while (start < header.size()) {
        std::size_t end = header.find('\n', start);
        if (end == std::string_view::npos) end = header.size();
        const std::string_view line = header.substr(start, end - start);
        // The colon must follow the name at once, so "Language" does not match the line
        // "Language-Team: ...".
        if (line.size() > name.size() && line.substr(0, name.size()) == name &&
            line[name.size()] == ':') {
            std::string_view value = line.substr(name.size() + 1);
            while (!value.empty() && value.front() == ' ')
                value.remove_prefix(1);
            return value;
        }
        start = end + 1;
    }
    return {};
}

std::string_view FirstForm(const std::string& forms) {
    return std::string_view(forms).substr(0, forms.find('\0'));
}

} // namespace

TMoCatalog::TMoCatalog(std::string_view bytes, const std::string& name) {
    const TMoReader reader(bytes, name);
    const std::uint64_t count = reader.Word(8);
    const std::uint64_t originals = reader.Word(12);
    const std::uint64_t translations = reader.Word(16);
    // A table entry takes 8 bytes: 3 entries starting at 28 need a file of at least 52. This comes
    // before the reserve below, so a damaged count cannot ask for more room than the file's size
    // bears out.
    if (originals + count * 8 > bytes.size() || translations + count * 8 > bytes.size())
        Fail(name, "its tables lie past the end");
    FTexts.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        std::string_view original = reader.String(originals + i * 8);
        const std::string_view translation = reader.String(translations + i * 8);
        // A plural's original holds both English forms; the first is the key.
        original = original.substr(0, original.find('\0'));
        // The entry with the empty original is the catalogue's header; it is kept apart and does
        // not count as a text.
        if (original.empty()) {
            FHeader = translation;
            continue;
        }
        // The translation is stored with its NULs, which Plural needs to tell the forms apart. If
        // an original comes twice, emplace keeps the first.
        FTexts.emplace(original, translation);
    }
    const std::string_view rule = Field(FHeader, "Plural-Forms");
    // Without the field, FRule stays as default-constructed: the English rule.
    if (rule.empty()) return;
    try {
        FRule = TPluralRule(rule);
    } catch (const std::invalid_argument& e) {
        Fail(name, e.what());
    }
}

TMoCatalog TMoCatalog::Load(const std::string& fileName) {
    std::ifstream in(os::PathOf(fileName), std::ios::binary);
    if (!in) throw ECannotOpen("Cannot open file " + fileName + ": missing or not readable");
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) Fail(fileName, "a read failed");
    // The constructor copies all it keeps, so bytes may go when this returns.
    return TMoCatalog(bytes, fileName);
}

const std::string* TMoCatalog::Forms(std::string_view id) const {
    const auto found = FTexts.find(id);
    return found == FTexts.end() ? nullptr : &found->second;
}

std::optional<std::string_view> TMoCatalog::Find(std::string_view id) const {
    const std::string* forms = Forms(id);
    if (!forms) return std::nullopt;
    return FirstForm(*forms);
}

std::optional<std::string_view> TMoCatalog::Find(std::string_view context,
                                                 std::string_view id) const {
    std::string key;
    key.reserve(context.size() + 1 + id.size());
    key.append(context).append(1, ContextSeparator).append(id);
    return Find(key);
}

std::string_view TMoCatalog::Plural(std::string_view one, std::string_view many,
                                    std::uint64_t n) const {
    const std::string* forms = Forms(one);
    if (!forms) return n == 1 ? one : many;
    std::string_view rest = *forms;
    // Each round drops one form. With the forms "a", "b", "c" and form 2, "a" and then "b" go and
    // "c" is returned; with only "a" and "b", the second round finds no NUL and the answer is "a".
    for (int form = FRule.FormFor(n); form > 0; --form) {
        const std::size_t end = rest.find('\0');
        // Fewer forms than the rule counts: the first one, as gettext does.
        if (end == std::string_view::npos) return FirstForm(*forms);
        rest.remove_prefix(end + 1);
    }
    return rest.substr(0, rest.find('\0'));
}

std::string TMoCatalog::HeaderField(std::string_view name) const {
    return std::string(Field(FHeader, name));
}

} // namespace karbules
