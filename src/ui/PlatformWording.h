#pragma once

#include <QCoreApplication>
#include <QString>

// The texts that name the system the program starts with. A Windows build
// keeps its original words; elsewhere they speak of the login, which is
// what the autostart entry serves. The settings keys keep their Windows
// names on every system, so stored files keep working.
namespace wording {

#ifdef _WIN32
inline QString StartAtLoginCaption() {
    return QCoreApplication::translate("TfOptions", "&Start with Windows");
}
inline QString DelayCaption() {
    return QCoreApplication::translate("TfOptions",
                                       "&Delay when the program starts with Windows (in ms):");
}
inline QString AutostartErrorText() {
    return QCoreApplication::translate("TfOptions", "Error while writing in the Windows Registry.");
}
#else
inline QString StartAtLoginCaption() {
    return QCoreApplication::translate("TfOptions", "&Start at login");
}
inline QString DelayCaption() {
    return QCoreApplication::translate("TfOptions",
                                       "&Delay when the program starts at login (in ms):");
}
inline QString AutostartErrorText() {
    return QCoreApplication::translate("TfOptions", "Error while writing the autostart entry.");
}
#endif

} // namespace wording
