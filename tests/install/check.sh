#!/usr/bin/env bash
# Checks an installation and the Debian packages of a configured, built build folder:
#   tests/install/check.sh BUILD [JOBS]
# - an install into a scratch DESTDIR holds every file, and nothing else: the game in games/, its
#   tools in bin/, the licence, changelog and examples in share/doc/blockshift/;
# - the desktop entry, the AppStream metadata and the manual pages pass their validators, and
#   no installed file names the folder the build was made in;
# - the installed programs answer --help and --version and refuse a bad option;
# - the installed game, without a display, still fills the per-user folder from the installed
#   pictures first, and keeps a picture the player has repainted there;
# - `make uninstall` removes what `make install` put in place, and only that;
# - the binary package that dpkg-buildpackage builds from debian/ holds the same files and
#   lintian's overrides, depends on the SDL2 and zlib runtime libraries, and lintian, pedantic,
#   finds nothing in it, in the source package or in the .changes but what
#   debian/blockshift.lintian-overrides explains.
set -euo pipefail
build=$(cd "${1:?usage: tests/install/check.sh BUILD [JOBS]}" && pwd)
jobs=${2:-$(nproc)}
work=$build/install-test
rm -rf "$work"
mkdir -p "$work"
fail() {
  echo "install test: $*" >&2
  exit 1
}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"
source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
[ -d "$source" ] || fail "no source folder in $build/CMakeCache.txt"
id=org.blockshift.blockshift
expected="usr/bin/blockshift-picture
usr/bin/blockshift-run
usr/games/blockshift
usr/share/applications/$id.desktop
usr/share/blockshift/qlevel1.vga
usr/share/blockshift/qlevel2.vga
usr/share/blockshift/qlevel3.vga
usr/share/blockshift/qlevel4.vga
usr/share/blockshift/qtiles.vga
usr/share/blockshift/qwins.vga
usr/share/doc/blockshift/changelog.gz
usr/share/doc/blockshift/copyright"
for example in $(cd "$source/tests/scenes/scripts" && LC_ALL=C ls); do
  expected+=$'\n'"usr/share/doc/blockshift/examples/$example"
done
for size in 128 16 24 256 32 48 64; do
  expected+=$'\n'"usr/share/icons/hicolor/${size}x${size}/apps/blockshift.png"
done
expected+="
usr/share/man/man1/blockshift-picture.1.gz
usr/share/man/man1/blockshift-run.1.gz
usr/share/man/man6/blockshift.6.gz
usr/share/metainfo/$id.metainfo.xml"

