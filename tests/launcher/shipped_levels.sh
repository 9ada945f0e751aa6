# The player's own level pack is never lost: --shipped-levels puts it aside
# under a name no earlier pack has, twice in a row as well, and
# --own-levels brings the last one back.
. "$(dirname "$0")/lib.sh"

own_pack() { printf 'levels edited by the player: %s\n' "$1" | gzip -n >"$PLAYER_DIR/levels.dat.gz"; }
pack_says() { gzip -dc "$1" 2>/dev/null | grep -q "player: $2"; }
shipped_pack() { cmp -s "$PLAYER_DIR/levels.dat.gz" "$NAVRO_SHIPPED/levels.dat.gz"; }

launch
expect_status 0
shipped_pack || fail "a first start does not play the shipped pack"

own_pack first
launch
pack_says "$PLAYER_DIR/levels.dat.gz" first || fail "the player's pack was replaced at a start"

launch --shipped-levels
expect_status 0
shipped_pack || fail "--shipped-levels does not play the shipped pack"
launch --shipped-levels
expect_status 0
own_pack second
launch --shipped-levels
expect_status 0
shipped_pack || fail "--shipped-levels does not play the shipped pack"

# Both packs are kept, each once.
firsts=0 seconds=0
for f in "$PLAYER_DIR"/levels.dat.gz.saved*; do
    if pack_says "$f" first; then firsts=$((firsts + 1)); fi
    if pack_says "$f" second; then seconds=$((seconds + 1)); fi
done
[ "$firsts" -eq 1 ] && [ "$seconds" -eq 1 ] || fail "kept $firsts copies of the first pack, $seconds of the second"

launch --own-levels
expect_status 0
expect_game_started
pack_says "$PLAYER_DIR/levels.dat.gz" second || fail "--own-levels does not bring the last pack back"
# Playing one's own pack already, there is nothing to bring back: the pack
# stays, and so does the older one put aside.
launch --own-levels
expect_status 1
expect_no_game
pack_says "$PLAYER_DIR/levels.dat.gz" second || fail "a refused --own-levels changed the pack"
kept=0
for f in "$PLAYER_DIR"/levels.dat.gz.saved*; do
    if pack_says "$f" first; then kept=1; fi
done
[ "$kept" -eq 1 ] || fail "the first pack is no longer kept"

launcher_pass
