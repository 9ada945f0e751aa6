#!/usr/bin/env bash
# Full screen from the options screen, under a real window manager, in both
# presentations: the picture keeps its proportions (bars at the sides of a
# wide screen), and the full-screen row stays selected after each switch,
# so Return switches back and forth.
. "$(dirname "$0")/lib.sh"

# The colour of one pixel of the whole screen, as "R,G,B".
screen_pixel() {
    convert "$E2E_WORK/$1.png" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

for presentation in full handheld; do
    e2e_begin 1920x1080
    start_window_manager
    if [ "$presentation" = full ]; then export NAVRO_FULL_DETAIL=1; else unset NAVRO_FULL_DETAIL; fi
    rm -f "$E2E_WORK/home/navro.pref.gz"
    start_game
    press Return                 # language screen: English
    press Down Down Return       # options
    settle 0.5
    # A click on the row, where a player points: on its right-hand picture.
    xdotool getwindowgeometry "$GAME_WINDOW" | grep -q "Geometry: $([ "$presentation" = full ] && echo 800x600 || echo 320x240)" ||
        e2e_fail "$presentation: the window has not its own size"
    if [ "$presentation" = full ]; then click_at 625 300; else click_at 250 120; fi
    settle 1.5
    import -window root "$E2E_WORK/full_$presentation.png" || e2e_fail "no picture of the screen"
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
    [ "$(pref_field 40 i32)" = "1" ] ||
        e2e_fail "$presentation: after three switches the game is not full screen: the row lost its selection"
    e2e_end_server
done
e2e_pass
