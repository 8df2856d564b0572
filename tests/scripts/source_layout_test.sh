#!/usr/bin/env bash
# The shape of the sources: every include in src/ names the folder it comes
# from, so the layer (and the core's room) of each dependency shows where it
# is used; and the core reaches the operating system only through src/data/os,
# so that another system needs another os/ folder, not another core.
set -euo pipefail
src=$1/src
status=0
bare=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^"/]+"' "$src" || true)
if [ -n "$bare" ]; then
  echo "source-layout: includes without their folder:" >&2
  echo "$bare" >&2
  status=1
fi

# The system's names: headers, calls (as a call, not as a method or a
# std::filesystem function of the same name), flags, types and fields.
headers='#[[:space:]]*include[[:space:]]*<(unistd|fcntl|dirent|pwd|grp|strings|poll|termios|sched|pthread|spawn|libgen|sys/[a-z_]+)\.h>'
calls='(open|openat|close|read|write|pread|pwrite|lseek|stat|fstat|fstatat|lstat|flock|fcntl|fsync|fdatasync|syncfs|sync_file_range|ftruncate|truncate|fchown|chown|fchmod|chmod|umask|link|linkat|symlink|readlink|rename|renameat|unlink|unlinkat|mkdir|mkdirat|rmdir|access|faccessat|opendir|fdopendir|readdir|closedir|dirfd|getuid|geteuid|getgid|getegid|getpid|kill|isatty|getpwuid|getpwuid_r|getpwnam|realpath|memmem|strcasecmp|strncasecmp|clock_gettime|nl_langinfo|mmap|munmap)'
call="(^|[^[:alnum:]_:.>])(::)?$calls[[:space:]]*\\("
flags='\b(O_[A-Z]+|AT_[A-Z_]+|S_IS[A-Z]+|S_I[RWX](USR|GRP|OTH)|S_IF[A-Z]+|LOCK_(EX|SH|NB|UN)|F_[GS]ETF[LD]|[RWX]_OK|STD(IN|OUT|ERR)_FILENO|SYNC_FILE_RANGE_[A-Z_]+)\b'
types='struct[[:space:]]+(stat|dirent|passwd|flock)\b|\b(uid_t|gid_t|pid_t|mode_t|off_t|ssize_t|DIR)\b|\bst_(mode|uid|gid|dev|ino|size|nlink|mtim|ctim|atim)\b'
native='"os/(posix|windows)/'
system="$headers|$call|$flags|$types|$native"

# Code only: a comment may name what a call does.
code_of() { sed -E 's#//.*$##' "$1"; }

# The patterns still see what they are for (a check that finds nothing
# proves nothing).
for caught in '#include <sys/stat.h>' '    (void)::fsync(fd);' '    if (unlink(p.c_str()))' \
  'int f = O_RDONLY;' 'struct stat st {};' 'x.st_mtim.tv_sec' '#include "os/posix/Native.h"' \
  'pid_t p;'; do
  if ! grep -qE "$system" <<<"$caught"; then
    echo "source-layout: the check misses: $caught" >&2
    status=1
  fi
done
for allowed in 'fs::rename(a, b, error);' 'os::Open(path, how, error);' 'reader.read(x);' \
  'std::errc::file_exists' 'TFileStatus status;' '#include "os/Files.h"'; do
  if grep -qE "$system" <<<"$allowed"; then
    echo "source-layout: the check wrongly refuses: $allowed" >&2
    status=1
  fi
done

# The core's names are UTF-8, which a std::filesystem::path made from a
# narrow string, or its string(), reads in the system's narrow encoding (a
# Windows code page): the way between them is os::PathOf and os::TextOf.
narrow='\.string\(\)|(fs|filesystem)::path\('
for caught in 'return folder.string();' 'fs::path(name).filename()' \
  'std::filesystem::path(file).parent_path()'; do
  if ! grep -qE "$narrow" <<<"$caught"; then
    echo "source-layout: the check misses: $caught" >&2
    status=1
  fi
done
for allowed in 'os::TextOf(os::PathOf(name).filename())' 'const fs::path folder = os::PathOf(path);' \
  'std::vector<fs::path> missing;'; do
  if grep -qE "$narrow" <<<"$allowed"; then
    echo "source-layout: the check wrongly refuses: $allowed" >&2
    status=1
  fi
done
while IFS= read -r -d '' file; do
  relative=${file#"$src"/}
  case $relative in data/os/*) continue ;; esac
  found=$(code_of "$file" | grep -nE "$narrow" || true)
  if [ -n "$found" ]; then
    echo "source-layout: src/$relative turns a path and a narrow string into each other:" >&2
    echo "$found" >&2
    status=1
  fi
done < <(find "$src/data" "$src/cli" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

core=$src/data
while IFS= read -r -d '' file; do
  relative=${file#"$core"/}
  case $relative in os/*) continue ;; esac
  found=$(code_of "$file" | grep -nE "$system" || true)
  if [ -n "$found" ]; then
    echo "source-layout: src/data/$relative calls the system outside src/data/os:" >&2
    echo "$found" >&2
    status=1
  fi
done < <(find "$core" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
exit $status
