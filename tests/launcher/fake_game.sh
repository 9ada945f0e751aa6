#!/bin/sh
# Stands in for the game behind the launcher under test: writes down where
# it was started, with what and in which environment, and ends.
#
# NAVRO_FAKE_WRITES names files it then writes in its working directory,
# as the game writes its settings and its lock. With NAVRO_FAKE_WAIT it
# plays on until a signal ends it, and writes down which one.
report=${NAVRO_FAKE_REPORT:?NAVRO_FAKE_REPORT names the report file}
{
    echo "cwd=$PWD"
    for a in "$@"; do
        echo "arg=$a"
        # Byte for byte, for a name a line cannot hold (a final newline).
        printf 'bytes=%s\n' "$(printf '%s' "$a" | od -An -tx1 | tr -d ' \n')"
    done
    echo "scale=${SDL12COMPAT_WINDOW_SCALING:-}"
} >"$report.new"
for f in ${NAVRO_FAKE_WRITES:-}; do
    printf 'written by the game\n' >"$f"
done
if [ -n "${NAVRO_FAKE_WAIT:-}" ]; then
    for signal in TERM HUP INT USR1; do
        trap 'echo "signal='"$signal"'" >>"$report"; exit 0' "$signal"
    done
    mv "$report.new" "$report"
    # Waits in short steps, so that a trap runs at once.
    i=0
    while [ "$i" -lt 600 ]; do sleep 0.1; i=$((i + 1)); done
    exit 1
fi
mv "$report.new" "$report"
exit "${NAVRO_FAKE_STATUS:-0}"
