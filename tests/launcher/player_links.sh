# The links a player made in their folder are theirs: the settings linked
# to a backup, the level pack linked to one kept elsewhere, a link to a
# note and an empty folder all stay as they are, with the files they lead
# to, whichever way the game is installed; the game plays there, on them.
. "$(dirname "$0")/lib.sh"

mkdir -p "$T_WORK/backup"
printf 'the player'"'"'s best scores\n' | gzip -n >"$T_WORK/backup/navro.pref.gz"
printf 'levels edited by the player\n' | gzip -n >"$T_WORK/backup/my-levels.dat.gz"
printf 'a note\n' >"$T_WORK/backup/notes.txt"

plant() {
    rm -rf "$PLAYER_DIR"
    mkdir -p "$PLAYER_DIR/ideas"
    ln -s "$T_WORK/backup/navro.pref.gz" "$PLAYER_DIR/navro.pref.gz"
    ln -s "$T_WORK/backup/my-levels.dat.gz" "$PLAYER_DIR/levels.dat.gz"
    ln -s "$T_WORK/backup/notes.txt" "$PLAYER_DIR/notes"
    # A dangling one, as a backup disk not mounted leaves it.
    ln -s "$T_WORK/unplugged/sprites.bak" "$PLAYER_DIR/sprites.bak"
}

backup_before=$(tree_state "$T_WORK/backup")
for launcher in "$NAVRO_LAUNCHER" "$NAVRO_LAUNCHER_SEARCHED"; do
    plant
    # Twice: the second start finds the folder as the first left it.
    for start in first again; do
        NAVRO_LAUNCHER=$launcher launch
        expect_status 0
        expect_report "cwd=$PLAYER_DIR"
        for link in navro.pref.gz:navro.pref.gz levels.dat.gz:my-levels.dat.gz notes:notes.txt; do
            [ "$(readlink "$PLAYER_DIR/${link%%:*}")" = "$T_WORK/backup/${link#*:}" ] ||
                fail "$(basename "$launcher") (start: $start) did not keep the player's link ${link%%:*}"
        done
        [ "$(readlink "$PLAYER_DIR/sprites.bak")" = "$T_WORK/unplugged/sprites.bak" ] ||
            fail "$(basename "$launcher") (start: $start) removed the player's dangling link"
        [ -d "$PLAYER_DIR/ideas" ] || fail "$(basename "$launcher") (start: $start) removed the player's empty folder"
        [ "$(tree_state "$T_WORK/backup")" = "$backup_before" ] ||
            fail "$(basename "$launcher") (start: $start) changed the files the player's links lead to"
    done
done

launcher_pass
