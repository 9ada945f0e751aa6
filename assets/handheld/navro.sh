#!/bin/sh
# Starts Navro on a Linux handheld: full screen at 320 x 240, played with the
# handheld's own buttons. The game keeps its settings, best scores,
# screenshots and edited levels in this folder, so it must be writable.
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here" || exit 1

# The first start opens full screen with the language screen; the options
# screen switches to a window and back, and the game remembers it.
[ -f navro.pref.gz ] || cp first.pref.gz navro.pref.gz

# The libraries the game was built with come first (lib/); SDL 2, which
# drives the device's screen, sound and pad, is always the device's own.
export LD_LIBRARY_PATH="$here/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
# The built-in pad through SDL's game controller layout, the same on every
# handheld, which the game maps by each button's place (A, the lower face
# button, selects; B goes back; Start opens the in-game menu); the game
# asks for it itself, and this keeps it where an older game does not. A pad
# SDL does not know needs SDL_GAMECONTROLLERCONFIG, which is passed on.
export SDL12COMPAT_USE_GAME_CONTROLLERS="${SDL12COMPAT_USE_GAME_CONTROLLERS:-1}"
# 320 x 240 scaled to the screen with sharp pixels (2 x on a 640 x 480 one).
export SDL12COMPAT_SCALE_METHOD="${SDL12COMPAT_SCALE_METHOD:-nearest}"

exec ./navro data/ "$@"
