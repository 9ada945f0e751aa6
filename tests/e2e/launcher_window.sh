#!/usr/bin/env bash
# The launcher opens the largest window that fits the screen with room for
# a panel and a title bar: in full detail the 800 x 600 picture by halves,
# with --handheld the 320 x 240 one by whole steps.
. "$(dirname "$0")/lib.sh"

# screen, launcher option ("-" for none), expected window
while read -r screen option expected; do
    e2e_begin "$screen"
    if [ "$option" = "-" ]; then start_launcher; else start_launcher "$option"; fi
    # A busy machine may map the window before it has its final size.
    for i in $(seq 1 50); do
        read_window_size
        size=$WINDOW_SIZE
        [ "$size" != "$expected" ] || break
        sleep 0.1
    done
    [ "$size" = "$expected" ] || e2e_fail "on a $screen screen the window is $size, expected $expected ($option)"
    e2e_end_server
done <<'CASES'
1024x768 - 800x600
1920x1080 - 1200x900
2560x1440 - 1600x1200
1024x768 --handheld 640x480
1920x1080 --handheld 1280x960
CASES

# The player's files are in the data home, not beside the program.
[ -f "$E2E_WORK/xdg/navro/levels.dat.gz" ] || e2e_fail "the launcher did not make the player's folder"
e2e_pass
