# Sourced by the scripts: what several of them share.

# run <command...>: its output goes to the file named by $log; a failure names
# the command, shows the end of that log and ends the script.
run() { "$@" >>"$log" 2>&1 || { echo "$(basename "$0"): failed: $*" >&2; tail -40 "$log" >&2; exit 1; }; }

# The Wine settings every prefix of ours runs with: no debug output, no Mono or
# Gecko prompt, no menu files in the home folder.
TESMIRO_WINEDEBUG="-all"
TESMIRO_WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
