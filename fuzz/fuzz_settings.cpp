// The settings store: whatever the file held, a value written reads back
// through a fresh reader, other sections keep their values, and a deleted
// key is gone in every copy.
#include "FuzzFiles.h"
#include "store/IniFile.h"
#include "text/KarbuleError.h"
#include "text/UsualFunctions.h"

#include <algorithm>

using namespace karbules;

namespace {

// Names and values the store must keep byte for byte: no line breaks, no
// "=" or brackets that would end a name. A value loses its blanks at the
// ends when read; a key name (always a plain word of ours) has none. A
// section name keeps its blanks: it is a path, and "a " is not "a".
enum class TKind { Section, Key, Value };

std::string Tame(std::string text, TKind kind) {
    text = text.substr(0, 64);
    for (char& c : text)
        if (c == '\r' || c == '\n' || c == '\0' || c == '=' || c == ']' || c == '[' || c == ';' ||
            c == '#')
            c = '_';
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    if (kind == TKind::Key) text.erase(std::remove_if(text.begin(), text.end(), blank), text.end());
    if (kind == TKind::Value) {
        while (!text.empty() && blank(text.back()))
            text.pop_back();
        while (!text.empty() && blank(text.front()))
            text.erase(0, 1);
    }
    return text.empty() && kind != TKind::Value ? std::string("n") : text;
}

std::size_t CountSections(const TIniFile& ini, const std::string& name) {
    const auto sections = ini.ReadSections();
    return static_cast<std::size_t>(std::count_if(
        sections.begin(), sections.end(), [&](const auto& s) { return SameTextAscii(s, name); }));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = fuzz::Parts(data, size);
    const std::string path = fuzz::File("Karbules.ini");
    fuzz::WriteBytes(path, parts[0]);
    const std::string section = parts.size() > 1 ? Tame(parts[1], TKind::Section) : "General";
    const std::string key = parts.size() > 2 ? Tame(parts[2], TKind::Key) : "Count";
    const std::string value = parts.size() > 3 ? Tame(parts[3], TKind::Value) : "1";
    try {
        TIniFile ini(path);
        const std::size_t sectionsBefore = CountSections(ini, section);
        const std::string other = ini.ReadString("General", "Favorites", "<none>");
        const bool otherSame = SameTextAscii(section, "General") && SameTextAscii(key, "Favorites");
        ini.WriteString(section, key, value);
        const TIniFile fresh(path);
        if (fresh.ReadString(section, key, "<none>") != value) fuzz::Mismatch("write reads back");
        if (!otherSame && fresh.ReadString("General", "Favorites", "<none>") != other)
            fuzz::Mismatch("another key kept");
        if (CountSections(fresh, section) > std::max<std::size_t>(sectionsBefore, 1))
            fuzz::Mismatch("a section that exists is never added again");
        ini.DeleteKey(section, key);
        if (TIniFile(path).ValueExists(section, key)) fuzz::Mismatch("deleted key gone");
    } catch (const EKarbuleError&) {
        // A line longer than allowed: refused, which is stated behaviour.
    }
    return 0;
}
