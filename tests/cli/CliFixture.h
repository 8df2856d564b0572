#pragma once

#include "TestFiles.h"

#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <vector>
#ifdef _WIN32
#include <windows.h>
#else
#include <langinfo.h>
#include <unistd.h>
#include <wordexp.h>
#endif

#ifdef KARBULES_CLI_IN_PROCESS
#include "cli/KarbulesCli.h"
#endif

namespace karbules::test {

struct TRun {
    int code = -1;
    std::string out;
    std::string err;
};

// The words a shell would make of a command line, or nothing when it holds
// more than words (a redirection, a pipe, a substitution).
inline std::optional<std::vector<std::string>> ShellWords(const std::string& line) {
#ifdef _WIN32
    // No shell here: words, quoted with ' or " or not, and nothing more.
    std::vector<std::string> result;
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (const char c : line) {
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                word += c;
        } else if (c == '\'' || c == '"') {
            quote = c;
            inWord = true;
        } else if (c == ' ' || c == '\t') {
            if (inWord) result.push_back(word);
            word.clear();
            inWord = false;
        } else if (std::string("<>|&;$`()*?~").find(c) != std::string::npos) {
            return std::nullopt;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quote) return std::nullopt;
    if (inWord) result.push_back(word);
    return result;
#else
    wordexp_t words{};
    if (::wordexp(line.c_str(), &words, WRDE_NOCMD | WRDE_UNDEF) != 0) {
        ::wordfree(&words);
        return std::nullopt;
    }
    std::vector<std::string> result(words.we_wordv, words.we_wordv + words.we_wordc);
    ::wordfree(&words);
    return result;
#endif
}

// The character set the program would take from the environment's locale.
inline std::string EnvironmentCharset() {
#ifdef _WIN32
    return "UTF-8"; // the program's on Windows, whatever the code page
#else
    const locale_t locale = ::newlocale(LC_ALL_MASK, "", nullptr);
    if (locale == nullptr) return "ANSI_X3.4-1968";
    std::string charset = ::nl_langinfo_l(CODESET, locale);
    ::freelocale(locale);
    return charset;
#endif
}

#ifdef _WIN32
// One argument of a Windows command line, as the C library splits it again.
inline std::wstring QuotedArgument(const std::string& utf8) {
    const std::u8string text(utf8.begin(), utf8.end());
    const std::wstring argument = std::filesystem::path(text).wstring();
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
        } else {
            // Backslashes before a quote are doubled, and the quote escaped.
            if (c == L'"') quoted.append(backslashes + 1, L'\\');
            backslashes = 0;
        }
        quoted += c;
    }
    quoted.append(backslashes, L'\\');
    return quoted + L"\"";
}

inline HANDLE InheritableFile(const std::string& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const std::u8string text(path.begin(), path.end());
    return ::CreateFileW(std::filesystem::path(text).wstring().c_str(), access,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                         disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}
#endif

// Runs karbules-cli in the test's folder with a settings file there and the
// collections folder in data/, feeding `input` on standard input. A program
// linked with the terminal's library runs the command in process, as the
// built program would (the same streams, folder and environment); the built
// program is started where only a process shows what is tested (exit codes
// of a dying process, streams that are files, terminals).
class Cli : public ::testing::Test {
protected:
    std::string Command(const std::string& arguments) const {
        return BareCommand("--settings s.ini " + arguments);
    }
    // Exactly these arguments: without --settings a command would use the
    // settings file beside the built program, so give one or ask only for
    // --help, --version or a wrong command line.
    std::string BareCommand(const std::string& arguments) const {
        return "cd '" + dir.Path().string() + "' && XDG_DATA_HOME='" + dir.File("data") +
               "' " KARBULES_CLI " " + arguments;
    }
    TRun Run(const std::string& arguments, const std::string& input = "") {
        return RunBare("--settings s.ini " + arguments, input);
    }
    TRun RunBare(const std::string& arguments, const std::string& input = "") {
#ifdef KARBULES_CLI_IN_PROCESS
        if (const auto words = ShellWords(arguments)) return RunInProcess(*words, input);
#endif
        return RunSpawned(arguments, input);
    }
    TRun RunSpawned(const std::string& arguments, const std::string& input = "") {
        WriteBytes(dir.File("stdin"), input);
#ifdef _WIN32
        return RunProcess(arguments);
#else
        const int status =
            std::system((BareCommand(arguments) + " <stdin >stdout 2>stderr").c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(dir.File("stdout")),
                ReadBytes(dir.File("stderr"))};
#endif
    }
#ifdef _WIN32
    // The built program beside this one, started without a shell: the
    // arguments must be plain words.
    TRun RunProcess(const std::string& arguments) {
        const auto words = ShellWords(arguments);
        if (!words) {
            ADD_FAILURE() << "no shell on Windows for: " << arguments;
            return {};
        }
        wchar_t self[MAX_PATH] = {};
        ::GetModuleFileNameW(nullptr, self, MAX_PATH);
        const std::filesystem::path program = std::filesystem::path(self).parent_path() /
                                              std::filesystem::path(KARBULES_CLI).filename();
        std::wstring command = QuotedArgument(program.string());
        for (const auto& word : *words)
            command += L" " + QuotedArgument(word);
        const TEnvironment dataHome("XDG_DATA_HOME", dir.File("data"));
        const HANDLE in = InheritableFile(dir.File("stdin"), GENERIC_READ, OPEN_EXISTING);
        const HANDLE out = InheritableFile(dir.File("stdout"), GENERIC_WRITE, CREATE_ALWAYS);
        const HANDLE err = InheritableFile(dir.File("stderr"), GENERIC_WRITE, CREATE_ALWAYS);
        STARTUPINFOW start{};
        start.cb = sizeof start;
        start.dwFlags = STARTF_USESTDHANDLES;
        start.hStdInput = in;
        start.hStdOutput = out;
        start.hStdError = err;
        PROCESS_INFORMATION process{};
        const bool started =
            ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                             nullptr, dir.Path().wstring().c_str(), &start, &process);
        for (const HANDLE h : {in, out, err})
            ::CloseHandle(h);
        DWORD code = static_cast<DWORD>(-1);
        if (started) {
            ::WaitForSingleObject(process.hProcess, INFINITE);
            ::GetExitCodeProcess(process.hProcess, &code);
            ::CloseHandle(process.hThread);
            ::CloseHandle(process.hProcess);
        } else {
            ADD_FAILURE() << "cannot start " << program.string();
        }
        return {static_cast<int>(code), ReadBytes(dir.File("stdout")),
                ReadBytes(dir.File("stderr"))};
    }
#endif
#ifdef KARBULES_CLI_IN_PROCESS
    TRun RunInProcess(const std::vector<std::string>& args, const std::string& input) {
        const TEnvironment dataHome("XDG_DATA_HOME", dir.File("data"));
        const TWorkingFolder here(dir.Path().string());
        std::istringstream in(input);
        std::ostringstream out, err;
        const int code = RunCli(args, in, out, err, {false, EnvironmentCharset()});
        return {code, out.str(), err.str()};
    }
#endif
    TTempDir dir;
};

} // namespace karbules::test
