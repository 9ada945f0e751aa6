# Shared steps of the launcher tests: the launcher as installed, but with a
# stand-in game that writes down how it was started, run in a fresh home.
#
# Each test script sources this file, runs `launch ARGS...` and checks what
# happened with the expect_* helpers; it ends with launcher_pass. Every
# failure prints one line and ends the script.
set -u

: "${NAVRO_LAUNCHER:?NAVRO_LAUNCHER names the launcher under test}"
: "${NAVRO_SHIPPED:?NAVRO_SHIPPED names the shipped data folder it uses}"

T_NAME=$(basename "$0" .sh)

# Each program the tests call, with the Debian package that brings it: one
# missing ends the test at once with its name.
for needed in timeout:coreutils gzip:gzip cmp:diffutils flock:util-linux \
              unshare:util-linux mount:mount md5sum:coreutils; do
    command -v "${needed%%:*}" >/dev/null 2>&1 ||
        { echo "FAIL $T_NAME: '${needed%%:*}' is missing: install Debian's ${needed#*:} (scripts/install-deps --test)" >&2; exit 1; }
done
T_WORK=$(mktemp -d "/tmp/navro-launcher-$T_NAME-XXXXXX")
trap 'rm -rf "$T_WORK"' EXIT
export HOME="$T_WORK/home"
export XDG_DATA_HOME="$HOME/.local/share"
export NAVRO_FAKE_REPORT="$T_WORK/report"
# A display name is enough: the stand-in game opens no window.
export DISPLAY=:0
unset WAYLAND_DISPLAY SDL_VIDEODRIVER NAVRO_SCALE
mkdir -p "$HOME"
PLAYER_DIR="$XDG_DATA_HOME/navro"
STATUS=""

fail() {
    echo "FAIL $T_NAME: $*" >&2
    exit 1
}

# Runs the launcher; keeps its status in STATUS, its output in
# $T_WORK/stdout and $T_WORK/stderr.
launch() {
    rm -f "$NAVRO_FAKE_REPORT"
    timeout 20 "$NAVRO_LAUNCHER" "$@" >"$T_WORK/stdout" 2>"$T_WORK/stderr"
    STATUS=$?
}

expect_status() {
    [ "$STATUS" = "$1" ] || fail "status $STATUS, expected $1; stderr: $(cat "$T_WORK/stderr")"
}

expect_game_started() {
    [ -f "$NAVRO_FAKE_REPORT" ] || fail "the game was not started; stderr: $(cat "$T_WORK/stderr")"
}

expect_no_game() {
    [ ! -f "$NAVRO_FAKE_REPORT" ] || fail "the game was started: $(cat "$NAVRO_FAKE_REPORT")"
}

# A line the stand-in game wrote, such as "cwd=..." or "arg=...".
expect_report() {
    grep -qxF -- "$1" "$NAVRO_FAKE_REPORT" || fail "the game did not get '$1': $(cat "$NAVRO_FAKE_REPORT")"
}

# The launcher's standard error holds exactly N lines.
expect_stderr_lines() {
    local n; n=$(wc -l <"$T_WORK/stderr")
    [ "$n" -eq "$1" ] || fail "$n lines on stderr, expected $1: $(cat "$T_WORK/stderr")"
}

expect_output_has() {
    grep -qiF -- "$2" "$T_WORK/$1" || fail "no '$2' in $1: $(cat "$T_WORK/$1")"
}

# The cwd= line the stand-in game wrote.
game_cwd() { sed -n 's/^cwd=//p' "$NAVRO_FAKE_REPORT"; }

# The game played in a scratch folder of the launcher's, not in the
# installed data folder given (default: the shipped one), and the folder
# went with the game.
expect_scratch_folder() {
    local cwd; cwd=$(game_cwd)
    case "$cwd" in
        "${1:-$NAVRO_SHIPPED}" | "${1:-$NAVRO_SHIPPED}"/*) fail "the game played in the installed data folder $cwd" ;;
        "${TMPDIR:-/tmp}"/navro.*) ;;
        *) fail "the game played in $cwd, expected a scratch folder" ;;
    esac
    [ ! -e "$cwd" ] || fail "the scratch folder $cwd stays after the game"
}

# An installation the test may write into, as one under a writable prefix
# is: a copy of the shipped data in $1, and the launchers made for it, in
# INSTALLED_LAUNCHER (installed elsewhere) and INSTALLED_LAUNCHER_SEARCHED
# (in one of the game's search folders).
install_copy() {
    mkdir -p "$1" && cp -R "$NAVRO_SHIPPED/." "$1/" || fail "cannot copy the shipped data to $1"
    INSTALLED_LAUNCHER="$T_WORK/navro-at-copy"
    INSTALLED_LAUNCHER_SEARCHED="$T_WORK/navro-at-copy-searched"
    sed "s|^shipped=.*|shipped=\"$1\"|" "$NAVRO_LAUNCHER" >"$INSTALLED_LAUNCHER"
    sed -e "s|^shipped=.*|shipped=\"$1\"|" -e "s|^search_folders=.*|search_folders=\"$1\"|" \
        "$NAVRO_LAUNCHER_SEARCHED" >"$INSTALLED_LAUNCHER_SEARCHED"
    chmod 755 "$INSTALLED_LAUNCHER" "$INSTALLED_LAUNCHER_SEARCHED"
}

# A listing of every name under $1 with its kind, link target and content,
# to show that nothing there changed.
tree_state() {
    (cd "$1" && find . -printf '%p %y %l\n' | LC_ALL=C sort && find . -type f -exec md5sum {} + | LC_ALL=C sort)
}

launcher_pass() { echo "PASS $T_NAME"; exit 0; }
# Ends the test as skipped (ctest's SKIP_RETURN_CODE), with the reason.
LAUNCHER_SKIP_STATUS=77
launcher_skip() { echo "SKIP $T_NAME: $*"; exit "$LAUNCHER_SKIP_STATUS"; }
