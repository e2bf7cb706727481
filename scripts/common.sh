# Sourced by the scripts: what several of them share.

# run <command...>: its output goes to the file named by $log; a failure names
# the command, shows the end of that log and ends the script.
run() { "$@" >>"$log" 2>&1 || { echo "$(basename "$0"): failed: $*" >&2; tail -40 "$log" >&2; exit 1; }; }

# The Wine settings every prefix of ours runs with: no debug output, no Mono or
# Gecko prompt, no menu files in the home folder.
TESMIRO_WINEDEBUG="-all"
TESMIRO_WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# The Debian mirror this machine already uses for its release: the first source
# (one-line or deb822 format) whose suites hold the release's codename itself.
debian_mirror() {
    codename=$1
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        awk -v c="$codename" '$1 == "deb" { i = 2; if ($i ~ /^\[/) while ($i !~ /\]$/) i++; if ($i ~ /^\[/ || $i ~ /\]$/) i++;
            if ($(i + 1) == c) { print $i; exit } }' "$f"
    done
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && [ "$f" != /etc/apt/sources.list.d/tesmiro.sources ] || continue
        awk -v c="$codename" 'BEGIN { RS = ""; FS = "\n" }
            { uri = ""; hit = 0; deb = 0
              for (i = 1; i <= NF; i++) {
                  if ($i ~ /^Types:/ && $i ~ /[ \t]deb([ \t]|$)/) deb = 1
                  if ($i ~ /^URIs:/) { split($i, u, /[ \t]+/); uri = u[2] }
                  if ($i ~ /^Suites:/) { n = split($i, s, /[ \t]+/); for (j = 2; j <= n; j++) if (s[j] == c) hit = 1 }
              }
              if (deb && hit && uri != "") { print uri; exit } }' "$f"
    done
}
