#!/bin/sh
# Runs a checker and fails when it fails or says anything matching PATTERN:
#   quiet.sh PATTERN COMMAND [ARGUMENT...]
# A checker that reports its warnings with a zero status still fails here.
pattern=$1
shift
output=$("$@" 2>&1; echo "status $?")
status=${output##*status }
said=${output%status *}
if [ "$status" != 0 ] || printf '%s' "$said" | grep -Eq -- "$pattern"; then
    printf '%s\n' "$*: status $status" "$said" >&2
    exit 1
fi
exit 0
