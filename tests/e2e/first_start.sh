#!/usr/bin/env bash
# A new player gets the language screen, then the main menu; the choice is
# kept, and the next start goes straight to the main menu. Which screen
# takes which key is shown in-process (StartUp, FirstStart,
# MainMenuActivation); here real key presses reach the real game, and its
# end tells the way they took: Escape ends the game only on the main menu,
# the language screen leads to the main menu on it.
. "$(dirname "$0")/lib.sh"
e2e_begin

start_game
press Return                 # language screen: English
press Escape                 # the main menu ends the game
wait_game_end 30 "Return on the language screen did not lead to the main menu"
expect_status 0
[ "$(pref_field language)" = 1 ] || e2e_fail "language $(pref_field language) stored, expected 1 (English)"

start_game
press Escape
wait_game_end 30 "the second start did not open on the main menu"
expect_status 0
[ "$(pref_field language)" = 1 ] || e2e_fail "the second start did not keep the language"
e2e_pass
