# Without HOME (a service, su without -l) the launcher takes the account's
# home from the password database, never a folder relative to wherever it
# was started (root's would be /.local/share/navro); for an account the
# database gives no home, it says so and ends with status 2, starting no
# game (--version and --help still answer). Shown with real accounts looked up through getent, in a private
# mount namespace whose /etc/passwd is the test's own, so that no account
# of the machine is changed: root, and a user without an entry or with one.
if [ "$(id -u)" -eq 0 ] && [ -z "${NAVRO_PRIVATE_MOUNTS:-}" ] && unshare -m true 2>/dev/null; then
    NAVRO_PRIVATE_MOUNTS=1 exec unshare -m --propagation private bash "$0" "$@"
fi
. "$(dirname "$0")/lib.sh"
[ -n "${NAVRO_PRIVATE_MOUNTS:-}" ] ||
    launcher_skip "another account and a private /etc/passwd need root and a private mount namespace (unshare -m)"
command -v getent >/dev/null 2>&1 && command -v setpriv >/dev/null 2>&1 ||
    fail "getent (libc-bin) or setpriv (util-linux) is missing (scripts/install-deps --test)"

player_uid=54321
# The other account reaches the launcher and writes its report in a
# folder open to it.
chmod 755 "$T_WORK"
mkdir -p "$T_WORK/open" "$T_WORK/root-home" "$T_WORK/player-home"
chmod 1777 "$T_WORK/open"
chown "$player_uid:$player_uid" "$T_WORK/player-home"
export NAVRO_FAKE_REPORT="$T_WORK/open/report"

# Runs the launcher with neither HOME nor XDG_DATA_HOME, as the account
# with the uid given, with the launcher's arguments after it.
launch_without_home() {
    rm -f "$NAVRO_FAKE_REPORT"
    (cd / && env -u HOME -u XDG_DATA_HOME timeout 20 \
        setpriv --reuid="$1" --regid="$1" --clear-groups "$NAVRO_LAUNCHER" "${@:2}") >"$T_WORK/stdout" 2>"$T_WORK/stderr"
    STATUS=$?
}
use_passwd() {
    printf '%s\n' "$@" >"$T_WORK/passwd"
    mount --bind "$T_WORK/passwd" /etc/passwd || fail "cannot put the test's own /etc/passwd in place"
}

# A failed check ends the script: the private /etc/passwd goes with the
# namespace, and a folder a wrong launcher made in / goes too.
root_data_before=$( [ -e /.local/share/navro ] && echo there)
trap 'umount /etc/passwd 2>/dev/null
      if [ -z "$root_data_before" ] && [ -e /.local/share/navro ]; then
          rm -rf /.local/share/navro; rmdir /.local/share /.local 2>/dev/null
      fi
      rm -rf "$T_WORK"' EXIT
use_passwd "root:x:0:0:root:$T_WORK/root-home:/bin/sh" \
    "player:x:$player_uid:$player_uid:a player:$T_WORK/player-home:/bin/sh"
for account in "0:$T_WORK/root-home" "$player_uid:$T_WORK/player-home"; do
    launch_without_home "${account%%:*}"
    expect_status 0
    expect_report "cwd=${account#*:}/.local/share/navro"
done
[ -n "$root_data_before" ] || [ ! -e /.local/share/navro ] || fail "root's start made /.local/share/navro"
umount /etc/passwd

# No entry for the account, and an entry without a home.
for entries in "root:x:0:0:root:/root:/bin/sh" "player:x:$player_uid:$player_uid:a player::/bin/sh"; do
    use_passwd "$entries"
    launch_without_home "$player_uid"
    expect_status 2
    expect_no_game
    expect_output_has stderr "no home folder"
    expect_stderr_lines 1
    # What needs no folder still answers.
    for asked in --version --help; do
        launch_without_home "$player_uid" "$asked"
        expect_status 0
        expect_no_game
    done
    expect_output_has stdout "no home folder"
    umount /etc/passwd
done

launcher_pass
