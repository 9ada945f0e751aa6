#!/usr/bin/env bash
# Full screen from the options screen, under a real window manager, in both
# presentations: the picture keeps its proportions (bars at the sides of a
# wide screen), and the full-screen row stays selected after each switch,
# so Return switches back and forth.
. "$(dirname "$0")/lib.sh"

# The colour of one pixel of the whole screen, as "R,G,B".
screen_pixel() {
    limited convert "$E2E_WORK/$1.png" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

for presentation in full handheld; do
    e2e_begin 1920x1080
    start_window_manager
    if [ "$presentation" = full ]; then export NAVRO_FULL_DETAIL=1; else unset NAVRO_FULL_DETAIL; fi
    rm -f "$E2E_WORK/home/navro.pref.gz"
    start_game
    settle                   # time to reach the first screen: the steps below go by the clock
    press Return                 # language screen: English
    press Down Down Return       # options
    settle 0.5
    # A click on the row, where a player points: on its right-hand picture.
    read_window_size
    [ "$WINDOW_SIZE" = "$([ "$presentation" = full ] && echo 800x600 || echo 320x240)" ] ||
        e2e_fail "$presentation: the window has not its own size"
    if [ "$presentation" = full ]; then click_at 625 300; else click_at 250 120; fi
    settle 1.5
    must_answer import -window root "$E2E_WORK/full_$presentation.png" || e2e_fail "no picture of the screen"
    # 1080 lines tall, 1440 wide in the middle: black bars of 240 at each side.
    [ "$(screen_pixel "full_$presentation" 100 540)" = "0,0,0" ] || e2e_fail "$presentation: no bar at the left"
    [ "$(screen_pixel "full_$presentation" 1820 540)" = "0,0,0" ] || e2e_fail "$presentation: no bar at the right"
    [ "$(screen_pixel "full_$presentation" 260 540)" != "0,0,0" ] || e2e_fail "$presentation: the picture does not reach its width"
    [ "$(screen_pixel "full_$presentation" 960 5)" != "0,0,0" ] || e2e_fail "$presentation: the picture does not reach the top"
    press Return                 # back to the window
    settle 1.5
    press Return                 # and full screen again
    settle 1.5
    press Escape Escape
    wait_game_end
    expect_status 0
    [ "$(pref_field fullScreen)" = "1" ] ||
        e2e_fail "$presentation: after three switches the game is not full screen: the row lost its selection"
    e2e_end_server
done
# Through the launcher on a 1080-line screen: a window of 1.5 times the
# picture, smoothed, and a full screen as sharp as the others. A sharp
# scaling only repeats pixels: the whole screen then holds no colour that
# the picture itself (the still score table, as F12 saves it) lacks, where
# smoothing would blend hundreds of new ones.
e2e_begin 1920x1080
start_window_manager
start_launcher
settle                       # time to reach the first screen: the steps below go by the clock
read_window_size
[ "$WINDOW_SIZE" = 1200x900 ] || e2e_fail "the launcher's window is not 1200x900"
press Return                 # language screen: English
press Down Down Return       # options
settle 0.5
press Up Up Return           # full screen
settle 1.5
press Escape Down Return     # the score table
settle 1
press F12
settle 1
must_answer import -window root "$E2E_WORK/sharp.png" || e2e_fail "no picture of the screen"
picture="$E2E_WORK/xdg/navro/screenshot.bmp"
[ -f "$picture" ] || picture=$(ls "$E2E_WORK"/xdg/navro/screenshot*.bmp 2>/dev/null | head -n 1)
[ -n "$picture" ] && [ -f "$picture" ] || e2e_fail "no screenshot of the score table"
colours() { limited convert "$1" -format '%k' info:; }
drawn=$(colours "$picture")
shown=$(limited convert "$E2E_WORK/sharp.png" -crop 1440x1080+240+0 +repage -format '%k' info:)
[ "$shown" -le $((drawn + 2)) ] ||
    e2e_fail "the full screen shows $shown colours where the picture has $drawn: it is smoothed"
press Return Escape
wait_game_end
expect_status 0
e2e_end_server
e2e_pass
