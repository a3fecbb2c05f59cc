#!/usr/bin/env bash
# Installs the Debian package built from this tree into a fresh root of the
# test's own (dpkg-deb -x, nothing on the machine changes), then starts the
# installed programs from there: brevanta --version, brevanta-initdb on a new
# file, and brevanta under a virtual display until its log-in window shows.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
pid=""
cleanup() {
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The package of this tree.
(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/out/brevanta_*.deb | head -n 1)
[ -f "$deb" ] || fail "no package was made"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libqt6widgets6 libfbclient2 libqt6sql6-ibase firebird3.0-server-core fonts-liberation2; do
    case "$depends" in *"$lib"*) ;; *) fail "Depends lacks $lib" ;; esac
done
if command -v lintian >/dev/null 2>&1; then
    lintian --fail-on error --suppress-tags-from-file "$source/packaging/lintian-suppressed" "$deb" || fail "lintian reports errors"
fi

# A fresh root with the package's files in it.
root="$work/root"
dpkg-deb -x "$deb" "$root"
for f in usr/bin/brevanta usr/bin/brevanta-initdb usr/share/applications/brevanta.desktop \
    usr/share/icons/hicolor/scalable/apps/brevanta.svg usr/share/icons/hicolor/48x48/apps/brevanta.png \
    usr/share/metainfo/org.brevanta.Brevanta.metainfo.xml usr/share/man/man1/brevanta.1.gz \
    usr/share/doc/brevanta/copyright usr/share/brevanta/schema.sql; do
    [ -e "$root/$f" ] || fail "the package lacks /$f"
done
if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$root/usr/share/applications/brevanta.desktop" || fail "desktop file"
fi
if command -v appstreamcli >/dev/null 2>&1; then
    appstreamcli validate --no-net "$root/usr/share/metainfo/org.brevanta.Brevanta.metainfo.xml" || fail "metainfo"
fi

export HOME="$work/home"
mkdir -p "$HOME"
unset XDG_CONFIG_HOME XDG_DATA_HOME
version=$("$root/usr/bin/brevanta" --version)
echo "$version"
case "$version" in "Brevanta "[0-9]*) ;; *) fail "--version printed '$version'" ;; esac
# Every option of --help is in the manual page.
for opt in $("$root/usr/bin/brevanta" --help | grep -oE -- '--[a-z-]+'); do
    zcat "$root/usr/share/man/man1/brevanta.1.gz" | grep -q -- "\\\\-\\\\${opt#-}" || fail "man page lacks $opt"
done

# The installed program keeps its database in the XDG data folder.
data="$HOME/.local/share/Brevanta"
mkdir -p "$data"
"$root/usr/bin/brevanta-initdb" "$data/db.fdb" || fail "brevanta-initdb"
[ -s "$data/db.fdb" ] || fail "brevanta-initdb made no file"

# Under a virtual display until the log-in window appears.
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; cleanup' EXIT
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
QT_QPA_PLATFORM=xcb "$root/usr/bin/brevanta" >"$work/run.log" 2>&1 &
pid=$!
timeout 60 xdotool search --sync --onlyvisible --name '^Log in$' >/dev/null || { cat "$work/run.log"; fail "no log-in window"; }
echo "log-in window shown"
# A session that ends sends SIGTERM: the program ends in order, as "Exit" does.
kill -TERM "$pid"
for _ in $(seq 150); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then fail "the program did not end on SIGTERM"; fi
wait "$pid" || fail "exit code $? after SIGTERM"
pid=""
[ -f "$HOME/.config/Brevanta/brevanta.ini" ] || [ -d "$HOME/.config/Brevanta" ] || fail "no settings folder in ~/.config"
[ ! -e "$root/usr/bin/brevanta.ini" ] || fail "settings written beside the installed program"
echo "PASS"
