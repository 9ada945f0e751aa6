#!/bin/sh
# Every key of play and every pad button with a use is in the README's
# controls table and in the manual page's keys or gamepad section.
#   keys_listed.sh README.md navro.6
set -eu
readme=$1
manual=$2
status=0
# The table of play, under "### Controls"; a key stands alone in its cell
# or between commas.
table=$(sed -n '/^### Controls/,/^In the menus/p' "$readme" | grep '^|')
for key in 'Escape' 'P' 'H' 'F1' 'F12' 'F11'; do
    if ! printf '%s\n' "$table" | grep -Eq -- "[|,] *$key *[|,]"; then
        echo "README.md: the controls table does not list $key"
        status=1
    fi
done
for button in 'A (the lower face button)' 'Start' 'Guide' 'button 10'; do
    if ! printf '%s\n' "$table" | grep -qF -- "$button"; then
        echo "README.md: the controls table does not list the pad's $button"
        status=1
    fi
done
for key in '.B Escape' '.B P' '.B H' '.B F1' '.B F12' '.BR F11 ", " Alt+Enter'; do
    if ! grep -qx -- "$key" "$manual"; then
        echo "$manual: the keys do not list ${key#.B* }"
        status=1
    fi
done
for button in 'Guide' 'button 10'; do
    if ! sed -n '/^\.SH GAMEPAD/,/^\.SH /p' "$manual" | grep -q "$button"; then
        echo "$manual: the gamepad section does not list $button"
        status=1
    fi
done
exit $status
