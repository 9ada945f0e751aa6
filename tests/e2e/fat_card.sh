#!/usr/bin/env bash
# The game on a FAT file system, the one a handheld's SD card and most USB
# sticks carry: no modes, no links. Started in a folder of a real FAT image
# (mounted read-write through FUSE), it saves its settings and scores, an
# edited pack and its screenshots, keeps a second copy out, and leaves no
# temporary file behind, as it does on ext4.
. "$(dirname "$0")/lib.sh"

# Mounting takes root and the FUSE device, which some machines do not give;
# the tools are the test group's own.
[ "$(id -u)" -eq 0 ] || e2e_skip "mounting a FAT image takes root"
[ -c /dev/fuse ] && [ -r /dev/fuse ] || e2e_skip "no /dev/fuse on this machine"
for tool in fusefat mkfs.vfat fsck.vfat fusermount; do
    command -v "$tool" >/dev/null 2>&1 || e2e_fail "$tool is missing: scripts/install-deps --test installs it"
done

e2e_begin
card="$E2E_WORK/card"
image="$E2E_WORK/card.img"
truncate -s 64M "$image"
limited mkfs.vfat -n NAVRO "$image" >/dev/null || e2e_fail "mkfs.vfat refused the image"
mkdir -p "$card"
limited fusefat -o rw+ "$image" "$card" >"$E2E_WORK/fusefat.log" 2>&1 ||
    e2e_skip "this machine does not let fusefat mount the image: $(cat "$E2E_WORK/fusefat.log")"
unmount_card() {
    if mountpoint -q "$card"; then limited fusermount -u "$card" || limited umount -l "$card"; fi
}
trap 'e2e_end_server; unmount_card; e2e_cleanup' EXIT
mountpoint -q "$card" || e2e_fail "fusefat returned but nothing is mounted on $card"

# The card holds no links: the data is copied as plain files.
cp -rL "$NAVRO_DATA" "$card/data" || e2e_fail "the data could not be copied onto the card"
mkdir "$card/home"
rm -rf "$E2E_WORK/home"
ln -s "$card/home" "$E2E_WORK/home"

# A player's record: three best scores, no language chosen yet (perl is
# part of every Debian system).
perl -e 'print pack("l<4 d<2 f< l<4 f<2", 0, 0, 3, 0, 120, 120, 13, 0, 0, -1, 0, 128, 128);
         for my $r (0..7) { print pack("l< a80", $r < 3 ? 9000 - 1000 * $r : 0, $r < 3 ? "CARTE $r" : "") }
         print "\0" x 4' | gzip -n >"$card/home/navro.pref.gz"
levels_before=$(md5sum <"$card/data/levels.dat.gz")

start_game "$card/data/"
press Return                 # language screen: English
on_menu "no screenshot.bmp on the card"
# A second copy in the same folder is kept out by the lock.
second=0
(cd "$E2E_WORK/home" && limited "$NAVRO_BIN" "$card/data/") >/dev/null 2>"$E2E_WORK/second.log" || second=$?
[ "$second" -eq 255 ] || e2e_fail "a second copy on the card ended with $second: $(cat "$E2E_WORK/second.log")"
LC_ALL=C grep -q $'d\xe9j\xe0 lanc\xe9' "$E2E_WORK/second.log" || e2e_fail "the second copy did not say the folder is taken"
press Return                 # play; no level reached yet, so the difficulty follows
press Down Return            # hard
in_play 0 "no numbered screenshot on the card"
press Escape Down Down Return  # end the game
on_menu "ending the game did not come back to the main menu"
press p r o v                # the editor
press a
click_at 100 100             # a stroke of rail on the board
must_answer xdotool key --window "$GAME_WINDOW" dollar
pack_changed() { [ "$(md5sum <"$card/data/levels.dat.gz")" != "$levels_before" ]; }
wait_until "the edited pack was not saved on the card" pack_changed
# The saved level is played at once; ending it goes back to the editor.
in_play 1 "the edited level was not played after its save"
press Escape Down Down Return
press Escape                 # out of the editor
on_menu "the editor did not give back the main menu"
press Escape
wait_game_end 30 "the game did not end"
expect_status 0

[ ! -s "$E2E_WORK/stderr.log" ] || e2e_fail "the game said: $(cat "$E2E_WORK/stderr.log")"
[ "$(pref_field difficulty)" = 2 ] || e2e_fail "difficulty $(pref_field difficulty) stored, expected 2 (hard)"
[ "$(pref_field language)" = 1 ] || e2e_fail "language $(pref_field language) stored, expected 1 (English)"
[ "$(pref_field scores.points 2)" = 7000 ] || e2e_fail "the best scores were not kept"
[ "$(pref_field scores.name 1)" = "CARTE 1" ] || e2e_fail "the best scores' names were not kept"
gzip -t "$card/data/levels.dat.gz" || e2e_fail "the saved pack is not a whole compressed file"
for picture in screenshot.bmp screenshot0.bmp screenshot1.bmp; do
    [ "$(head -c 2 "$card/home/$picture")" = BM ] || e2e_fail "$picture is no picture"
done
# Nothing but the game's own files: no temporary left behind.
left=$(cd "$card/home" && ls -A | LC_ALL=C sort | tr '\n' ' ')
[ "$left" = "navro.pref.gz screenshot.bmp screenshot0.bmp screenshot1.bmp " ] || e2e_fail "the card's folder holds: $left"
left=$(cd "$card/data" && ls -A | grep -v -x -F -f <(cd "$NAVRO_DATA" && ls -A) | tr '\n' ' ')
[ -z "$left" ] || e2e_fail "the card's data folder gained: $left"
# The file system itself is sound once unmounted.
e2e_end_server
unmount_card
limited fsck.vfat -n "$image" >"$E2E_WORK/fsck.log" 2>&1 || e2e_fail "the card is damaged: $(cat "$E2E_WORK/fsck.log")"
e2e_pass
