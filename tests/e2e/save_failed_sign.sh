#!/usr/bin/env bash
# A save that fails shows the player a sign without words, a crossed-out
# diskette: in the editor's panel after "$" (the work stays on screen), and
# in the middle of the picture for a moment before the window closes when
# the settings cannot be written at the end.
. "$(dirname "$0")/lib.sh"
e2e_begin

# limit_files BLOCKS: the game runs under that file-size limit (in blocks of
# the shell's ulimit).
limit_files() {
    local limited="$E2E_WORK/limited-navro-$1"
    printf '#!/bin/sh\nulimit -f %s\nexec "%s" "$@"\n' "$1" "$REAL_BIN" > "$limited"
    chmod +x "$limited"
    NAVRO_BIN=$limited
}
REAL_BIN=$NAVRO_BIN

# red_pixels SHOT X Y W H: pixels of the sign's red within the box, given in
# the game's 800 x 600 picture and scaled to the window's size.
red_pixels() {
    local file="$E2E_WORK/$1.png" w h
    read -r w h < <(limited identify -format '%w %h' "$file")
    local geometry="$(($4 * w / 800))x$(($5 * h / 600))+$(($2 * w / 800))+$(($3 * h / 600))"
    limited convert "$file" -crop "$geometry" +repage -fuzz 18% -fill black +opaque 'rgb(215,24,24)' \
        -fill white -opaque 'rgb(215,24,24)' -format '%[fx:round(mean*w*h)]' info:
}

# The editor saves the pack where it found it: in a copy of the data here.
data="$E2E_WORK/data/"
cp -r "$NAVRO_DATA" "$data"

# The editor's save: the levels file is larger than the limit, the small
# preference file is not.
limit_files 1
start_game "$data"
settle                       # time to reach the first screen: the steps below go by the clock
press Return                 # language screen: English
press p r o v                # the editor
press a
click_at 100 100             # a stroke of rail on the board
shot editor_before
[ "$(red_pixels editor_before 690 350 100 100)" -lt 20 ] || e2e_fail "the sign shows before any save"
must_answer xdotool key --window "$GAME_WINDOW" dollar
shot editor_failed
[ "$(red_pixels editor_failed 690 350 100 100)" -gt 100 ] || e2e_fail "no failed-save sign in the editor's panel"
# The editor stays, with the work on its board.
for s in editor_before editor_failed; do
    read -r w h < <(limited identify -format '%w %h' "$E2E_WORK/$s.png")
    must_answer convert "$E2E_WORK/$s.png" -crop "$((680 * w / 800))x${h}+0+0" +repage "$E2E_WORK/${s}_board.png"
done
expect_same_screen editor_before_board editor_failed_board "the board changed after the failed save"
cmp -s "$NAVRO_DATA/levels.dat.gz" "$data/levels.dat.gz" || e2e_fail "the levels file changed"
press Escape Escape
wait_game_end
expect_status 0

# The shutdown's save: no file can grow at all.
limit_files 0
cp "$E2E_WORK/home/navro.pref.gz" "$E2E_WORK/settings-before.gz"
start_game "$data"
shot menu
[ "$(red_pixels menu 300 200 200 200)" -lt 20 ] || e2e_fail "the sign shows on the menu"
press Escape                 # quit: the save fails, the sign shows
sleep 0.6
must_answer import -window "$GAME_WINDOW" "$E2E_WORK/quitting.png" 2>/dev/null || e2e_fail "no picture of the end"
[ "$(red_pixels quitting 300 200 200 200)" -gt 300 ] || e2e_fail "no failed-save sign before the window closed"
# (Its message cannot reach stderr.log: that file cannot grow either.)
wait_game_end
expect_status 0
cmp -s "$E2E_WORK/settings-before.gz" "$E2E_WORK/home/navro.pref.gz" || e2e_fail "the preference file was not left whole"
e2e_pass
