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

# Each program the tests call, with the Debian package that brings it: one
# missing ends the test at once with its name, not half-way through.
for needed in Xvfb:xvfb xdotool:xdotool import:imagemagick compare:imagemagick \
              identify:imagemagick convert:imagemagick xprop:x11-utils openbox:openbox \
              xrandr:x11-xserver-utils timeout:coreutils cmp:diffutils gzip:gzip md5sum:coreutils; do
    command -v "${needed%%:*}" >/dev/null 2>&1 ||
        { echo "FAIL $E2E_NAME: '${needed%%:*}' is missing: install Debian's ${needed#*:} (scripts/install-deps --test)" >&2; exit 1; }
done
E2E_WORK=$(mktemp -d "/tmp/navro-e2e-$E2E_NAME-XXXXXX")
E2E_XVFB_PID=""
GAME_PID=""
GAME_WINDOW=""
GAME_STATUS=""

# Every outside program runs under a time limit: a stuck X server, or a
# program waiting on one (an import once held a server for nine minutes),
# ends the test with a message instead of hanging it. The limit is ample
# for a busy machine; a program that ignores the polite stop at the limit
# is killed E2E_KILL_AFTER seconds later.
E2E_CALL_LIMIT=${E2E_CALL_LIMIT:-20}
E2E_KILL_AFTER=${E2E_KILL_AFTER:-2}
# The private X server lives no longer than any test may take.
E2E_SERVER_LIFETIME=${E2E_SERVER_LIFETIME:-300}

# Ends a process: politely first, then for good after two seconds.
stop_process() {
    local pid=$1 i
    kill "$pid" 2>/dev/null || return 0
    for i in $(seq 1 40); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    # A program run under timeout(1) leads its own process group: what it
    # started goes with it.
    kill -9 -- "-$pid" 2>/dev/null || kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 0
}

e2e_fail() {
    echo "FAIL $E2E_NAME: $*" >&2
    exit 1
}

# Runs an outside program under the time limit, with its own status.
limited() {
    timeout -k "$E2E_KILL_AFTER" "$E2E_CALL_LIMIT" "$@"
}

# The same, but a program that had to be stopped at the limit fails the
# test; any other status is the caller's to judge. In a command
# substitution the failure ends only the subshell, so callers there check
# the status themselves (timed_out).
must_answer() {
    local status=0
    limited "$@" || status=$?
    if timed_out "$status"; then e2e_fail "$1 did not answer within $E2E_CALL_LIMIT s"; fi
    return "$status"
}

# timeout(1) ends with 124 when the program stopped at the polite signal,
# 137 when it had to be killed.
timed_out() { [ "$1" -eq 124 ] || [ "$1" -eq 137 ]; }

e2e_cleanup() {
    if [ -n "$GAME_PID" ]; then stop_process "$GAME_PID"; fi
    if [ -n "${E2E_WM_PID:-}" ]; then stop_process "$E2E_WM_PID"; fi
    if [ -n "$E2E_XVFB_PID" ]; then stop_process "$E2E_XVFB_PID"; fi
    if [ -z "${E2E_KEEP:-}" ]; then rm -rf "$E2E_WORK"; else echo "kept $E2E_WORK" >&2; fi
}
trap e2e_cleanup EXIT