# The installation.
root=$work/root
DESTDIR=$root cmake --install "$build" --prefix /usr >"$work/install.log"
installed=$(cd "$root" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$installed" = "$expected" ] ||
  fail "the installation differs from the expected files:"$'\n'"$(diff <(echo "$expected") <(echo "$installed"))"
for size in 16 24 32 48 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/blockshift.png
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  dims=$(od -An -tu1 -j16 -N8 "$icon" | awk '{print $3 * 256 + $4 "x" $7 * 256 + $8}')
  [ "$dims" = "${size}x${size}" ] || fail "$icon is $dims pixels"
done

desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop entry"
grep -qx 'Exec=/usr/games/blockshift' "$root/usr/share/applications/$id.desktop" ||
  fail "the desktop entry does not start /usr/games/blockshift"
# The entry's path follows the prefix the installation is made for, whatever the build's own.
DESTDIR=$work/elsewhere cmake --install "$build" --prefix /opt/bs >"$work/install-elsewhere.log"
grep -qx 'Exec=/opt/bs/games/blockshift' "$work/elsewhere/opt/bs/share/applications/$id.desktop" ||
  fail "installed for /opt/bs, the desktop entry says $(grep ^Exec= "$work/elsewhere/opt/bs/share/applications/$id.desktop")"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >"$work/appstream.log" ||
  fail "AppStream metadata: $(cat "$work/appstream.log")"
for page in "$root"/usr/share/man/man*/*.gz; do
  warnings=$(zcat "$page" | groff -man -ww -z 2>&1)
  [ -z "$warnings" ] || fail "$page: $warnings"
  zcat "$page" | grep -q "blockshift $version" || fail "$page does not give version $version"
done
zcat "$root/usr/share/man/man1/blockshift-run.1.gz" | grep -q '/usr/share/doc/blockshift/examples/' ||
  fail "blockshift-run(1) does not point to the installed examples"

# The licence as Debian reads it: LICENSE's text after its copyright line, indented by one.
copyright=$root/usr/share/doc/blockshift/copyright
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "copyright is not in the machine-readable format"
grep -qx 'Copyright: 2026 the blockshift developers' "$copyright" || fail "copyright names no holder"
diff <(awk 'text {print} /^License: Expat$/ && ++n == 2 {text = 1}' "$copyright" | sed 's/^ //; s/^\.$//') \
  <(sed '1,/^Copyright (c)/d' "$source/LICENSE" | sed '1{/^$/d}') >/dev/null ||
  fail "copyright does not hold LICENSE's text"
# gzip -n: no name and no time in the header (bytes 4 to 7 are the time).
changelog=$root/usr/share/doc/blockshift/changelog.gz
[ "$(od -An -tu1 -j3 -N5 "$changelog" | tr -s ' ')" = " 0 0 0 0 0" ] ||
  fail "changelog.gz keeps a file name or time"
zcat "$changelog" | head -n 1 | grep -q "^blockshift ($version) " || fail "changelog is not of $version"

# No installed file (the unstripped programs' debug information included) names the folders the
# build was made in: the source folder holds the build folder here, or the build folder itself.
for folder in "$source" "$build"; do
  named=$(grep -rlF -- "$folder" "$root" || true)
  [ -z "$named" ] || fail "these installed files name $folder: $named"
done

# The installed programs' command lines.
for program in games/blockshift bin/blockshift-run bin/blockshift-picture; do
  exe=$root/usr/$program
  program=${program#*/}
  [ "$("$exe" --version)" = "$program $version" ] || fail "$program --version"
  "$exe" --help | head -n 1 | grep -q "^usage: $program " || fail "$program --help"
  status=0
  "$exe" --no-such-option >/dev/null 2>"$work/stderr" || status=$?
  [ $status -eq 2 ] || fail "$program --no-such-option exits with $status"
  grep -q "^$program: " "$work/stderr" || fail "$program: no line naming the fault"
done

# Without a display (SDL's dummy driver) the installed game ends at once and touches nothing.
data=$work/data
status=0
XDG_DATA_HOME=$data SDL_VIDEODRIVER=dummy "$root/usr/games/blockshift" 2>"$work/stderr" || status=$?
[ $status -eq 1 ] && grep -q "no display" "$work/stderr" ||
  fail "the game without a display: status $status, $(cat "$work/stderr")"
[ ! -e "$data" ] || fail "the game without a display made $data"
# Its first start on a display makes the per-user folder and copies the pictures into it; the
# window is closed (SIGTERM, as a desktop's session end) once the game's window is there.
mkdir -p "$data/blockshift"
printf 'repainted' >"$data/blockshift/qwins.vga"
XDG_DATA_HOME=$data XDG_CONFIG_HOME=$work/config "$source/tests/sdl/in_xvfb.sh" sh -c '
  "$1" & game=$!
  for _ in $(seq 100); do [ -e "$2/blockshift/qtiles.vga" ] && break; sleep 0.1; done
  sleep 0.5; kill -TERM "$game"; wait "$game"' sh "$root/usr/games/blockshift" "$data" \
  >"$work/first-start.log" 2>&1 || fail "the first start on a display: $(cat "$work/first-start.log")"
for picture in qtiles qlevel1 qlevel2 qlevel3 qlevel4; do
  cmp -s "$data/blockshift/$picture.vga" "$root/usr/share/blockshift/$picture.vga" ||
    fail "$picture.vga was not copied into the per-user folder"
done
[ "$(cat "$data/blockshift/qwins.vga")" = repainted ] || fail "a repainted picture was replaced"
[ "$(ls -A "$data/blockshift" | wc -l)" -eq 6 ] || fail "stray files: $(ls -A "$data/blockshift")"

