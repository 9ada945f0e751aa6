#!/usr/bin/env bash
# Packs the handheld bundle: the game, its data, the first-start settings,
# the start script, the README and the libraries the game needs whose
# licences let them travel with it, as navro/ in a .tar.gz.
#
#   make_bundle.sh ARCH TRIPLE SYSROOT GAME DATA_DIR FIRST_PREFERENCES VERSION OUTPUT
#
# The libraries are found by following the game's needed libraries through
# the sysroot; every one met must be in the table below, so a new
# dependency is looked at before it ships.
set -euo pipefail

arch="$1" triple="$2" sysroot="$3" game="$4" data="$5" first="$6" version="$7" output="$8"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# soname | Debian package | licence | where it comes from on the device:
#   bundled  in lib/
#   device   the device's own (listed in the README)
#   system   the C library, on every Linux system
libraries="
libSDL-1.2.so.0|libsdl1.2-compat|zlib|bundled
libSDL_mixer-1.2.so.0|libsdl-mixer1.2|zlib|bundled
libvorbisfile.so.3|libvorbisfile3|BSD-3-Clause|bundled
libvorbis.so.0|libvorbis0a|BSD-3-Clause|bundled
libogg.so.0|libogg0|BSD-3-Clause|bundled
libFLAC.so.12|libflac12|BSD-3-Clause|bundled
libz.so.1|zlib1g|zlib|bundled
libstdc++.so.6|libstdc++6|GPL-3 with the GCC Runtime Library Exception|bundled
libgcc_s.so.1|libgcc-s1|GPL-3 with the GCC Runtime Library Exception|bundled
libSDL2-2.0.so.0|libsdl2-2.0-0|zlib|device
libmikmod.so.3|libmikmod3|LGPL-2+ (ProTracker music)|device
libfluidsynth.so.3|libfluidsynth3|LGPL-2.1+ (MIDI music; needs GLib and others of its own)|device
libmad.so.0|libmad0|GPL-2+ (MP3 music)|device
libc.so.6||LGPL-2.1+|system
libm.so.6||LGPL-2.1+|system
ld-linux-armhf.so.3||LGPL-2.1+|system
ld-linux-aarch64.so.1||LGPL-2.1+|system
"

field() { # soname column
  awk -F'|' -v name="$1" -v column="$2" '$1 == name { print $column }' <<<"$libraries"
}
needed() {
  "$triple-readelf" -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'
}
find_library() {
  local dir
  for dir in "$sysroot/usr/lib/$triple" "$sysroot/lib/$triple"; do
    if [ -e "$dir/$1" ]; then
      echo "$dir/$1"
      return
    fi
  done
  echo "make_bundle: $1 is not in $sysroot" >&2
  exit 1
}

stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
top="$stage/navro"
mkdir -p "$top/lib" "$top/licences"
cp "$game" "$top/navro"
"$triple-strip" "$top/navro"
cp -r "$data" "$top/data"
cp "$first" "$top/first.pref.gz"
cp "$here/navro.sh" "$top/navro.sh"
chmod 755 "$top/navro" "$top/navro.sh"

# Follows the needed libraries from the game through the bundled ones.
declare -A seen=()
bundled_list="" device_list=""
queue=($(needed "$game"))
while [ ${#queue[@]} -gt 0 ]; do
  name="${queue[0]}"
  queue=("${queue[@]:1}")
  [ -z "${seen[$name]:-}" ] || continue
  seen[$name]=1
  where="$(field "$name" 4)"
  case "$where" in
    bundled)
      path="$(find_library "$name")"
      cp -L "$path" "$top/lib/$name"
      "$triple-strip" --strip-unneeded "$top/lib/$name"
      package="$(field "$name" 2)"
      cp -L "$sysroot/usr/share/doc/$package/copyright" "$top/licences/$package.copyright"
      bundled_list+="  - $name ($package, $(field "$name" 3))"$'\n'
      queue+=($(needed "$path"))
      ;;
    device)
      device_list+="      $name ($(field "$name" 2), $(field "$name" 3))"$'\n'
      ;;
    system) ;;
    *)
      echo "make_bundle: $name is needed but not in the table of libraries; say whether it ships" >&2
      exit 1
      ;;
  esac
done

# The newest C library version any shipped program or library asks for.
glibc="$(for f in "$top/navro" "$top/lib"/*; do "$triple-objdump" -T "$f"; done |
  grep -o 'GLIBC_[0-9.]*' | sed 's/GLIBC_//' | sort -t. -k1,1n -k2,2n | tail -n 1)"
case "$arch" in
  armhf) arch_name="32-bit ARM (ARMv7 with hardware floating point)" ;;
  arm64) arch_name="64-bit ARM (AArch64)" ;;
  *) arch_name="$arch" ;;
esac

awk -v version="$version" -v arch="$arch" -v arch_name="$arch_name" -v glibc="$glibc" \
    -v bundled="${bundled_list%$'\n'}" -v device="${device_list%$'\n'}" '
  /^@DEVICE_LIBRARIES@$/ { print device; next }
  /^@BUNDLED_LIBRARIES@$/ { print bundled; next }
  { gsub(/@VERSION@/, version); gsub(/@ARCH_NAME@/, arch_name); gsub(/@ARCH@/, arch); gsub(/@GLIBC@/, glibc); print }
' "$here/README.txt" >"$top/README.txt"

# The same bytes for the same inputs: fixed owner, order and times.
tar --sort=name --owner=0 --group=0 --numeric-owner --mtime=@0 -C "$stage" -cf - navro | gzip -n -9 >"$output.tmp"
mv "$output.tmp" "$output"
echo "make_bundle: $output"
