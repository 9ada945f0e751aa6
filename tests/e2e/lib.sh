# Shared steps of the end-to-end tests: a private X server, the real game in
# a fresh working directory, real key presses and clicks through xdotool, and
# screenshots compared the way a player would tell screens apart.
#
# Each test script sources this file, calls e2e_begin, drives the game and
# ends with e2e_pass. Every failure prints one line and ends the script.
set -u

: "${NAVRO_BIN:?NAVRO_BIN names the game binary}"
: "${NAVRO_DATA:?NAVRO_DATA names the data folder}"

E2E_NAME=$(basename "$0" .sh)
E2E_WORK=$(mktemp -d "/tmp/navro-e2e-$E2E_NAME-XXXXXX")
E2E_XVFB_PID=""
GAME_PID=""
GAME_WINDOW=""
GAME_STATUS=""

# Ends a process: politely first, then for good after two seconds.
stop_process() {
    local pid=$1 i
    kill "$pid" 2>/dev/null || return 0
    for i in $(seq 1 40); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 0
}

e2e_fail() {
    echo "FAIL $E2E_NAME: $*" >&2
    exit 1
}

e2e_cleanup() {
    if [ -n "$GAME_PID" ]; then stop_process "$GAME_PID"; fi
    if [ -n "${E2E_WM_PID:-}" ]; then stop_process "$E2E_WM_PID"; fi
    if [ -n "$E2E_XVFB_PID" ]; then stop_process "$E2E_XVFB_PID"; fi
    if [ -z "${E2E_KEEP:-}" ]; then rm -rf "$E2E_WORK"; else echo "kept $E2E_WORK" >&2; fi
}
trap e2e_cleanup EXIT

