#!/usr/bin/env bash
# A game started from the main menu waits for a key, runs, pauses and
# resumes; Escape opens the in-game menu, which resumes or ends the game.
. "$(dirname "$0")/lib.sh"
e2e_begin

start_game
press Return                 # language screen: English
shot menu
press Return                 # play; no level reached yet, so the difficulty follows
shot difficulty
expect_other_screen menu difficulty "Play did not lead to the difficulty screen"
press Return                 # medium
shot waiting_a
settle 0.5
shot waiting_b
expect_same_screen waiting_a waiting_b "the game moved before a key was pressed"
[ "$(differing_pixels waiting_a waiting_b)" -lt 20 ] || e2e_fail "the waiting game is not still"

press Return                 # start the train
settle 0.8
shot running_a
settle 0.8
shot running_b
[ "$(differing_pixels running_a running_b)" -gt 20 ] || e2e_fail "the train does not move after a key"

press p
shot paused_a
settle 0.6
shot paused_b
[ "$(differing_pixels paused_a paused_b)" -lt 20 ] || e2e_fail "P did not pause the game"
press space
settle 0.8
shot resumed
[ "$(differing_pixels paused_b resumed)" -gt 20 ] || e2e_fail "Space did not resume the game"

press Escape
shot in_game_menu
expect_other_screen resumed in_game_menu "Escape did not open the in-game menu"
press Return                 # resume
shot back_in_game
expect_other_screen in_game_menu back_in_game "resume did not close the in-game menu"

press Escape Down Down Return  # end the game: a score of 0 does not enter the table
shot after_game
expect_same_screen menu after_game "ending the game did not come back to the main menu"
press Escape
wait_game_end
expect_status 0
e2e_pass
