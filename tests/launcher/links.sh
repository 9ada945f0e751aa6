# The player's folder links to the shipped files only where the game would
# not find them by itself: none for an installation in one of the game's
# search folders, one per file elsewhere, and never a dangling one of the
# launcher's. Links the player made are the player's.
. "$(dirname "$0")/lib.sh"

links() { find "$PLAYER_DIR" -type l | wc -l; }

NAVRO_LAUNCHER=$NAVRO_LAUNCHER_SEARCHED launch
expect_status 0
[ "$(links)" -eq 0 ] || fail "$(links) links for an installation the game finds by itself"
cmp -s "$PLAYER_DIR/levels.dat.gz" "$NAVRO_SHIPPED/levels.dat.gz" || fail "no level pack of the player's own"

# Installed elsewhere: every shipped file but the pack, linked.
shipped_files=$(cd "$NAVRO_SHIPPED" && find . -type f ! -name levels.dat.gz | wc -l)
launch
expect_status 0
[ "$(links)" -eq "$shipped_files" ] || fail "$(links) links for $shipped_files shipped files"
for f in $(cd "$NAVRO_SHIPPED" && find . -type f ! -name levels.dat.gz); do
    [ -L "$PLAYER_DIR/$f" ] && [ -e "$PLAYER_DIR/$f" ] || fail "no link to $f"
done

# A link left by an earlier installation (a shipped file's name, linked to
# the same name in another folder) makes way for one to this installation,
# dangling or not; a link of the player's own, dangling too, stays.
ln -sfn "$T_WORK/gone/sprites.dat.gz" "$PLAYER_DIR/sprites.dat.gz"
ln -s "$T_WORK/gone/sprites.dat.gz" "$PLAYER_DIR/old.dat.gz"
launch
[ "$(readlink "$PLAYER_DIR/sprites.dat.gz")" = "$NAVRO_SHIPPED/sprites.dat.gz" ] ||
    fail "the earlier installation's link stays: $(readlink "$PLAYER_DIR/sprites.dat.gz")"
[ "$(readlink "$PLAYER_DIR/old.dat.gz")" = "$T_WORK/gone/sprites.dat.gz" ] || fail "the player's dangling link went"
rm "$PLAYER_DIR/old.dat.gz"

# Once the installation is one the game finds by itself, the launcher's
# links go, even those to files that still exist elsewhere, which would
# hide the installed ones.
mkdir -p "$T_WORK/other-build"
cp "$NAVRO_SHIPPED/sprites.dat.gz" "$T_WORK/other-build/"
ln -sfn "$T_WORK/other-build/sprites.dat.gz" "$PLAYER_DIR/sprites.dat.gz"
NAVRO_LAUNCHER=$NAVRO_LAUNCHER_SEARCHED launch
[ "$(links)" -eq 0 ] || fail "$(links) links stay for an installation the game finds by itself"
[ ! -e "$PLAYER_DIR/Sounds" ] || fail "the folder of the sound links stays"

launcher_pass
