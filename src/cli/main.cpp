#include "cli/CliContext.h"
#include "cli/FdOutput.h"
#include "cli/KarbulesCli.h"
#include "os/Locale.h"
#include "os/Process.h"
#include "session/SettingsLocation.h"
#include "text/Translate.h"

#include <clocale>
#include <csignal>
#include <iostream>

int main(int argc, char** argv) {
    // Messages in the user's language and character set; the settings and
    // the list's columns do not depend on it.
    std::setlocale(LC_ALL, "");
    karbules::BindCoreTranslations(karbules::ExecutablePath(), karbules::TCatalogueCharset::Locale);
    // A closed pipe is a write error we report, not a reason to die.
    std::signal(SIGPIPE, SIG_IGN);
    std::ios::sync_with_stdio(false);
    // Standard output through a buffer of our own, which keeps the reason
    // of a failed write for the message.
    karbules::cli::TFdOutputBuffer outBuffer(karbules::os::TStream::Out);
    std::ostream out(&outBuffer);
    // -m may print many thousands of karbules and their files: standard
    // error, unless a person reads it, is written in blocks rather than
    // line by line.
    if (!karbules::os::IsTerminal(karbules::os::TStream::Error)) {
        std::cerr.unsetf(std::ios::unitbuf);
        std::cerr.tie(nullptr);
    }
    const karbules::cli::TOutputTerminal terminal{
        karbules::os::IsTerminal(karbules::os::TStream::Out), karbules::os::LocaleCharset()};
    return karbules::RunCli({argv + 1, argv + argc}, std::cin, out, std::cerr, terminal);
}
