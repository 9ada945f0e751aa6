#!/usr/bin/env bash
# Typing the hidden code on the main menu opens the level editor; Escape
# leaves it without saving.
. "$(dirname "$0")/lib.sh"
e2e_begin

start_game
press Return                 # language screen: English
shot menu
press p r o v              # the buffer keeps the newest first: it then reads "vorp"
shot editor
expect_other_screen menu editor "the hidden code did not open the editor"
press Escape
shot menu_again
expect_same_screen menu menu_again "Escape did not leave the editor"
press Escape
wait_game_end
expect_status 0
[ ! -e "$E2E_WORK/home/levels.dat.gz" ] || e2e_fail "leaving the editor wrote a levels file"
e2e_pass
