#!/usr/bin/env bash
# Typing the hidden code on the main menu opens the level editor; Escape
# leaves it without saving. The code and the editor's keys are shown
# in-process (HiddenCode, EditorLoop, PlayerPaths); here the characters of
# real key presses reach the game, and its answers tell where it stands:
# after the code, Escape no longer ends the game (F12 then finds a menu),
# the next Escape does.
. "$(dirname "$0")/lib.sh"
e2e_begin

start_game
press Return                 # language screen: English
press p r o v                # the buffer keeps the newest first: it then reads "vorp"
press Escape                 # out of the editor
on_menu "the hidden code did not open the editor, or Escape did not leave it for the main menu"
press Escape
wait_game_end 30 "the main menu did not end the game after the editor"
expect_status 0
[ ! -e "$E2E_WORK/home/levels.dat.gz" ] || e2e_fail "leaving the editor wrote a levels file"
e2e_pass
