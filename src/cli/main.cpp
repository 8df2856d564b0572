#include "cli/CliContext.h"
#include "cli/FdOutput.h"
#include "cli/KarbulesCli.h"
#include "os/Locale.h"
#include "os/Process.h"
#include "session/SettingsLocation.h"
#include "text/Translate.h"

#include <csignal>
#include <iostream>

int main(int argc, char** argv) {
    // Messages in the user's language and character set; the settings and
    // the list's columns do not depend on it.
    karbules::os::UseUserLocale();
    karbules::BindCoreTranslations(karbules::ExecutablePath(), karbules::TCatalogueCharset::Locale);
#ifdef SIGPIPE
    // A closed pipe is a write error we report, not a reason to die.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    std::ios::sync_with_stdio(false);
    // Both streams through buffers of our own, which keep the reason of a
    // failed write for the message and give a Windows console its wide
    // characters (the C library's streams would translate line ends and
    // write the code page's bytes). Standard output is emptied first at
    // the end, as it was before standard error's rest.
    karbules::cli::TFdOutputBuffer errBuffer(karbules::os::TStream::Error);
    karbules::cli::TFdOutputBuffer outBuffer(karbules::os::TStream::Out);
    std::ostream out(&outBuffer);
    std::ostream err(&errBuffer);
    // -m may print many thousands of karbules and their files: standard
    // error, unless a person reads it, is written in blocks rather than
    // line by line.
    if (karbules::os::IsTerminal(karbules::os::TStream::Error)) err.setf(std::ios::unitbuf);
    const karbules::cli::TOutputTerminal terminal{
        karbules::os::IsTerminal(karbules::os::TStream::Out), karbules::os::LocaleCharset()};
    return karbules::RunCli({argv + 1, argv + argc}, std::cin, out, err, terminal);
}
