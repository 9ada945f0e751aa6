#!/usr/bin/env bash
# Two installs of one build, into two DESTDIRs, and the uninstall of one:
# it removes every file and folder its install made there, and leaves the
# other DESTDIR exactly as it was. An uninstall for a DESTDIR never
# installed to removes nothing and says so.
#
#   two_destdirs.sh INSTALL_TRACKED BUILD PREFIX
set -euo pipefail
tracked=$1 build=$2 prefix=$3
work=$(mktemp -d /tmp/navro-install-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL two_destdirs: $*" >&2; exit 1; }
# Every path under a folder with its content's checksum.
listing() { (cd "$1" && find . -mindepth 1 -printf '%y %p\n' | sort && find . -type f -exec md5sum {} + | sort); }

first=$work/first second=$work/second never=$work/never
DESTDIR=$first "$tracked" install "$build" "$prefix" >/dev/null
DESTDIR=$second "$tracked" install "$build" "$prefix" >/dev/null
for dest in "$first" "$second"; do
    [ -x "$dest$prefix/libexec/navro/navro" ] || fail "no game under $dest$prefix"
done
listing "$second" >"$work/second-before"

mkdir "$never"
status=0
DESTDIR=$never "$tracked" uninstall "$build" "$prefix" 2>"$work/never.err" || status=$?
[ "$status" -ne 0 ] || fail "an uninstall from a DESTDIR never installed to succeeded"
grep -q "nothing installed" "$work/never.err" || fail "no message for a DESTDIR never installed to: $(cat "$work/never.err")"

DESTDIR=$first "$tracked" uninstall "$build" "$prefix"
left=$(cd "$first" && find . -mindepth 1)
[ -z "$left" ] || fail "the uninstall left under its DESTDIR: $left"
listing "$second" | cmp -s - "$work/second-before" || fail "the uninstall changed the other DESTDIR"

DESTDIR=$second "$tracked" uninstall "$build" "$prefix"
[ -z "$(cd "$second" && find . -mindepth 1)" ] || fail "the second uninstall left files"
echo "PASS two_destdirs"
