#!/usr/bin/env bash
# The X server goes away while the game runs (a logout, a crash, a dropped
# remote session): the game ends within a few seconds and keeps what the
# player did, on a menu and in play alike.
. "$(dirname "$0")/lib.sh"

# Kills the X server at once and waits up to five seconds for the game.
lose_display() {
    kill_server
    wait_game_end 5 "the game still runs 5 s after its display went away"
    expect_status 255
    LC_ALL=C grep -aq "Connexion .* l'affichage perdue" "$E2E_WORK/stderr.log" ||
        e2e_fail "the game did not say its display went away: $(cat "$E2E_WORK/stderr.log")"
}

# On the main menu of a first start: the language just chosen is kept.
e2e_begin
start_game
settle                       # time to reach the first screen: the steps below go by the clock
press Return                 # language screen: English
settle
lose_display
[ "$(pref_field language)" = 1 ] || e2e_fail "the language chosen (English) was not kept"

# In play: the preference file is written again.
touch -d '1 hour ago' "$E2E_WORK/home/navro.pref.gz"
e2e_begin
start_game
settle                       # time to reach the first screen: the steps below go by the clock
press Return Return Return   # play, medium, start the train
settle 0.5
lose_display
[ -n "$(find "$E2E_WORK/home/navro.pref.gz" -newermt '-5 minutes')" ] ||
    e2e_fail "the preference file was not written when the display went away in play"
e2e_pass
