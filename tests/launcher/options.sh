# The command line: unknown options refused with the usage and status 2,
# --version, --help with the options and the player's files, and a
# relative data folder handed to the game as an absolute one, its name
# byte for byte.
. "$(dirname "$0")/lib.sh"

launch --version
expect_status 0
expect_output_has stdout "navro 2.0.1"
expect_no_game

launch --help
expect_status 0
for said in "usage: navro" "--scale" "--shipped-levels" "--own-levels" "--version" "$PLAYER_DIR" "$NAVRO_SHIPPED"; do
    expect_output_has stdout "$said"
done
expect_no_game

for wrong in --verison -x --scale=big "--scale" "one/ two/"; do
    # shellcheck disable=SC2086
    launch $wrong
    expect_status 2
    expect_output_has stderr "usage: navro"
    expect_no_game
done

mkdir -p "$T_WORK/cwd/mydata"
for given in mydata mydata/ ./mydata; do
    (cd "$T_WORK/cwd" && launch "$given" && echo "$STATUS" >"$T_WORK/status")
    STATUS=$(cat "$T_WORK/status")
    expect_status 0
    expect_report "arg=$T_WORK/cwd/mydata/"
    expect_report "cwd=$PLAYER_DIR"
done
# A folder whose name ends in a newline is that folder, not another one.
nl='
'
mkdir -p "$T_WORK/cwd/data$nl"
hex() { printf '%s' "$1" | od -An -tx1 | tr -d ' \n'; }
for given in "data$nl" "./data$nl" "$T_WORK/cwd/data$nl"; do
    (cd "$T_WORK/cwd" && launch "$given" && echo "$STATUS" >"$T_WORK/status")
    STATUS=$(cat "$T_WORK/status")
    expect_status 0
    expect_report "bytes=$(hex "$T_WORK/cwd/data$nl/")"
done

(cd "$T_WORK/cwd" && launch nothing-here/ && echo "$STATUS" >"$T_WORK/status")
STATUS=$(cat "$T_WORK/status")
expect_status 2
expect_no_game

launcher_pass
