#!/usr/bin/env bash
# The window shows the same picture through SDL's software renderer, which
# the game chooses, as through OpenGL (whatever the machine draws it with):
# the same pixels at whole scales in both presentations, and at the half
# scale the same smoothing within the rounding of a shade, in a picture
# that holds many more colours than the game's own.
. "$(dirname "$0")/lib.sh"
e2e_begin 1920x1080

# The still score table in a window, drawn by RENDERER ("default": the
# game's choice) in full detail or not (FULL 1 or 0), scaled SCALE times
# with METHOD; what the window shows is saved as NAME.png, the game's own
# picture as NAME.bmp:  show_scores NAME RENDERER FULL SCALE METHOD
show_scores() {
    local name=$1 renderer=$2 full=$3 scale=$4 method=$5
    rm -f "$E2E_WORK/home/navro.pref.gz"
    if [ "$full" = 1 ]; then export NAVRO_FULL_DETAIL=1; else unset NAVRO_FULL_DETAIL; fi
    if [ "$renderer" = default ]; then unset SDL_RENDER_DRIVER; else export SDL_RENDER_DRIVER=$renderer; fi
    export SDL12COMPAT_WINDOW_SCALING=$scale SDL12COMPAT_SCALE_METHOD=$method
    start_game
    settle                   # time to reach the first screen: the steps below go by the clock
    press Return             # language screen: English
    on_menu "$name: the main menu did not open"
    press Down Return        # the score table
    settle 0.5
    on_menu "$name: the score table did not open"
    cp "$E2E_WORK/home/screenshot.bmp" "$E2E_WORK/$name.bmp"
    # The game's pointer at the same place in every window.
    must_answer xdotool mousemove --window "$GAME_WINDOW" 2 2
    shot "$name"
    press Return Escape
    wait_game_end
    expect_status 0
}
colours() {
    read_picture_info "$1" '%k'
    COLOURS=$PICTURE_INFO
}

for way in "full_1x 1 1 nearest" "full_1_5x 1 1.5 linear" "handheld_4x 0 4 nearest"; do
    set -- $way
    show_scores "$1_opengl" opengl "$2" "$3" "$4"
    show_scores "$1_software" default "$2" "$3" "$4"
    case "$4" in
    nearest)
        said=$(limited compare -metric AE "$E2E_WORK/$1_opengl.png" "$E2E_WORK/$1_software.png" null: 2>&1)
        [ "${said%%[^0-9]*}" = 0 ] || e2e_fail "$1: the software renderer shows $said pixels otherwise than OpenGL"
        ;;
    linear)
        said=$(limited compare -metric AE -fuzz 2% "$E2E_WORK/$1_opengl.png" "$E2E_WORK/$1_software.png" null: 2>&1)
        [ "${said%%[^0-9]*}" = 0 ] ||
            e2e_fail "$1: the software renderer smooths $said pixels otherwise than OpenGL"
        colours "$E2E_WORK/$1_software.bmp"
        drawn=$COLOURS
        colours "$E2E_WORK/$1_software.png"
        [ "$COLOURS" -gt $((2 * drawn)) ] ||
            e2e_fail "$1: the window holds $COLOURS colours where the picture has $drawn: it is not smoothed"
        ;;
    esac
done
e2e_pass
