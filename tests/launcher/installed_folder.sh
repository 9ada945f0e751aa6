# Under a writable install prefix the game never plays in the installed
# data folder, whose files it would take for its own (its settings, its
# lock), and the launcher never takes the game's files there for shipped
# ones: a start whose home cannot be used plays in a scratch folder of the
# launcher's, which goes with the game, and a later ordinary start neither
# links over the player's settings nor over the folder's lock.
. "$(dirname "$0")/lib.sh"

installed="$T_WORK/prefix/share/navro"
install_copy "$installed"
export NAVRO_FAKE_WRITES="navro.pref.gz navro.lock"

for launcher in "$INSTALLED_LAUNCHER" "$INSTALLED_LAUNCHER_SEARCHED"; do
    # A home that cannot be used: XDG_DATA_HOME names a file.
    before=$(tree_state "$installed")
    printf 'not a folder\n' >"$T_WORK/file"
    XDG_DATA_HOME="$T_WORK/file" NAVRO_LAUNCHER=$launcher launch
    expect_status 0
    expect_game_started
    expect_scratch_folder "$installed"
    [ "$(tree_state "$installed")" = "$before" ] || fail "the installed data folder changed: $(ls -A "$installed")"

    # The game's files in the installed folder, as an earlier launcher let
    # the game write them there: the player's own stay as they are.
    printf 'an earlier game\n' >"$installed/navro.pref.gz"
    printf 'an earlier game\n' >"$installed/navro.lock"
    mkdir -p "$PLAYER_DIR"
    printf 'the player'"'"'s best scores\n' >"$PLAYER_DIR/navro.pref.gz"
    NAVRO_FAKE_WRITES="" NAVRO_LAUNCHER=$launcher launch
    expect_status 0
    expect_report "cwd=$PLAYER_DIR"
    for f in navro.pref.gz navro.lock; do
        [ ! -L "$PLAYER_DIR/$f" ] || fail "$f is linked to $(readlink "$PLAYER_DIR/$f")"
    done
    grep -qx "the player's best scores" "$PLAYER_DIR/navro.pref.gz" || fail "the player's settings were replaced"
    rm -rf "$PLAYER_DIR" "$installed/navro.pref.gz" "$installed/navro.lock"
done

# A signal meant for the game that reaches the launcher waiting on it is
# passed on, and the scratch folder still goes.
printf 'not a folder\n' >"$T_WORK/file"
rm -f "$NAVRO_FAKE_REPORT"
# Started without timeout, which would signal the whole process group; the
# stand-in game ends by itself within a minute.
XDG_DATA_HOME="$T_WORK/file" NAVRO_FAKE_WAIT=1 \
    "$INSTALLED_LAUNCHER" >"$T_WORK/stdout" 2>"$T_WORK/stderr" &
launcher=$!
for i in $(seq 1 200); do
    [ -f "$NAVRO_FAKE_REPORT" ] && break
    sleep 0.05
done
expect_game_started
kill -TERM "$launcher"
wait "$launcher"
STATUS=$?
expect_status 0
expect_report "signal=TERM"
expect_scratch_folder "$installed"

launcher_pass
