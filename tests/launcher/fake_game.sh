#!/bin/sh
# Stands in for the game behind the launcher under test: writes down where
# it was started, with what and in which environment, and ends.
report=${NAVRO_FAKE_REPORT:?NAVRO_FAKE_REPORT names the report file}
{
    echo "cwd=$PWD"
    for a in "$@"; do echo "arg=$a"; done
    echo "scale=${SDL12COMPAT_WINDOW_SCALING:-}"
} >"$report"
exit "${NAVRO_FAKE_STATUS:-0}"
