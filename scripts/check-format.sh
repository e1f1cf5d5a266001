#!/usr/bin/env bash
# Checks that the C++ files under version control are formatted as .clang-format says; fails naming
# the files that are not.
#   scripts/check-format.sh         check (CI runs this)
#   scripts/check-format.sh --fix   reformat those files in place
# clang-format comes from Debian's package (version 14 in Debian 12), installed when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
fix=0
case "${1:-}" in
  "") ;;
  --fix) fix=1 ;;
  *) echo "usage: scripts/check-format.sh [--fix]" >&2; exit 2 ;;
esac

command -v clang-format >/dev/null 2>&1 || scripts/ensure-packages.sh $(cat scripts/format-packages.txt)
# Another clang-format than 14 lays out some lines differently, so its verdict is not CI's.
version=$(clang-format --version | sed -n 's/.*version \([0-9]*\)\..*/\1/p')
if [ "$version" != 14 ]; then
  echo "Note: clang-format ${version:-of unknown version} here; CI uses 14 (Debian 12), whose layout may differ." >&2
fi

files=()
while IFS= read -r -d '' f; do
  [ -f "$f" ] && files+=("$f")  # skips a file deleted but not yet committed
done < <(git ls-files -z -- '*.cpp' '*.h' '*.hpp' '*.cc' '*.cxx')
[ ${#files[@]} -gt 0 ] || { echo "No C++ files under version control." >&2; exit 1; }

if [ "$fix" = 1 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 clang-format -i --style=file
  echo "Formatted ${#files[@]} files."
  exit 0
fi

unformatted=()
for f in "${files[@]}"; do
  clang-format --dry-run --Werror --style=file "$f" >/dev/null 2>&1 || unformatted+=("$f")
done
if [ ${#unformatted[@]} -gt 0 ]; then
  echo "Not formatted as .clang-format says (${#unformatted[@]} of ${#files[@]} files):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  echo "Fix: scripts/check-format.sh --fix   (or: clang-format -i FILE; see one: clang-format FILE | diff FILE -)" >&2
  exit 1
fi
echo "All ${#files[@]} C++ files are formatted."
