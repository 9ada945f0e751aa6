#!/usr/bin/env bash
# A game started from the main menu waits for a key, runs, pauses and
# resumes; Escape opens the in-game menu, which resumes or ends the game.
# What the train does meanwhile is shown in-process on the scripted clock
# (PlayLoop, AfterPause, InGameItems, PlayerPaths); here real key presses
# lead the real game into play and out of it again, and F12 tells where it
# stands: play saves numbered pictures, the menus "screenshot.bmp".
. "$(dirname "$0")/lib.sh"
e2e_begin

start_game
press Return                 # language screen: English
press Return                 # play; no level reached yet, so the difficulty follows
press Down Return            # hard
in_play 0 "Play and a difficulty did not start a game"
press Return p space         # start the train, pause, go on
press Escape Return          # the in-game menu, and resume
in_play 1 "resume did not come back to the game"
press Escape Down Down Return  # end the game: a score of 0 does not enter the table
on_menu "ending the game did not come back to the main menu"
press Escape
wait_game_end 30 "the main menu did not end the game"
expect_status 0
[ "$(pref_field difficulty)" = 2 ] || e2e_fail "difficulty $(pref_field difficulty) stored, expected 2 (hard)"
e2e_pass
