#!/usr/bin/env bash
# A window the window manager resizes shows the picture sharp where it
# holds it a whole number of times, each picture pixel a square of window
# pixels, and smoothed between whole scales; the window keeps the size the
# window manager gave it.
. "$(dirname "$0")/lib.sh"

colours() { read_picture_info "$1" '%k'; }
# The window resized by the window manager, given time to settle on its
# scaling, and then still of that size.
resize_to() {
    must_answer xdotool windowsize "$GAME_WINDOW" "$1" "$2"
    expect_window_size "$1x$2" "resized to $1x$2"
    settle 1.5
    expect_window_size "$1x$2" "after the picture followed the resize to $1x$2"
}
# Each 2 x 2 square of window pixels one colour: taking one pixel of each
# and doubling it again gives the same picture.
expect_sharp() {
    capture_window "$E2E_WORK/$1.png" "$1"
    limited convert "$E2E_WORK/$1.png" -sample 800x600 -sample 1600x1200 "$E2E_WORK/$1_blocks.png" ||
        e2e_fail "could not sample the window ($1)"
    measure_difference "$E2E_WORK/$1.png" "$E2E_WORK/$1_blocks.png"
    [ "${PIXELS_APART:-1}" -eq 0 ] || e2e_fail "$1: $PIXELS_APART pixels differ from 2x2 squares: not sharp"
}

e2e_begin 2048x1536
start_window_manager
export NAVRO_FULL_DETAIL=1
start_game
settle
press Return                 # language screen: English
on_menu "the main menu did not open"
press Down Down Return       # the options: a still picture
settle 1

resize_to 1600 1200
expect_sharp sharp
colours "$E2E_WORK/sharp.png"
sharp=$PICTURE_INFO

resize_to 1000 750
capture_window "$E2E_WORK/smooth.png" smooth
colours "$E2E_WORK/smooth.png"
smooth=$PICTURE_INFO
[ "$smooth" -gt $((sharp * 2)) ] ||
    e2e_fail "at 1000x750 the window shows $smooth colours, at 1600x1200 $sharp: it is not smoothed"

# Back at a whole scale, sharp again.
resize_to 1600 1200
expect_sharp sharp_again

press Escape Escape Escape
wait_game_end
expect_status 0
e2e_pass
