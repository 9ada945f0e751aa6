#!/usr/bin/env bash
# The desktop's habits under a real window manager: F11 and Alt+Return
# switch between window and full screen on any screen, without Return also
# confirming the selected item; the window manager may resize the window,
# the picture then keeps its proportions between bars and the pointer
# still lands on the picture pixel under it.
. "$(dirname "$0")/lib.sh"

# The colour of one pixel of a saved picture, as "R,G,B".
pixel() {
    limited convert "$E2E_WORK/$1.png" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

e2e_begin 1920x1080
start_window_manager
export NAVRO_FULL_DETAIL=1
start_game
settle                       # time to reach the first screen: the steps below go by the clock
press Return                 # language screen: English
on_menu "the main menu did not open"
shot menu
expect_window_size 800x600 "at the start"

for key in F11 alt+Return KP_Enter; do
    [ "$key" != KP_Enter ] || key=alt+KP_Enter
    press "$key"
    expect_window_size 1920x1080 "$key from the window"
    settle 1
    must_answer import -window root "$E2E_WORK/full.png" || e2e_fail "no picture of the screen"
    [ "$(pixel full 100 540)" = "0,0,0" ] || e2e_fail "$key: no bar at the left of the full screen"
    [ "$(pixel full 960 540)" != "0,0,0" ] || e2e_fail "$key: no picture in the full screen"
    press "$key"
    expect_window_size 800x600 "$key from the full screen"
    shot after
    expect_same_screen menu after "$key went on to the menu: Play was confirmed"
done

# A window of another shape: 1000 x 900 holds the picture 1.25 times, 750
# lines tall between bars of 75 above and below.
must_answer xdotool windowsize "$GAME_WINDOW" 1000 900
expect_window_size 1000x900 "resized by the window manager"
settle 1
capture_window "$E2E_WORK/resized.png" resized
[ "$(pixel resized 500 30)" = "0,0,0" ] || e2e_fail "no bar above the resized picture"
[ "$(pixel resized 500 870)" = "0,0,0" ] || e2e_fail "no bar below the resized picture"
[ "$(pixel resized 500 90)" != "0,0,0" ] || e2e_fail "the resized picture does not reach its top"
[ "$(pixel resized 5 450)" != "0,0,0" ] || e2e_fail "the resized picture does not reach its left edge"
# "Options" is drawn centred on (400, 384) of the picture: (500, 555) of
# this window.
must_answer xdotool mousemove --window "$GAME_WINDOW" 490 545
sleep 0.2
click_at 500 555
shot clicked
press Escape
shot menu_again
press Down Down Return
shot keyed
expect_other_screen menu_again keyed "the keys did not open the options"
expect_same_screen clicked keyed "a click on Options at (500, 555) of the resized window did not open them"

press Escape Escape
wait_game_end
expect_status 0
[ "$(pref_field fullScreen)" = "0" ] || e2e_fail "the game did not end in a window"
e2e_pass
