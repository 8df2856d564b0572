#!/usr/bin/env bash
# The project's addresses live in the top CMakeLists.txt alone
# (KARBULES_HOMEPAGE, KARBULES_VCS_BROWSER, KARBULES_VCS_GIT,
# KARBULES_CONTACT). Debian's files cannot read them from there, so this
# copies them in:
#
#   scripts/project-addresses.sh           checks that debian/control and
#                                          debian/copyright carry them; 1 if not
#   scripts/project-addresses.sh --write   writes them there
set -euo pipefail
cd "$(dirname "$0")/.."

value() {
  local found
  found=$(sed -n "s/^set($1 \([^ )]*\))$/\1/p" CMakeLists.txt)
  [ -n "$found" ] || { echo "project-addresses: no set($1 ...) in CMakeLists.txt" >&2; exit 2; }
  echo "$found"
}
homepage=$(value KARBULES_HOMEPAGE)
vcs_browser=$(value KARBULES_VCS_BROWSER)
vcs_git=$(value KARBULES_VCS_GIT)
contact=$(value KARBULES_CONTACT)

# FILE FIELD VALUE, one a line: what each field must say.
wanted() {
  cat <<LIST
debian/control Maintainer The Karbules developers <$contact>
debian/control Homepage $homepage
debian/control Vcs-Browser $vcs_browser
debian/control Vcs-Git $vcs_git
debian/copyright Upstream-Contact The Karbules developers <$contact>
debian/copyright Source $homepage
LIST
}

# The first "FIELD: ..." line of a file is the one of its first paragraph,
# where all of these belong.
field_of() { sed -n "0,/^$2: /s/^$2: //p" "$1"; }

case ${1:-} in
  --write)
    while read -r file field text; do
      if grep -q "^$field: " "$file"; then
        escaped=$(printf '%s' "$text" | sed 's/[\\&|]/\\&/g')
        sed -i "0,/^$field: /s|^$field: .*|$field: $escaped|" "$file"
      else
        # A new field goes after the first paragraph's Homepage or Source.
        anchor=Homepage
        [ "$file" = debian/copyright ] && anchor=Source
        sed -i "0,/^$anchor: /{/^$anchor: /a\\
$field: $text
}" "$file"
      fi
    done < <(wanted)
    ;;
  "")
    differ=0
    while read -r file field text; do
      actual=$(field_of "$file" "$field")
      if [ "$actual" != "$text" ]; then
        echo "project-addresses: $file $field is \"$actual\", CMakeLists.txt says \"$text\"" >&2
        differ=1
      fi
    done < <(wanted)
    [ $differ -eq 0 ] || echo "project-addresses: scripts/project-addresses.sh --write copies them" >&2
    exit $differ
    ;;
  *) echo "usage: scripts/project-addresses.sh [--write]" >&2; exit 2 ;;
esac
