#!/usr/bin/env bash
# A closed terminal (SIGHUP), a logout or kill request (SIGTERM), Ctrl-C
# (SIGINT), Ctrl-backslash (SIGQUIT), a failing battery (SIGPWR), a
# processor-time limit (SIGXCPU) and a script's own signals end the game
# through its orderly shutdown, with the preference file written, whatever
# screen is showing. (tests/test_reliability_process.cpp sends every such
# signal on the main menu.)
. "$(dirname "$0")/lib.sh"
e2e_begin

# signal_on SIGNAL WHAT KEYS...: starts the game, presses the keys that lead
# to the screen, sends the signal and checks the ending.
signal_on() {
    local signal=$1 what=$2; shift 2
    [ ! -e "$E2E_WORK/home/navro.pref.gz" ] || touch -d '1 hour ago' "$E2E_WORK/home/navro.pref.gz"
    start_game
    settle                   # time to reach the first screen: the steps below go by the clock
    [ $# -eq 0 ] || press "$@"
    settle
    kill -"$signal" "$GAME_PID"
    wait_game_end
    expect_status 0
    [ -n "$(find "$E2E_WORK/home/navro.pref.gz" -newermt '-5 minutes' 2>/dev/null)" ] ||
        e2e_fail "SIG$signal $what did not write the preference file"
}

signal_on HUP "on the first-start language screen"
signal_on HUP "in play" Return Return Return Return   # English, play, medium, start
signal_on INT "in the level editor" p r o v
signal_on TERM "in the options opened from the in-game menu" Return Return Escape Down Return
signal_on INT "on the best scores" Down Return
signal_on QUIT "in play" Return Return Return     # play, medium, start
signal_on PWR "in the level editor" p r o v
signal_on XCPU "on the main menu"
signal_on USR1 "in the options" Down Down Return
signal_on ALRM "in play" Return Return Return
e2e_pass
