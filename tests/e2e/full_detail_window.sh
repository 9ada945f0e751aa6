#!/usr/bin/env bash
# With NAVRO_FULL_DETAIL=1 the window is 800 x 600 and shows the picture as
# drawn (the same pixels as the F12 screenshot), and a click at a logical
# position picks the item drawn there.
. "$(dirname "$0")/lib.sh"
e2e_begin

export NAVRO_FULL_DETAIL=1
start_game
settle                       # time to reach the first screen: the steps below go by the clock
read_window_size
size=$WINDOW_SIZE
[ "$size" = "800x600" ] || e2e_fail "the full-detail window is $size, expected 800x600"

press Return                 # language screen: English
shot menu
# The score table is still: nothing on it moves between the two pictures.
press Down Return
shot scores
expect_other_screen menu scores "the score table did not open"
press F12
settle
must_answer convert "$E2E_WORK/home/screenshot.bmp" "$E2E_WORK/screenshot.png" || e2e_fail "no screenshot.bmp"
shot scores_again
d=$(limited compare -metric AE "$E2E_WORK/scores_again.png" "$E2E_WORK/screenshot.png" null: 2>&1 | sed 's/[^0-9].*//')
[ "${d:-1}" -eq 0 ] || e2e_fail "the window differs from the screenshot in $d pixels"

press Return                 # back to the main menu
shot menu_again
expect_same_screen menu menu_again "the score table did not return to the main menu"
# "Options" is drawn centred on (400, 384) of the 800 x 600 picture.
must_answer xdotool mousemove --window "$GAME_WINDOW" 390 370
sleep 0.2
click_at 400 384
shot clicked
press Escape
shot menu_third
press Down Down Return
shot keyed
expect_other_screen menu_third keyed "the keys did not open the options"
expect_same_screen clicked keyed "a click on Options at (400, 384) did not open the options"

press Escape Escape
wait_game_end
expect_status 0
e2e_pass
