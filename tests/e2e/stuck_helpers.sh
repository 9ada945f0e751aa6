#!/usr/bin/env bash
# An outside program that never answers (an import held by a frozen X
# server, an xdotool, compare, identify, xprop or gzip waiting for ever)
# ends the step of the test that called it within its time limit, even when
# it is deaf to the polite stop, and is not left running. No X server is needed:
# each step runs in a fresh shell with stuck stand-ins first on the PATH.
. "$(dirname "$0")/lib.sh"

stubs="$E2E_WORK/stubs"
pids="$E2E_WORK/stuck.pids"
mkdir -p "$stubs"
: > "$pids"
# Whatever happens, no stand-in outlives the test.
end_stuck() {
    local pid
    while read -r pid; do kill -9 "$pid" 2>/dev/null; done < "$pids"
}
trap 'end_stuck; e2e_cleanup' EXIT
for program in import xdotool compare identify gzip xprop; do
    cat > "$stubs/$program" <<'STUB'
#!/usr/bin/env bash
trap '' TERM
echo $$ >> "$STUCK_PIDS"
while :; do sleep 1; done
STUB
    chmod +x "$stubs/$program"
done
# A game and a window manager that start and show nothing.
for program in game openbox; do
    printf '#!/bin/sh\nexec sleep 60\n' > "$stubs/$program"
    chmod +x "$stubs/$program"
done

# Limits of half a second, and as much again before the kill; a step still
# running after a generous bound counts as hung.
step_bound=20

# run_step NAME EXPECTED_STATUS SAID COMMANDS: runs the library commands in
# a fresh shell (with its own working folder, holding two pictures and a
# preference file) and checks how and how soon it ended and what it said.
run_step() {
    local name=$1 expected=$2 said=$3 commands=$4 started ended status=0 log="$E2E_WORK/$1.log"
    started=$(date +%s)
    PATH="$stubs:$PATH" STUCK_PIDS="$pids" E2E_CALL_LIMIT=0.5 E2E_KILL_AFTER=0.5 NAVRO_BIN="$stubs/game" \
        timeout -k 2 "$step_bound" bash -c "
            . '$(dirname "$0")/lib.sh'
            mkdir -p \"\$E2E_WORK/home\"
            : > \"\$E2E_WORK/a.png\"; : > \"\$E2E_WORK/b.png\"
            printf x > \"\$E2E_WORK/home/navro.pref.gz\"
            GAME_WINDOW=1
            $commands" >"$log" 2>&1 || status=$?
    ended=$(date +%s)
    if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then e2e_fail "$name hung (more than $step_bound s)"; fi
    [ "$status" = "$expected" ] || e2e_fail "$name ended with $status, expected $expected: $(cat "$log")"
    grep -qF -- "$said" "$log" || e2e_fail "$name did not say \"$said\": $(cat "$log")"
    [ $((ended - started)) -le 8 ] || e2e_fail "$name took $((ended - started)) s"
}

run_step screenshot 1 "import did not answer within 0.5 s" "shot stuck"
run_step key 1 "xdotool did not answer within 0.5 s" "press Return"
run_step typing 1 "xdotool did not answer within 0.5 s" "type_text Navro"
run_step click 1 "xdotool did not answer within 0.5 s" "click_at 10 10"
run_step comparison 1 "compare did not answer within 0.5 s" "expect_same_screen a b"
run_step window 1 "xdotool did not answer within 0.5 s" "start_game"
run_step window-size 1 "xdotool did not answer within 0.5 s" "read_window_size"
run_step window-manager 1 "xprop did not answer within 0.5 s" "start_window_manager"
run_step preference 0 "read" "pref_field language; echo read"
run_step menu-probe 1 "xdotool did not answer within 0.5 s" "on_menu 'no menu'"
run_step play-probe 1 "xdotool did not answer within 0.5 s" "in_play 0 'no play'"
# A file that never comes ends the wait at its own limit.
run_step file 1 "no picture (not within 1 s)" "E2E_FILE_LIMIT=1; wait_file \"\$E2E_WORK/none\" 'no picture'"

# Still running: alive and not a zombie (a stand-in killed with its timeout
# is reparented, and may wait there unreaped).
running() {
    local state
    state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null) || return 1
    [ "${state%% *}" != Z ]
}

sleep 0.5
while read -r pid; do
    if running "$pid"; then
        kill -9 "$pid" 2>/dev/null
        e2e_fail "a stuck program ($pid) was left running"
    fi
done < "$pids"
[ -s "$pids" ] || e2e_fail "no stuck program ran"
e2e_pass