# `make uninstall` after `make install`: into an empty folder, nothing is left; into one that
# has some of the folders already, and a file of another program, those stay, and so does a
# file put into one of the installed folders after the install. Installing twice over forgets
# nothing of the first install.
uninstall_case() { # NAME INSTALLS BEFORE AFTER EXPECTED: BEFORE and AFTER are commands run in the root
  local root=$work/uninstall-$1 left
  mkdir -p "$root"
  (cd "$root" && eval "$3")
  for _ in $(seq "$2"); do
    DESTDIR=$root "$source/tools/install.sh" install "$build" /usr >>"$work/uninstall.log"
  done
  (cd "$root" && eval "$4")
  DESTDIR=$root "$source/tools/install.sh" uninstall "$build" /usr >>"$work/uninstall.log" ||
    fail "uninstall ($1): $(tail -n 3 "$work/uninstall.log")"
  left=$(cd "$root" && find . -mindepth 1 | LC_ALL=C sort | tr '\n' ' ')
  [ "$left" = "$5" ] || fail "uninstall ($1) left '$left', not '$5'"
}
uninstall_case empty 1 : : ""
uninstall_case shared 2 \
  'mkdir -p usr/games usr/share/applications && touch usr/share/applications/other.desktop' \
  'touch usr/share/blockshift/mine.vga' \
  "./usr ./usr/games ./usr/share ./usr/share/applications ./usr/share/applications/other.desktop ./usr/share/blockshift ./usr/share/blockshift/mine.vga "
if DESTDIR=$work/uninstall-empty "$source/tools/install.sh" uninstall "$build" /usr 2>"$work/stderr"; then
  fail "a second uninstall succeeded"
fi
grep -q "nothing of .* is installed" "$work/stderr" || fail "a second uninstall says: $(cat "$work/stderr")"

# The packages, built as `make package` builds them, without the build's tests: they have just
# run on the same source.
DEB_BUILD_OPTIONS=nocheck "$source/tools/package.sh" "$build/package" "$jobs" >"$work/package.log" 2>&1 ||
  fail "package: $(cat "$work/package.log")"
arch=$(dpkg --print-architecture)
deb=$build/package/blockshift_${version}_${arch}.deb
changes=$build/package/blockshift_${version}_${arch}.changes
[ -f "$deb" ] && [ -f "$changes" ] || fail "no $deb or $changes"
# The binary package holds the installation and lintian's overrides of it.
expected=$(printf '%s\nusr/share/lintian/overrides/blockshift\n' "$expected" | LC_ALL=C sort)
packaged=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | LC_ALL=C sort)
[ "$packaged" = "$expected" ] ||
  fail "the package differs from the expected files:"$'\n'"$(diff <(echo "$expected") <(echo "$packaged"))"
for field in Package=blockshift Version=$version Architecture=$arch Section=games Priority=optional; do
  [ "$(dpkg-deb -f "$deb" "${field%%=*}")" = "${field#*=}" ] ||
    fail "the package's ${field%%=*} is $(dpkg-deb -f "$deb" "${field%%=*}")"
done
# As the installation, the packaged files name no folder the package was built in.
dpkg-deb -x "$deb" "$work/packaged"
named=$(grep -rlF -- "$build/package" "$work/packaged" || true)
[ -z "$named" ] || fail "these packaged files name $build/package: $named"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2-2.0-0 zlib1g libc6 libstdc++6; do
  [[ ", $depends," == *", $library "* ]] || fail "the package does not depend on $library: $depends"
done
# Its notes too (the hardening tags are notes): a justified one goes into
# debian/blockshift.lintian-overrides. The .changes brings in the source package (.dsc), the
# binary package and its debugging symbols.
lintian -I --pedantic --fail-on error,warning,info,pedantic "$changes" >"$work/lintian.log" 2>&1 ||
  fail "lintian:"$'\n'"$(grep -v '^running with root' "$work/lintian.log")"
echo "install test: ok ($deb)"
