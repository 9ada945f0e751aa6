#!/usr/bin/env bash
# Under a file-size limit too small for a picture, F12 fails without a
# trace instead of ending the game, in the menus and in play, and the small
# preference file is still written at the end.
. "$(dirname "$0")/lib.sh"
e2e_begin

limited="$E2E_WORK/limited-navro"
printf '#!/bin/sh\nulimit -f 64\nexec "%s" "$@"\n' "$NAVRO_BIN" > "$limited"
chmod +x "$limited"
NAVRO_BIN=$limited

home="$E2E_WORK/home"
start_game
settle                       # time to reach the first screen: the steps below go by the clock
press Return F12             # language screen: English; F12 on the main menu
settle
kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "the game ended on F12 in a menu under a file-size limit"
press Return Return F12      # play, medium, F12 in play
settle
kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "the game ended on F12 in play under a file-size limit"
[ -z "$(find "$home" -name '*screenshot*')" ] || e2e_fail "a failed screenshot left a file: $(ls -a "$home")"

press Escape Down Down Return   # end the game
press Escape
wait_game_end
expect_status 0
[ "$(pref_field language)" = 1 ] || e2e_fail "the preference file was not written with the language chosen"
e2e_pass
