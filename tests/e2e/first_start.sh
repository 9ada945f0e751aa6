#!/usr/bin/env bash
# A new player gets the language screen, then the main menu; the choice is
# kept, and the next start goes straight to the main menu.
. "$(dirname "$0")/lib.sh"
e2e_begin

start_game
shot language
press Return
shot menu
expect_other_screen language menu "Return on the language screen did not lead to the main menu"
press Escape
wait_game_end
expect_status 0
[ "$(pref_field language)" = 1 ] || e2e_fail "language $(pref_field language) stored, expected 1 (English)"

start_game
shot second_start
expect_same_screen menu second_start "the second start did not open on the main menu"
press Escape
wait_game_end
expect_status 0
e2e_pass
