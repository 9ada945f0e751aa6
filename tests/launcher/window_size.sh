# The window fits the monitor it opens on, the primary one, not the whole X
# screen that two monitors side by side make. xrandr answers for the
# monitors here, as it does on such a desktop; the real X server's case is
# the end-to-end test launcher_window.
. "$(dirname "$0")/lib.sh"

mkdir -p "$T_WORK/bin"
cat >"$T_WORK/bin/xrandr" <<'XRANDR'
#!/bin/sh
[ "$1" = "--listactivemonitors" ] || exit 1
printf '%s\n' "Monitors: 2"
printf '%b\n' "$NAVRO_TEST_MONITORS"
XRANDR
chmod +x "$T_WORK/bin/xrandr"
export PATH="$T_WORK/bin:$PATH"

# monitors (xrandr's lines, \n between), launcher option ("-" for none),
# expected scale
while IFS='|' read -r monitors option expected; do
    export NAVRO_TEST_MONITORS="$monitors"
    if [ "$option" = "-" ]; then launch; else launch "$option"; fi
    expect_status 0
    expect_report "scale=$expected"
done <<'CASES'
 0: +*left 800/200x1200/300+0+0  left\n 1: +right 1920/520x1080/290+800+0  right|-|1
 0: +left 800/200x1200/300+0+0  left\n 1: +*right 1920/520x1080/290+800+0  right|-|1.5
 0: +left 1920/520x1080/290+0+0  left\n 1: +right 1920/520x1080/290+1920+0  right|-|1.5
 0: +*left 1024/270x768/200+0+0  left\n 1: +right 2560/600x1440/340+1024+0  right|--handheld|2
 0: +left 1024/270x768/200+0+0  left\n 1: +*right 2560/600x1440/340+1024+0  right|--handheld|5
CASES

launcher_pass
