# Without any display the launcher says so and ends, rather than start a
# game nobody can see; SDL told to use another video driver needs none.
. "$(dirname "$0")/lib.sh"

unset DISPLAY
launch
expect_status 1
expect_stderr_lines 1
expect_output_has stderr "display"
expect_no_game

SDL_VIDEODRIVER=kmsdrm launch
expect_status 0
expect_game_started

WAYLAND_DISPLAY=wayland-0 launch
expect_status 0
expect_game_started

launcher_pass
