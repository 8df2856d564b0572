/*
 * Wraps the system's open and save dialogs. The filter and a buffer with the proposed name go in
 * through an OPENFILENAMEW, and the chosen paths are read back from the same buffer. A zero result
 * from the system, on cancel or on failure, becomes nullopt.
 */
#include "win32/FileDialogs.h"

#include "win32/WinApi.h"

namespace {

// Room for many marked files at once.
constexpr std::size_t AnswerChars = 64 * 1024;

std::vector<wchar_t> AnswerBuffer(const std::wstring& fileName) {
    std::vector<wchar_t> buffer(AnswerChars, L'\0');
    // A name that is too long is cut so that two NULs still follow it.
    fileName.copy(buffer.data(), std::min(fileName.size(), AnswerChars - 2));
    return buffer;
}

} // namespace

std::wstring DialogFilter(const std::wstring& barFilter) {
    std::wstring filter = barFilter;
    for (wchar_t& c : filter)
        if (c == L'|') c = L'\0';
    // Two NULs end the list.
    filter.push_back(L'\0');
    // The string's own terminator is the second NUL: "Text|*.txt" ends as Text, NUL, *.txt, NUL,
    // NUL.
    return filter;
}

std::vector<std::wstring> SelectedPaths(const wchar_t* answer) {
    std::vector<std::wstring> names;
    // The names stand one after another, each closed by a NUL, and an empty one ends the list.
    for (const wchar_t* p = answer; *p; p += names.back().size() + 1)
        names.emplace_back(p);
    // A single name is already a full path. Several are a folder and bare names: C:\a, x.txt and
    // y.txt give C:\a\x.txt and C:\a\y.txt.
    if (names.size() <= 1) return names;
    std::wstring folder = names.front();
    if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
    std::vector<std::wstring> paths;
    for (std::size_t i = 1; i < names.size(); ++i)
        paths.push_back(folder + names[i]);
    return paths;
}

namespace {

// What the open and the save dialog share: the owner, the filters, the
// answer's buffer (holding the proposed name) and the current folder.
OPENFILENAMEW DialogOf(HWND owner, const std::wstring& filters, std::vector<wchar_t>& answer) {
    // The structure only points into filters and answer, so the caller must keep both alive until
    // the dialog has closed.
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filters.c_str();
    dialog.lpstrFile = answer.data();
    dialog.nMaxFile = DWORD(answer.size());
    dialog.lpstrInitialDir = L".";
    return dialog;
}

} // namespace

std::optional<std::vector<std::wstring>> OpenFiles(HWND owner, const std::wstring& title,
                                                   const std::wstring& filter,
                                                   const std::wstring& fileName) {
    const std::wstring filters = DialogFilter(filter);
    std::vector<wchar_t> answer = AnswerBuffer(fileName);
    OPENFILENAMEW dialog = DialogOf(owner, filters, answer);
    dialog.lpstrTitle = title.c_str();
    // With several files allowed, OFN_EXPLORER is what makes the answer come in the NUL-separated
    // form SelectedPaths reads.
    dialog.Flags = OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST |
                   OFN_EXPLORER | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameW(&dialog)) return std::nullopt;
    return SelectedPaths(answer.data());
}

std::optional<std::wstring> SaveFile(HWND owner, const std::wstring& filter,
                                     const std::wstring& fileName) {
    const std::wstring filters = DialogFilter(filter);
    std::vector<wchar_t> answer = AnswerBuffer(fileName);
    OPENFILENAMEW dialog = DialogOf(owner, filters, answer);
    // Added by the dialog when the name is typed without an extension.
    dialog.lpstrDefExt = L"txt";
    dialog.Flags =
        OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_EXPLORER | OFN_NOCHANGEDIR;
    if (!GetSaveFileNameW(&dialog)) return std::nullopt;
    return std::wstring(answer.data());
}
