# A read-only or full home folder still starts the game, with one warning
# that settings and scores cannot be kept. Shown on a real read-only and a
# real full file system, mounted in a private mount namespace when the
# test runs as root; otherwise on a folder without write permission, which
# root would write all the same: as root without a namespace it is skipped.
# The game then plays in a scratch folder of the launcher's, never in the
# installed data folder, which it would write its settings and lock into.
if [ "$(id -u)" -eq 0 ] && [ -z "${NAVRO_PRIVATE_MOUNTS:-}" ] && unshare -m true 2>/dev/null; then
    NAVRO_PRIVATE_MOUNTS=1 exec unshare -m --propagation private bash "$0" "$@"
fi
. "$(dirname "$0")/lib.sh"
# A failed check may end the script with the home still mounted.
trap 'umount "$HOME" 2>/dev/null; rm -rf "$T_WORK"' EXIT

expect_started_with_one_warning() {
    expect_status 0
    expect_game_started
    expect_stderr_lines 1
    expect_output_has stderr "not be kept"
}

if [ -n "${NAVRO_PRIVATE_MOUNTS:-}" ]; then
    # A fresh home on a read-only file system: no player's folder at all.
    mount -t tmpfs -o ro,size=1m navro-test "$HOME" || fail "cannot mount a read-only home"
    launch
    expect_started_with_one_warning
    expect_scratch_folder
    umount "$HOME"

    # A player's folder with its own pack, then the file system made
    # read-only: the game plays there, on the player's pack.
    mount -t tmpfs -o size=1m navro-test "$HOME" || fail "cannot mount a home"
    launch
    expect_status 0
    printf 'levels edited by the player\n' | gzip -n >"$PLAYER_DIR/levels.dat.gz"
    mount -o remount,ro "$HOME" || fail "cannot make the home read-only"
    launch
    expect_started_with_one_warning
    expect_report "cwd=$PLAYER_DIR"
    umount "$HOME"

    # A full file system, for a new player and for one who played before.
    mount -t tmpfs -o size=256k navro-test "$HOME" || fail "cannot mount a small home"
    cat /dev/zero >"$HOME/filler" 2>/dev/null
    launch
    expect_started_with_one_warning
    rm -f "$HOME/filler"
    launch
    expect_status 0
    rm -f "$PLAYER_DIR/levels.dat.gz" "$PLAYER_DIR"/.levels*
    cat /dev/zero >"$HOME/filler" 2>/dev/null
    launch
    expect_started_with_one_warning
    umount "$HOME"
elif [ "$(id -u)" -eq 0 ]; then
    launcher_skip "as root no folder is unwritable, and no private mount namespace can be made here (unshare -m)"
else
    chmod 555 "$HOME"
    launch
    expect_started_with_one_warning
    expect_scratch_folder
    chmod 755 "$HOME"
fi

launcher_pass
