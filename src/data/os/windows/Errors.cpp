/*
 * Turns Windows error numbers into std::error_code values that callers can compare with std::errc,
 * as they do on POSIX. ErrorOf picks a condition for the number and Condition wraps it in the one
 * shared category, which supplies the text through TextOf and the comparison through
 * default_error_condition. A number with no matching condition stays in the system category.
 * LastError sends the thread's last error down the same path, so it must be called before another
 * system call overwrites that value.
 */
#include "os/windows/Native.h"

#include <cerrno>

namespace karbules::os::windows {

namespace {

// The C library's text for each condition this file gives, as the GNU C
// library words it: the POSIX build's messages are those, and mingw's C
// library words several of them otherwise (or not at all).
const char* TextOf(std::errc condition) {
    switch (condition) {
    case std::errc::no_such_file_or_directory:
        return "No such file or directory";
    case std::errc::permission_denied:
        return "Permission denied";
    case std::errc::device_or_resource_busy:
        return "Device or resource busy";
    case std::errc::file_exists:
        return "File exists";
    case std::errc::no_space_on_device:
        return "No space left on device";
    case std::errc::directory_not_empty:
        return "Directory not empty";
    case std::errc::resource_unavailable_try_again:
        return "Resource temporarily unavailable";
    case std::errc::too_many_symbolic_link_levels:
        return "Too many levels of symbolic links";
    case std::errc::operation_not_supported:
        return "Operation not supported";
    case std::errc::io_error:
        return "Input/output error";
    case std::errc::invalid_argument:
        return "Invalid argument";
    case std::errc::not_a_directory:
        return "Not a directory";
    case std::errc::is_a_directory:
        return "Is a directory";
    case std::errc::bad_file_descriptor:
        return "Bad file descriptor";
    case std::errc::filename_too_long:
        return "File name too long";
    case std::errc::cross_device_link:
        return "Invalid cross-device link";
    case std::errc::read_only_file_system:
        return "Read-only file system";
    case std::errc::broken_pipe:
        return "Broken pipe";
    case std::errc::not_enough_memory:
        return "Cannot allocate memory";
    case std::errc::too_many_files_open:
        return "Too many open files";
    case std::errc::file_too_large:
        return "File too large";
    case std::errc::no_such_device:
        return "No such device";
    case std::errc::operation_not_permitted:
        return "Operation not permitted";
    case std::errc::function_not_supported:
        return "Function not implemented";
    case std::errc::timed_out:
        return "Connection timed out";
    // A null result sends message() to the generic category, so a condition newly used in ErrorOf
    // needs a case here to keep the GNU wording.
    default:
        return nullptr;
    }
}

// Conditions compare equal to std::errc (through the generic category) and
// speak with the texts above.
class TConditionCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "karbules-os"; }
    std::string message(int value) const override {
        const char* text = TextOf(static_cast<std::errc>(value));
        return text ? text : std::generic_category().message(value);
    }
    // This makes the comparison with std::errc work. ERROR_SHARING_VIOLATION, for example, becomes
    // the value of device_or_resource_busy in this category; comparing it with that std::errc asks
    // here for the generic condition, and the two match. A code from std::make_error_code is an
    // error_code of another category, so it is not equal to one from here even when the value is
    // the same.
    std::error_condition default_error_condition(int value) const noexcept override {
        return {value, std::generic_category()};
    }
};

const std::error_category& ConditionCategory() {
    // Categories are compared by address, so all codes must share this single object. As a
    // function static it is built on first use, also when that happens during another file's
    // static initialization.
    static const TConditionCategory category;
    return category;
}

std::error_code Condition(std::errc condition) {
    return {static_cast<int>(condition), ConditionCategory()};
}

} // namespace

std::error_code ErrorOf(DWORD error) {
    switch (error) {
    case ERROR_SUCCESS:
        return {};
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_MOD_NOT_FOUND:
        return Condition(std::errc::no_such_file_or_directory);
    case ERROR_ACCESS_DENIED:
    case ERROR_INVALID_ACCESS:
    case ERROR_PRIVILEGE_NOT_HELD:
        return Condition(std::errc::permission_denied);
    // Another program (often a virus scanner or an indexer) holds the file.
    case ERROR_SHARING_VIOLATION:
    // ReplaceFileW reports these three when it cannot remove the old file or move the new one into
    // its place.
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:
    case ERROR_BUSY:
        return Condition(std::errc::device_or_resource_busy);
    // Kept apart from the sharing violation: Lock without waiting fails with this number when
    // another holds the lock, and its caller sees "try again", as on POSIX.
    case ERROR_LOCK_VIOLATION:
        return Condition(std::errc::resource_unavailable_try_again);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return Condition(std::errc::file_exists);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return Condition(std::errc::no_space_on_device);
    case ERROR_DIR_NOT_EMPTY:
        return Condition(std::errc::directory_not_empty);
    case ERROR_CANT_RESOLVE_FILENAME:
    case ERROR_STOPPED_ON_SYMLINK:
        return Condition(std::errc::too_many_symbolic_link_levels);
    case ERROR_NOT_SUPPORTED:
    // Drivers and file systems commonly answer with this number to a request they do not
    // implement, hence the same condition as for ERROR_NOT_SUPPORTED.
    case ERROR_INVALID_FUNCTION:
        return Condition(std::errc::operation_not_supported);
    case ERROR_CALL_NOT_IMPLEMENTED:
        return Condition(std::errc::function_not_supported);
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_NETNAME_DELETED:
    case ERROR_UNEXP_NET_ERR:
        return Condition(std::errc::io_error);
    case ERROR_INVALID_PARAMETER:
    case ERROR_INVALID_NAME:
    // Matches POSIX, where readlink on something that is not a link gives EINVAL.
    case ERROR_NOT_A_REPARSE_POINT:
        return Condition(std::errc::invalid_argument);
    case ERROR_DIRECTORY:
        return Condition(std::errc::not_a_directory);
    // Files.cpp also passes this number in itself, when a folder is opened for writing, to get the
    // condition with its POSIX text.
    case ERROR_DIRECTORY_NOT_SUPPORTED:
        return Condition(std::errc::is_a_directory);
    case ERROR_INVALID_HANDLE:
        return Condition(std::errc::bad_file_descriptor);
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
        return Condition(std::errc::filename_too_long);
    case ERROR_NOT_SAME_DEVICE:
        return Condition(std::errc::cross_device_link);
    case ERROR_WRITE_PROTECT:
        return Condition(std::errc::read_only_file_system);
    case ERROR_BROKEN_PIPE:
    // A write to a pipe whose reader is closing gives this number, the counterpart of EPIPE.
    case ERROR_NO_DATA:
        return Condition(std::errc::broken_pipe);
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return Condition(std::errc::not_enough_memory);
    case ERROR_TOO_MANY_OPEN_FILES:
        return Condition(std::errc::too_many_files_open);
    case ERROR_FILE_TOO_LARGE:
        return Condition(std::errc::file_too_large);
    case ERROR_NOT_READY:
        return Condition(std::errc::no_such_device);
    case ERROR_SEM_TIMEOUT:
        return Condition(std::errc::timed_out);
    // Such a code equals a std::errc only where the standard library's own mapping for the system
    // category says so.
    default:
        // The system's own number and text ("... (error N)" is its message).
        return {static_cast<int>(error), std::system_category()};
    }
}

std::error_code LastError() {
    return ErrorOf(::GetLastError());
}

} // namespace karbules::os::windows
