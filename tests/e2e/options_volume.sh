#!/usr/bin/env bash
# A volume lowered on the options screen is in the preference file after
# the game ends.
. "$(dirname "$0")/lib.sh"
e2e_begin

start_game
press Return                 # language screen: English
shot menu
press Down Down Return       # options
shot options
expect_other_screen menu options "the options screen did not open"
press Up Up Up Up Left       # effects row, one step down
press Down Left Left         # music row, two steps down
press Escape
shot menu_again
expect_same_screen menu menu_again "Escape on the options screen did not return to the main menu"
press Escape
wait_game_end
expect_status 0
effects=$(pref_field effectsVolume)
music=$(pref_field musicVolume)
near() { awk -v a="$1" -v b="$2" 'BEGIN { d = a - b; exit !(d < 0.001 && d > -0.001) }'; }
near "$effects" 115.2 || e2e_fail "effects volume $effects stored, expected 115.2"
near "$music" 102.4 || e2e_fail "music volume $music stored, expected 102.4"
e2e_pass