# Starts a private X server. The server picks a free display itself and
# names it once it is ready (-displayfd), so two test runs never race for
# one; NAVRO_TEST_DISPLAY (":N" or "N") pins the display instead. The
# screen is 1024 x 768 unless a size such as 1920x1080 is given.
e2e_begin() {
    local named="$E2E_WORK/display" n="" i status=1 screen="${1:-1024x768}"
    : >"$named"
    if [ -n "${NAVRO_TEST_DISPLAY:-}" ]; then
        n=${NAVRO_TEST_DISPLAY#:}
        if DISPLAY=":$n" limited xdotool getdisplaygeometry >/dev/null 2>&1; then
            e2e_fail "display :$n (NAVRO_TEST_DISPLAY) already has a server"
        fi
        timeout -k "$E2E_KILL_AFTER" "$E2E_SERVER_LIFETIME" \
            Xvfb ":$n" -screen 0 "${screen}x24" -nolisten tcp 2>"$E2E_WORK/xvfb.log" &
    else
        timeout -k "$E2E_KILL_AFTER" "$E2E_SERVER_LIFETIME" \
            Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$named" 2>"$E2E_WORK/xvfb.log" &
    fi
    E2E_XVFB_PID=$!
    for i in $(seq 1 200); do
        kill -0 "$E2E_XVFB_PID" 2>/dev/null || break
        if [ -z "$n" ] && grep -q '^[0-9][0-9]*$' "$named"; then n=$(cat "$named"); fi
        if [ -n "$n" ]; then
            status=0
            DISPLAY=":$n" limited xdotool getdisplaygeometry >/dev/null 2>&1 || status=$?
            # Refused at once while the server starts; a server that takes
            # the connection and never answers will not start answering.
            if timed_out "$status"; then e2e_fail "the X server on :$n does not answer"; fi
        fi
        if [ "$status" -eq 0 ]; then
            export DISPLAY=":$n"
            export SDL_AUDIODRIVER=dummy
            unset SDL_VIDEODRIVER
            mkdir -p "$E2E_WORK/home"
            return 0
        fi
        sleep 0.05
    done
    e2e_fail "no X server could be started${n:+ on :$n}: $(cat "$E2E_WORK/xvfb.log")"
}

# Starts a window manager on the private X server, for the tests of full
# screen, and waits until it has taken the screen over.
E2E_WM_PID=""
start_window_manager() {
    local attempt i said status
    # A busy machine may refuse a first connection: try a few times.
    for attempt in 1 2 3; do
        timeout -k "$E2E_KILL_AFTER" "$E2E_SERVER_LIFETIME" openbox >"$E2E_WORK/wm.log" 2>&1 &
        E2E_WM_PID=$!
        for i in $(seq 1 100); do
            status=0
            said=$(limited xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) || status=$?
            if timed_out "$status"; then e2e_fail "xprop did not answer within $E2E_CALL_LIMIT s"; fi
            if grep -q "window id" <<<"$said"; then return 0; fi
            kill -0 "$E2E_WM_PID" 2>/dev/null || break
            sleep 0.05
        done
        stop_process "$E2E_WM_PID"
        E2E_WM_PID=""
        sleep 0.5
    done
    e2e_fail "the window manager did not start on $DISPLAY: $(cat "$E2E_WORK/wm.log")"
}

# Kills the X server at once, as a crash or a dropped session would: the
# whole process group that its time limit leads, so the server goes too.
kill_server() {
    kill -9 -- "-$E2E_XVFB_PID" 2>/dev/null || kill -9 "$E2E_XVFB_PID" 2>/dev/null
    wait "$E2E_XVFB_PID" 2>/dev/null
    E2E_XVFB_PID=""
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

# Waits for the window of the game just started and for the keyboard focus
# on it, so that the keys pressed next reach the game: X keeps them in the
# game's queue until it reads them, however long it still takes to load.
# A busy machine may take long to start a game: the wait lasts up to
# E2E_WINDOW_LIMIT seconds.
E2E_WINDOW_LIMIT=${E2E_WINDOW_LIMIT:-60}
wait_window() {
    GAME_WINDOW=""
    local found status deadline=$((SECONDS + E2E_WINDOW_LIMIT))
    while [ -z "$GAME_WINDOW" ]; do
        status=0
        found=$(limited xdotool search --name "Navro V2.0.1" 2>/dev/null) || status=$?
        if timed_out "$status"; then e2e_fail "xdotool did not answer within $E2E_CALL_LIMIT s"; fi
        GAME_WINDOW=${found%%$'\n'*}
        [ -z "$GAME_WINDOW" ] || break
        kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "the game ended before showing a window: $(cat "$E2E_WORK/stderr.log")"
        [ "$SECONDS" -lt "$deadline" ] || e2e_fail "no game window within $E2E_WINDOW_LIMIT s: $(cat "$E2E_WORK/stderr.log")"
        sleep 0.05
    done
    # --sync waits for the focus to arrive; never wait for ever on a busy
    # X server. A window not yet mapped refuses the focus: ask again.
    while :; do
        timeout -k "$E2E_KILL_AFTER" 5 xdotool windowfocus --sync "$GAME_WINDOW" 2>/dev/null || true
        status=0
        found=$(limited xdotool getwindowfocus 2>/dev/null) || status=$?
        if timed_out "$status"; then e2e_fail "xdotool did not answer within $E2E_CALL_LIMIT s"; fi
        [ "$found" != "$GAME_WINDOW" ] || return 0
        kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "the game ended before its window had the focus: $(cat "$E2E_WORK/stderr.log")"
        [ "$SECONDS" -lt "$deadline" ] || e2e_fail "the game window did not get the keyboard focus within $E2E_WINDOW_LIMIT s"
        sleep 0.05
    done
}

# Waits until a command (a test of files, quick and local) succeeds, for
# up to E2E_FILE_LIMIT seconds; fails with MESSAGE otherwise, or as soon as
# the game has ended without it:  wait_until MESSAGE COMMAND...
E2E_FILE_LIMIT=${E2E_FILE_LIMIT:-20}
wait_until() {
    local message=$1 deadline=$((SECONDS + E2E_FILE_LIMIT))
    shift
    until "$@"; do
        if [ -n "$GAME_PID" ] && ! kill -0 "$GAME_PID" 2>/dev/null; then
            e2e_fail "$message (the game ended): $(cat "$E2E_WORK/stderr.log")"
        fi
        [ "$SECONDS" -lt "$deadline" ] || e2e_fail "$message (not within $E2E_FILE_LIMIT s)"
        sleep 0.05
    done
}

# Waits until FILE exists, in the same way: wait_file FILE MESSAGE.
wait_file() { wait_until "$2" test -e "$1"; }

# Where the game stands, read from what F12 writes: a menu saves
# "screenshot.bmp" as soon as it reads the key, play saves a numbered
# picture once the key is held over a frame, the editor saves none. Each
# waits for its file and fails with the message given.
#     on_menu MESSAGE
#     in_play N MESSAGE       (N: the number the picture gets)
on_menu() {
    local file="$E2E_WORK/home/screenshot.bmp"
    rm -f "$file"
    press F12
    wait_file "$file" "$1"
}
in_play() {
    must_answer xdotool keydown F12
    wait_file "$E2E_WORK/home/screenshot$1.bmp" "$2"
    must_answer xdotool keyup F12
    sleep 0.1
}

# Lets the game draw a few frames.
settle() { sleep "${1:-0.4}"; }

# Presses keys (xdotool names: Return, Escape, Up, Down, Left, Right, F12,
# p...), each held for 80 ms as a player's finger does: in play a key acts
# from the frames during which it is held.
press() {
    local k
    for k in "$@"; do
        must_answer xdotool keydown "$k"
        sleep 0.08
        must_answer xdotool keyup "$k"
        sleep 0.1
    done
}

# Types text, one key per character.
type_text() { must_answer xdotool type --delay 120 "$1"; sleep 0.1; }

# Moves the pointer to (x, y) of the window (the game's 320 x 240 picture,
# or its 800 x 600 one in full detail) and clicks.
click_at() {
    must_answer xdotool mousemove --window "$GAME_WINDOW" "$1" "$2"
    sleep 0.1
    must_answer xdotool mousedown 1
    sleep 0.08
    must_answer xdotool mouseup 1
    sleep 0.15
}

# Saves what the window shows as $E2E_WORK/NAME.png, once the picture has
# settled: a busy machine may still be loading or changing screens, so it
# waits (up to 10 s) until two captures 0.2 s apart show the same screen
# (less than 1.3 % of the pixels differ: the animations of a menu move).
shot() {
    local target="$E2E_WORK/$1.png" previous="$E2E_WORK/.previous.png" i d total
    settle 0.25
    capture_window "$previous" "$1"
    read_picture_info "$previous"
    total=$PICTURE_INFO
    for i in $(seq 1 50); do
        sleep 0.2
        capture_window "$target" "$1"
        measure_difference "$previous" "$target"
        d=$PIXELS_APART
        if [ $(( ${d:-0} * 1000 )) -lt $(( total * 13 )) ]; then return 0; fi
        cp "$target" "$previous"
    done
    e2e_fail "the picture did not settle for $1"
}

# Saves what the window shows as FILE: capture_window FILE SHOT_NAME.
capture_window() {
    local status=0
    limited import -window "$GAME_WINDOW" "$1" 2>/dev/null || status=$?
    if timed_out "$status"; then e2e_fail "import did not answer within $E2E_CALL_LIMIT s"; fi
    [ "$status" -eq 0 ] || e2e_fail "screenshot $2 failed"
}

# Sets PIXELS_APART to the number of pixels that differ clearly between two
# picture files. It sets a variable rather than printing, so that a compare
# that does not answer in time fails the test itself, not a subshell.
measure_difference() {
    local said status=0
    said=$(limited compare -metric AE -fuzz 12% "$1" "$2" null: 2>&1) || status=$?
    if timed_out "$status"; then e2e_fail "compare did not answer within $E2E_CALL_LIMIT s"; fi
    PIXELS_APART=${said%%[^0-9]*}
}

# Sets WINDOW_SIZE to the size of the game's window, as 800x600, in the
# same way.
read_window_size() {
    local said status=0
    said=$(limited xdotool getwindowgeometry "$GAME_WINDOW") || status=$?
    if timed_out "$status"; then e2e_fail "xdotool did not answer within $E2E_CALL_LIMIT s"; fi
    WINDOW_SIZE=$(sed -n 's/^ *Geometry: *//p' <<<"$said")
}

# Waits up to 4 s for the game's window to be WIDTHxHEIGHT ($1); fails
# saying $2 and the size it has otherwise.
expect_window_size() {
    local i
    for i in $(seq 1 40); do
        read_window_size
        [ "$WINDOW_SIZE" != "$1" ] || return 0
        sleep 0.1
    done
    e2e_fail "$2: the window is $WINDOW_SIZE, expected $1"
}

# Sets PICTURE_INFO to what identify says of a picture file with the
# format given (its size in pixels by default), in the same way.
read_picture_info() {
    local said status=0
    said=$(limited identify -format "${2:-%[fx:w*h]}" "$1") || status=$?
    if timed_out "$status"; then e2e_fail "identify did not answer within $E2E_CALL_LIMIT s"; fi
    PICTURE_INFO=$said
}

# Number of pixels that differ clearly between two screenshots.
differing_pixels() {
    measure_difference "$E2E_WORK/$1.png" "$E2E_WORK/$2.png"
    echo "$PIXELS_APART"
}

# The two screenshots show the same screen (the animated pointer and arrows
# may differ): at most 1.5 % of the pixels.
expect_same_screen() {
    measure_difference "$E2E_WORK/$1.png" "$E2E_WORK/$2.png"
    read_picture_info "$E2E_WORK/$1.png"
    local d=$PIXELS_APART total=$PICTURE_INFO
    [ $((d * 1000)) -le $((total * 15)) ] || e2e_fail "$1 and $2 differ in $d of $total pixels: ${3:-not the same screen}"
}

# The two screenshots show different screens: over 3 % of the pixels differ
# (two menus share their backdrop, title and panel).
expect_other_screen() {
    measure_difference "$E2E_WORK/$1.png" "$E2E_WORK/$2.png"
    read_picture_info "$E2E_WORK/$1.png"
    local d=$PIXELS_APART total=$PICTURE_INFO
    [ $((d * 100)) -gt $((total * 3)) ] || e2e_fail "$1 and $2 differ in only $d of $total pixels: ${3:-the screen did not change}"
}

# Waits for the game to end (for 30 s, or the seconds given) and keeps its
# exit status in GAME_STATUS; a game still running fails the test with the
# message given.
wait_game_end() {
    local seconds=${1:-30} i
    for i in $(seq 1 $((seconds * 20))); do
        kill -0 "$GAME_PID" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$GAME_PID" 2>/dev/null && e2e_fail "${2:-the game did not end}"
    wait "$GAME_PID"
    GAME_STATUS=$?
    GAME_PID=""
}

expect_status() {
    [ "$GAME_STATUS" = "$1" ] || e2e_fail "exit status $GAME_STATUS, expected $1; stderr: $(cat "$E2E_WORK/stderr.log")"
}

# Reads a field of the preference file by its name in the game's field
# table (a member of Preferences: language, effectsVolume, ...; the score
# table's columns are scores.points and scores.name, with a row 0-7):
#     pref_field NAME [ROW]
pref_field() {
    local file="$E2E_WORK/home/navro.pref.gz"
    [ -f "$file" ] || e2e_fail "no preference file"
    # Unquoted: a cross build runs the reader through its emulator.
    limited ${NAVRO_PREFERENCE_READER:?the preference reader is not set} "$file" "$1" "${2:-0}"
}

e2e_pass() { echo "PASS $E2E_NAME"; exit 0; }

# Ends a test that this machine cannot set up, saying why; ctest counts it
# as skipped (status 77), never as passed.
e2e_skip() { echo "SKIP $E2E_NAME: $*" >&2; exit 77; }
