# A game already playing in the player's folder keeps it: a second start,
# even one asking for the shipped levels, says what the game itself says,
# touches neither the level pack nor the folder, and starts no game. Once
# the first has ended, the same start goes ahead.
. "$(dirname "$0")/lib.sh"

mkdir -p "$PLAYER_DIR"
printf 'levels edited by the player\n' | gzip -n >"$PLAYER_DIR/levels.dat.gz"
launch
expect_status 0

# The playing game: a real process holding the lock on the folder itself,
# as the game does.
# flock -o leaves the lock with flock itself, so that ending it frees the folder.
flock -o "$PLAYER_DIR" sh -c 'echo $$ >"$1"; exec sleep 60' sh "$T_WORK/sleeper" &
holder=$!
for i in $(seq 1 100); do
    ! flock -n "$PLAYER_DIR" true 2>/dev/null && break
    sleep 0.05
done
before=$(cd "$PLAYER_DIR" && ls -A | sort && md5sum levels.dat.gz)
launch --shipped-levels
kill "$holder" "$(cat "$T_WORK/sleeper")" 2>/dev/null
wait "$holder" 2>/dev/null
expect_status 255
expect_no_game
LC_ALL=C grep -q "^ERREUR: Navro est d.j. lanc. dans ce dossier$" "$T_WORK/stderr" ||
    fail "the second start did not say a game is playing: $(cat "$T_WORK/stderr")"
expect_stderr_lines 1
after=$(cd "$PLAYER_DIR" && ls -A | sort && md5sum levels.dat.gz)
[ "$before" = "$after" ] || fail "the second start changed the player's folder: $after"

launch --shipped-levels
expect_status 0
expect_game_started
[ -f "$PLAYER_DIR/levels.dat.gz.saved" ] || fail "--shipped-levels did not put the pack aside once the game had ended"
launcher_pass
