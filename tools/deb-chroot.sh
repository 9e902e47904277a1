#!/usr/bin/env bash
# Builds the source package in a clean chroot, as a Debian build daemon would, and compares the
# binary package with the one built on this machine:
#   tools/deb-chroot.sh WORK PACKAGES [JOBS]
# PACKAGES is where tools/package.sh left blockshift_VERSION.dsc and blockshift_VERSION_ARCH.deb.
# The chroot is a tarball that mmdebstrap makes (variant buildd: build-essential and apt) from this
# machine's Debian sources, for its release; it is made again when it is a day old. sbuild
# builds in it in its unshare mode: a fresh copy of the tarball for every build, in a user
# namespace, the build dependencies installed from the same sources. That mode maps the chroot's
# users onto a range of subordinate ids of the caller's (/etc/subuid, /etc/subgid); as root a
# range is added when the caller has none, otherwise the command to add one is printed.
# The two binary packages must hold the same files with the same modes and control fields. Where
# a file's bytes differ, the two builds' build dependencies (their .buildinfo files) must differ
# too; the versions that do are printed.
set -euo pipefail
work=$(mkdir -p "${1:?usage: tools/deb-chroot.sh WORK PACKAGES [JOBS]}" && cd "$1" && pwd)
packages=$(cd "${2:?usage: tools/deb-chroot.sh WORK PACKAGES [JOBS]}" && pwd)
jobs=${3:-$(nproc)}
fail() {
  echo "deb-chroot: $*" >&2
  exit 1
}

dsc=$(ls "$packages"/blockshift_*.dsc 2>/dev/null | head -n 1)
[ -n "$dsc" ] || fail "no source package in $packages"
version=$(sed -n 's/^Version: //p' "$dsc")
arch=$(dpkg --print-architecture)
plain=$packages/blockshift_${version}_${arch}.deb
[ -f "$plain" ] || fail "no $plain"
. /etc/os-release
suite=${VERSION_CODENAME:?no VERSION_CODENAME in /etc/os-release}

# The subordinate ids of unshare mode.
user=$(id -un)
if ! grep -q "^$user:" /etc/subuid 2>/dev/null || ! grep -q "^$user:" /etc/subgid 2>/dev/null; then
  # The first 65536 ids after every range given out already.
  first=$(cat /etc/subuid /etc/subgid 2>/dev/null | awk -F: 'BEGIN {m = 100000} $2 + $3 > m {m = $2 + $3} END {print m}')
  range=$first-$((first + 65535))
  if [ "$(id -u)" -eq 0 ]; then
    echo "deb-chroot: giving $user the subordinate ids $range for sbuild's unshare mode"
    usermod --add-subuids "$range" --add-subgids "$range" "$user"
  else
    echo "sbuild's unshare mode needs subordinate ids for $user. Add them with:" >&2
    echo "  sudo usermod --add-subuids $range --add-subgids $range $user" >&2
    exit 1
  fi
fi

# This machine's Debian sources: every source file but those signed by another keyring than
# Debian's (a third party's archive has no place in a Debian chroot).
sources=()
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [ -f "$file" ] && grep -q '^[^#]' "$file" || continue
  if grep -io 'signed-by[:=] *[^] ]*' "$file" | grep -vq 'debian-archive-keyring'; then
    echo "deb-chroot: leaving out $file (signed by another keyring)"
    continue
  fi
  sources+=("$file")
done
[ ${#sources[@]} -gt 0 ] || fail "no Debian sources in /etc/apt"

tarball=$work/$suite-$arch.tar
if [ ! -s "$tarball" ] || [ -n "$(find "$tarball" -mmin +1440)" ]; then
  echo "Making the $suite chroot with mmdebstrap from ${sources[*]} (log in $work/mmdebstrap.log)"
  # mmdebstrap makes a tarball of a name that ends in .tar, a folder otherwise.
  partial=$work/$suite-$arch.partial.tar
  rm -rf "$tarball" "$partial"
  mmdebstrap --variant=buildd "$suite" "$partial" "${sources[@]}" >"$work/mmdebstrap.log" 2>&1 ||
    { tail -n 20 "$work/mmdebstrap.log" >&2; fail "mmdebstrap failed"; }
  mv "$partial" "$tarball"
fi

out=$work/build
rm -rf "$out"
mkdir -p "$out"
echo "Building $dsc in the chroot with sbuild (log in $out/)"
# Lintian runs on the plain build's packages (make install-test), not again in here.
(cd "$out" && sbuild --chroot-mode=unshare --chroot="$tarball" --dist="$suite" --arch="$arch" \
   --jobs="$jobs" --no-run-lintian --nolog "$dsc") >"$out/sbuild.log" 2>&1 ||
  { tail -n 40 "$out/sbuild.log" >&2; fail "sbuild failed"; }
chrooted=$out/blockshift_${version}_${arch}.deb
[ -f "$chrooted" ] || fail "sbuild made no $chrooted"

if cmp -s "$plain" "$chrooted"; then
  echo "deb-chroot: the chroot's package is the plain build's, byte for byte (sha256 $(sha256sum <"$plain" | cut -d' ' -f1))"
  exit 0
fi
# Files with their modes, owners and links, and the control fields but the size, which follows
# the files' sizes.
listing() { dpkg-deb -c "$1" | awk '{$3 = ""; $4 = ""; $5 = ""; print}'; }
fields() { dpkg-deb -f "$1" | grep -v '^Installed-Size:'; }
diff <(listing "$plain") <(listing "$chrooted") >"$work/files.diff" ||
  fail "the packages hold different files:"$'\n'"$(cat "$work/files.diff")"
diff <(fields "$plain") <(fields "$chrooted") >"$work/fields.diff" ||
  fail "the packages' control fields differ:"$'\n'"$(cat "$work/fields.diff")"
contents() { # DEB DIR: the md5 sums of its files
  mkdir -p "$2"
  dpkg-deb --ctrl-tarfile "$1" | tar -x -C "$2" ./md5sums
  cat "$2/md5sums"
}
changed=$({ diff <(contents "$plain" "$work/plain") <(contents "$chrooted" "$work/chrooted") || true; } |
  sed -n 's/^> [0-9a-f]*  //p' | tr '\n' ' ')
depends() { sed -n '/^Installed-Build-Depends:/,/^[^ ]/p' "$1" | sed -n 's/^ \(.*\),\?$/\1/p' | sed 's/,$//'; }
versions=$({ diff <(depends "${plain%.deb}.buildinfo") <(depends "${chrooted%.deb}.buildinfo") || true; } |
  sed -n 's/^> //p' | tr '\n' ' ')
echo "deb-chroot: the same files, modes and control fields; these files' bytes differ: $changed"
[ -n "$versions" ] ||
  fail "the two builds had the same build dependencies, yet their packages differ (diffoscope $plain $chrooted)"
echo "deb-chroot: the chroot was built with other versions of: $versions"