# Starts a private X server on a free display: a display whose lock file
# and socket are both absent (a server killed earlier may leave its socket
# behind), and that answers once started. The screen is 1024 x 768 unless
# a size such as 1920x1080 is given.
e2e_begin() {
    local attempt n i screen="${1:-1024x768}"
    for attempt in $(seq 1 20); do
        n=$((100 + RANDOM % 800))
        if [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; then continue; fi
        Xvfb ":$n" -screen 0 "${screen}x24" -nolisten tcp 2>"$E2E_WORK/xvfb.log" &
        E2E_XVFB_PID=$!
        for i in $(seq 1 100); do
            if DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1; then break; fi
            kill -0 "$E2E_XVFB_PID" 2>/dev/null || break
            sleep 0.05
        done
        if DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1; then
            export DISPLAY=":$n"
            export SDL_AUDIODRIVER=dummy
            unset SDL_VIDEODRIVER
            mkdir -p "$E2E_WORK/home"
            return 0
        fi
        stop_process "$E2E_XVFB_PID"
        E2E_XVFB_PID=""
    done
    e2e_fail "no X server could be started: $(cat "$E2E_WORK/xvfb.log")"
}

# Starts a window manager on the private X server, for the tests of full
# screen, and waits until it has taken the screen over.
E2E_WM_PID=""
start_window_manager() {
    local attempt i
    # A busy machine may refuse a first connection: try a few times.
    for attempt in 1 2 3; do
        openbox >"$E2E_WORK/wm.log" 2>&1 &
        E2E_WM_PID=$!
        for i in $(seq 1 100); do
            if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then return 0; fi
            kill -0 "$E2E_WM_PID" 2>/dev/null || break
            sleep 0.05
        done
        stop_process "$E2E_WM_PID"
        E2E_WM_PID=""
        sleep 0.5
    done
    e2e_fail "the window manager did not start on $DISPLAY: $(cat "$E2E_WORK/wm.log")"
}

# Ends the game and the X server, so that a test can start another screen.
e2e_end_server() {
    if [ -n "$GAME_PID" ]; then stop_process "$GAME_PID"; GAME_PID=""; fi
    if [ -n "$E2E_WM_PID" ]; then stop_process "$E2E_WM_PID"; E2E_WM_PID=""; fi
    if [ -n "$E2E_XVFB_PID" ]; then stop_process "$E2E_XVFB_PID"; E2E_XVFB_PID=""; fi
}

# Starts the game in the working directory $E2E_WORK/home and waits for its
# window; extra arguments replace the data folder argument.
start_game() {
    (cd "$E2E_WORK/home" && exec "$NAVRO_BIN" "${@:-$NAVRO_DATA}") \
        >"$E2E_WORK/stdout.log" 2>"$E2E_WORK/stderr.log" &
    GAME_PID=$!
    wait_window
}

# Starts the game through the launcher of the build, as a player does, with
# $E2E_WORK/xdg as the player's data home; arguments go to the launcher.
start_launcher() {
    : "${NAVRO_LAUNCHER:?NAVRO_LAUNCHER names the launcher of the build}"
    (export XDG_DATA_HOME="$E2E_WORK/xdg" HOME="$E2E_WORK/home" && exec "$NAVRO_LAUNCHER" "$@") \
        >"$E2E_WORK/stdout.log" 2>"$E2E_WORK/stderr.log" &
    GAME_PID=$!
    wait_window
}

# Waits for the window of the game just started.
wait_window() {
    GAME_WINDOW=""
    local i
    for i in $(seq 1 600); do
        GAME_WINDOW=$(xdotool search --name "Navro V2.0.1" 2>/dev/null | head -n 1)
        if [ -n "$GAME_WINDOW" ]; then break; fi
        kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "the game ended before showing a window: $(cat "$E2E_WORK/stderr.log")"
        sleep 0.05
    done
    [ -n "$GAME_WINDOW" ] || e2e_fail "no game window"
    # --sync waits for the focus to arrive; never wait for ever on a busy
    # X server.
    timeout 5 xdotool windowfocus --sync "$GAME_WINDOW" 2>/dev/null || true
    settle
}

# Lets the game draw a few frames.
settle() { sleep "${1:-0.4}"; }

# Presses keys (xdotool names: Return, Escape, Up, Down, Left, Right, F12,
# p...), each held for 80 ms as a player's finger does: in play a key acts
# from the frames during which it is held.
press() {
    local k
    for k in "$@"; do
        xdotool keydown "$k"
        sleep 0.08
        xdotool keyup "$k"
        sleep 0.1
    done
}

# Types text, one key per character.
type_text() { xdotool type --delay 120 "$1"; sleep 0.1; }

# Moves the pointer to (x, y) of the window (the game's 320 x 240 picture,
# or its 800 x 600 one in full detail) and clicks.
click_at() {
    xdotool mousemove --window "$GAME_WINDOW" "$1" "$2"
    sleep 0.1
    xdotool mousedown 1
    sleep 0.08
    xdotool mouseup 1
    sleep 0.15
}

# Saves what the window shows as $E2E_WORK/NAME.png, once the picture has
# settled: a busy machine may still be loading or changing screens, so it
# waits (up to 10 s) until two captures 0.2 s apart show the same screen
# (less than 1.3 % of the pixels differ: the animations of a menu move).
shot() {
    local target="$E2E_WORK/$1.png" previous="$E2E_WORK/.previous.png" i d total
    settle 0.25
    import -window "$GAME_WINDOW" "$previous" 2>/dev/null || e2e_fail "screenshot $1 failed"
    total=$(identify -format '%[fx:w*h]' "$previous")
    for i in $(seq 1 50); do
        sleep 0.2
        import -window "$GAME_WINDOW" "$target" 2>/dev/null || e2e_fail "screenshot $1 failed"
        d=$(compare -metric AE -fuzz 12% "$previous" "$target" null: 2>&1 | sed 's/[^0-9].*//')
        if [ $(( ${d:-0} * 1000 )) -lt $(( total * 13 )) ]; then return 0; fi
        cp "$target" "$previous"
    done
    e2e_fail "the picture did not settle for $1"
}

# Number of pixels that differ clearly between two screenshots.
differing_pixels() {
    compare -metric AE -fuzz 12% "$E2E_WORK/$1.png" "$E2E_WORK/$2.png" null: 2>&1 | sed 's/[^0-9].*//'
}

# The two screenshots show the same screen (the animated pointer and arrows
# may differ): at most 1.5 % of the pixels.
expect_same_screen() {
    local d; d=$(differing_pixels "$1" "$2")
    local total; total=$(identify -format '%[fx:w*h]' "$E2E_WORK/$1.png")
    [ $((d * 1000)) -le $((total * 15)) ] || e2e_fail "$1 and $2 differ in $d of $total pixels: ${3:-not the same screen}"
}

# The two screenshots show different screens: over 3 % of the pixels differ
# (two menus share their backdrop, title and panel).
expect_other_screen() {
    local d; d=$(differing_pixels "$1" "$2")
    local total; total=$(identify -format '%[fx:w*h]' "$E2E_WORK/$1.png")
    [ $((d * 100)) -gt $((total * 3)) ] || e2e_fail "$1 and $2 differ in only $d of $total pixels: ${3:-the screen did not change}"
}

# Waits for the game to end and keeps its exit status in GAME_STATUS.
wait_game_end() {
    local i
    for i in $(seq 1 600); do
        kill -0 "$GAME_PID" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$GAME_PID" 2>/dev/null && e2e_fail "the game did not end"
    wait "$GAME_PID"
    GAME_STATUS=$?
    GAME_PID=""
}

expect_status() {
    [ "$GAME_STATUS" = "$1" ] || e2e_fail "exit status $GAME_STATUS, expected $1; stderr: $(cat "$E2E_WORK/stderr.log")"
}

# Reads a little-endian field of the preference record: pref_field OFFSET i32|f32
pref_field() {
    local file="$E2E_WORK/home/navro.pref.gz"
    [ -f "$file" ] || e2e_fail "no preference file"
    case "$2" in
        i32) gzip -dc "$file" | od -An -t d4 -j "$1" -N 4 | tr -d ' ' ;;
        f32) gzip -dc "$file" | od -An -t f4 -j "$1" -N 4 | tr -d ' ' ;;
    esac
}

e2e_pass() { echo "PASS $E2E_NAME"; exit 0; }
