#!/usr/bin/env bash
# A volume lowered on the options screen is in the preference file after
# the game ends. The rows and steps of the screen are shown in-process
# (OptionsScreen, PlayerPaths); here real key presses reach the real game,
# and the file it leaves on disk holds them.
. "$(dirname "$0")/lib.sh"
e2e_begin

start_game
press Return                 # language screen: English
press Down Down Return       # options
press Up Up Up Up Left       # effects row, one step down
press Down Left Left         # music row, two steps down
press Escape                 # back to the main menu ...
press Escape                 # ... which ends the game
wait_game_end 30 "Escape on the options screen did not return to the main menu"
expect_status 0
effects=$(pref_field effectsVolume)
music=$(pref_field musicVolume)
near() { awk -v a="$1" -v b="$2" 'BEGIN { d = a - b; exit !(d < 0.001 && d > -0.001) }'; }
near "$effects" 115.2 || e2e_fail "effects volume $effects stored, expected 115.2"
near "$music" 102.4 || e2e_fail "music volume $music stored, expected 102.4"
e2e_pass
