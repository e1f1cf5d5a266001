#!/usr/bin/env bash
# Prints the deb-src lines for a Debian release from the machine's own apt sources, so that fetching a
# source goes through the same mirror or proxy as every other apt call on the machine.
#   scripts/windows/deb-src-list.sh CODENAME [SOURCE-LIST SOURCE-PARTS-FOLDER]
# Without the two paths it reads where apt reads (Dir::Etc::SourceList and Dir::Etc::SourceParts).
# Takes the deb and deb-src entries, one-line (*.list) and deb822 (*.sources), whose suite is the
# release or one of its updates (CODENAME, CODENAME-*), each with its own components; enabled
# entries only. Fails with a message when there is none.
set -euo pipefail
codename=${1:?usage: deb-src-list.sh CODENAME [SOURCE-LIST SOURCE-PARTS-FOLDER]}
if [ $# -ge 3 ]; then
  list=$2 parts=$3
else
  list=/etc/apt/sources.list parts=/etc/apt/sources.list.d
  eval "$(apt-config shell list Dir::Etc::SourceList/f parts Dir::Etc::SourceParts/d)"
fi
parts=${parts%/}

files=()
[ -f "$list" ] && files+=("$list")
for f in "$parts"/*.list "$parts"/*.sources; do
  [ -f "$f" ] && files+=("$f")
done

lines=$(
  for f in ${files[@]+"${files[@]}"}; do
    case $f in
      *.sources)
        # deb822: paragraphs of fields; a line starting with a blank continues the field before it
        # (Signed-By may hold a whole key, which a one-line entry cannot carry: apt's keyrings then check).
        awk -v want="$codename" '
          function flush(   n, i, j, k, t, u, s, deb, types, uris, suites, opt) {
            if (!("types" in f)) { delete f; return }
            deb = 0
            n = split(f["types"], types, /[ \t]+/)
            for (i = 1; i <= n; i++) if (types[i] == "deb" || types[i] == "deb-src") deb = 1
            if (!deb || tolower(f["enabled"]) == "no" || f["components"] == "") { delete f; return }
            opt = ""
            if (f["signed-by"] ~ /^[^ \t]+$/) opt = "[signed-by=" f["signed-by"] "] "
            n = split(f["uris"], uris, /[ \t]+/)
            k = split(f["suites"], suites, /[ \t]+/)
            for (i = 1; i <= n; i++)
              for (j = 1; j <= k; j++)
                if (uris[i] != "" && uris[i] !~ /^cdrom:/ && (suites[j] == want || index(suites[j], want "-") == 1))
                  print "deb-src " opt uris[i] " " suites[j] " " f["components"]
            delete f
          }
          /^#/ { next }
          /^[ \t]*$/ { flush(); last = ""; next }
          /^[ \t]/ { v = $0; gsub(/^[ \t]+|[ \t]+$/, "", v); if (last != "") f[last] = f[last] " " v; next }
          {
            i = index($0, ":")
            if (!i) next
            last = tolower(substr($0, 1, i - 1))
            v = substr($0, i + 1)
            gsub(/^[ \t]+|[ \t]+$/, "", v)
            f[last] = v
          }
          END { flush() }
        ' "$f"
        ;;
      *)
        # One-line: type [options] uri suite component...
        awk -v want="$codename" '
          {
            sub(/#.*/, "")
            if ($1 != "deb" && $1 != "deb-src") next
            line = $0
            sub(/^[ \t]*deb(-src)?[ \t]+/, "", line)
            opt = ""
            if (line ~ /^\[/) {
              opt = substr(line, 1, index(line, "]"))
              line = substr(line, index(line, "]") + 1)
              opt = opt " "
            }
            n = split(line, w, /[ \t]+/)
            i = 1
            while (i <= n && w[i] == "") i++
            uri = w[i]; suite = w[i + 1]; comps = ""
            for (j = i + 2; j <= n; j++) if (w[j] != "") comps = comps (comps == "" ? "" : " ") w[j]
            if (uri == "" || uri ~ /^cdrom:/ || comps == "") next
            if (suite == want || index(suite, want "-") == 1) print "deb-src " opt uri " " suite " " comps
          }
        ' "$f"
        ;;
    esac
  done | awk '!seen[$0]++'
)

if [ -z "$lines" ]; then
  echo "No apt source for Debian $codename in $list or $parts/ (deb or deb-src entries of suite $codename):" \
       "add one so that apt can fetch Debian's sources." >&2
  exit 1
fi
printf '%s\n' "$lines"
