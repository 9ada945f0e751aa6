#!/usr/bin/env bash
# F12 takes one picture per press in play, whatever time the key is held;
# a numbered picture never replaces a file already there, and the menus'
# screenshot.bmp never writes through a link planted under its name.
. "$(dirname "$0")/lib.sh"
e2e_begin

home="$E2E_WORK/home"
mkdir -p "$home"
printf 'a picture of an earlier run' > "$home/screenshot0.bmp"
printf "another of the player's files" > "$E2E_WORK/victim"
ln -s "$E2E_WORK/victim" "$home/screenshot.bmp"

is_800x600_bmp() {
    case "$(limited identify -format '%m %wx%h' "$1" 2>/dev/null)" in BMP*" 800x600") return 0 ;; esac
    return 1
}

start_game
settle                       # time to reach the first screen: the steps below go by the clock
press Return F12             # language screen: English; F12 on the main menu
own_file() { [ -f "$1" ] && [ ! -L "$1" ]; }
wait_until "the menu screenshot is not a file of its own" own_file "$home/screenshot.bmp"
is_800x600_bmp "$home/screenshot.bmp" || e2e_fail "the menu screenshot is no 800x600 BMP"
[ "$(cat "$E2E_WORK/victim")" = "another of the player's files" ] || e2e_fail "the screenshot wrote through the link"

press Return Return          # play, medium: the game waits for a key
press F12                    # a tap
settle
is_800x600_bmp "$home/screenshot1.bmp" || e2e_fail "a tap of F12 in play wrote no screenshot1.bmp"
[ ! -e "$home/screenshot2.bmp" ] || e2e_fail "a tap of F12 in play wrote more than one picture"
[ "$(cat "$home/screenshot0.bmp")" = "a picture of an earlier run" ] || e2e_fail "screenshot0.bmp was replaced"

must_answer xdotool keydown F12; sleep 1; must_answer xdotool keyup F12   # held for a second
settle
is_800x600_bmp "$home/screenshot2.bmp" || e2e_fail "F12 held in play wrote no screenshot2.bmp"
[ ! -e "$home/screenshot3.bmp" ] || e2e_fail "F12 held in play wrote more than one picture"
[ -z "$(find "$home" -name '.screenshot.tmp-*')" ] || e2e_fail "a temporary picture was left behind"

press Escape Down Down Return   # end the game
press Escape
wait_game_end
expect_status 0
e2e_pass
