#!/usr/bin/env bash
# F12 in a menu writes the full 800 x 600 picture as screenshot.bmp.
. "$(dirname "$0")/lib.sh"
e2e_begin

start_game
press Return F12
file="$E2E_WORK/home/screenshot.bmp"
wait_file "$file" "no screenshot.bmp"
read_picture_info "$file" '%m %wx%h'
info=$PICTURE_INFO
case "$info" in BMP*" 800x600") ;; *) e2e_fail "screenshot is $info, expected an 800x600 BMP" ;; esac
press Escape
wait_game_end
expect_status 0
e2e_pass
