# Sourced by the scripts that remove folders under a path their caller names.
# claim_folder <folder>: the folder becomes ours (created, with a marker file) or
# is confirmed ours; a folder with other content and no marker is never touched.
claim_folder() {
    case "$1" in
    "" | / | "$HOME" | "$HOME/")
        echo "$0: refusing to work in '$1'" >&2
        exit 2
        ;;
    esac
    if [ -d "$1" ] && [ ! -f "$1/.tesmiro-owned" ] && [ -n "$(ls -A "$1")" ]; then
        echo "$0: $1 holds files not made by Tesmiro's scripts (no .tesmiro-owned): left alone" >&2
        exit 2
    fi
    mkdir -p "$1"
    : >"$1/.tesmiro-owned"
}
