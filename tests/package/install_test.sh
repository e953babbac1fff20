#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as a user gets it: built with CPack from the build folder, unpacked into a scratch root
# (dpkg -x), its dependencies and desktop files checked, and the installed programs run from there, the
# desktop program offscreen with its archive in a scratch data folder.
#
#   install_test.sh BUILD_DIR VERSION [PACKAGE.deb]    (ctest passes the first two)
set -uo pipefail

build=$1
version=$2
deb=${3:-}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/talvir-package-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}
expect_eq() { # what expected actual
    [ "$3" == "$2" ] || fail "$1: expected [$2], got [$3]"
}
expect_contains() { # what needle haystack
    [[ "$3" == *"$2"* ]] || fail "$1: [$2] not found in [$3]"
}

if [ -z "$deb" ]; then
    cpack --config "$build/CPackConfig.cmake" -B "$scratch/cpack" >"$scratch/cpack.log" 2>&1 ||
        { cat "$scratch/cpack.log" >&2; echo "FAILED: cpack" >&2; exit 1; }
    deb=$(ls "$scratch"/cpack/*.deb)
fi
expect_eq "package file name" "talvir_${version}_$(dpkg --print-architecture).deb" "$(basename "$deb")"

# The control data: the name, the version, and the runtime packages.
expect_eq "Package" talvir "$(dpkg-deb -f "$deb" Package)"
expect_eq "Version" "$version" "$(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//')
for package in libqt6widgets6 libqt6gui6 libqt6core6 libsqlite3-0 libpcre2-8-0 libicu72 libpq5 libstdc++6 \
    qt6-qpa-plugins qt6-translations-l10n libmdb3; do
    grep -qxF "$package" <<<"$names" || fail "Depends lacks $package: $depends"
done
for package in libgtest libbenchmark -dev; do
    [[ "$depends" != *"$package"* ]] || fail "Depends names a build package ($package): $depends"
done

root=$scratch/root
dpkg -x "$deb" "$root" || { echo "FAILED: dpkg -x" >&2; exit 1; }
for file in usr/bin/talvir usr/bin/talvir-cli usr/share/applications/org.talvir.talvir.desktop \
    usr/share/metainfo/org.talvir.talvir.metainfo.xml usr/share/icons/hicolor/scalable/apps/talvir.svg \
    usr/share/doc/talvir/copyright; do
    [ -f "$root/$file" ] || fail "missing $file"
done

# Each PNG icon is as large as its folder says (width and height from the PNG header).
for size in 16 22 24 32 48 64 128 256; do
    png=$root/usr/share/icons/hicolor/${size}x${size}/apps/talvir.png
    if [ ! -f "$png" ]; then
        fail "missing the ${size}x${size} icon"
        continue
    fi
    read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
        awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }')
    expect_eq "icon ${size}x${size}" "$size $size" "$width $height"
done

desktop=$root/usr/share/applications/org.talvir.talvir.desktop
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[[ "$out" != *error* ]] || fail "desktop-file-validate: $out"
expect_contains "menu entry" "Name[ru]=Талвир" "$(cat "$desktop")"
expect_contains "menu entry" "Categories=Game;Utility;" "$(cat "$desktop")"
expect_contains "menu entry" "Exec=talvir" "$(cat "$desktop")"
metainfo=$root/usr/share/metainfo/org.talvir.talvir.metainfo.xml
out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
expect_contains "metainfo licence" "<project_license>GPL-3.0-or-later</project_license>" "$(cat "$metainfo")"
expect_contains "metainfo release" "<release version=\"$version\"" "$(cat "$metainfo")"

# The installed programs, run from the scratch root; nothing lies beside them, so the archive is the data
# folder's.
data=$scratch/data
# The window's remembered choices go to the scratch folder, never to the configuration of whoever runs this.
export QT_QPA_PLATFORM=offscreen XDG_DATA_HOME=$data XDG_RUNTIME_DIR=$scratch/runtime XDG_CONFIG_HOME=$scratch/config
mkdir -m 700 "$XDG_RUNTIME_DIR"
bin=$root/usr/bin
archive=$data/talvir/zartadb.mdb

out=$("$bin/talvir-cli" --help 2>"$scratch/err")
expect_eq "talvir-cli --help exit code" 0 $?
expect_eq "talvir-cli --help stderr" "" "$(cat "$scratch/err")"
expect_contains "talvir-cli --help" "  talvir-cli compact --db PATH" "$out"
expect_contains "talvir-cli --help" "Архив: $archive (папка данных пользователя)" "$out"
expect_eq "talvir-cli --version" "talvir-cli $version" "$("$bin/talvir-cli" --version)"
expect_eq "talvir --version" "Талвир $version" "$(env -u QT_QPA_PLATFORM -u DISPLAY "$bin/talvir" --version)"
expect_contains "talvir --help" "Архив: $archive (папка данных пользователя)" "$("$bin/talvir" --help)"
[ ! -e "$data" ] || fail "asking for help made $data"

# The first start creates the data folder and the archive with its settings row; the start-up message about
# the empty archive shows that the main window came up on it.
TALVIR_EXIT_AFTER_START=1 timeout 60 "$bin/talvir" >"$scratch/out" 2>"$scratch/err"
expect_eq "first start exit code" 0 $?
expect_contains "first start" "Для начала работы добавьте новую вселенную!" "$(cat "$scratch/err")"
[ -f "$archive" ] || fail "the first start made no $archive"
expect_eq "archive folder mode" 700 "$(stat -c %a "$data/talvir" 2>/dev/null)"
expect_eq "archive format" "SQLite format 3" "$(head -c 15 "$archive" 2>/dev/null)"

# The next start finds that archive: a mark given with talvir-cli is still there afterwards.
"$bin/talvir-cli" mark --db "$archive" --uni 1 --player Вася --set цель >/dev/null 2>"$scratch/err" ||
    fail "talvir-cli mark on the new archive: $(cat "$scratch/err")"
before=$(md5sum <"$archive")
TALVIR_EXIT_AFTER_START=1 timeout 60 "$bin/talvir" >"$scratch/out" 2>"$scratch/err"
expect_eq "second start exit code" 0 $?
expect_eq "second start leaves the archive as it was" "$before" "$(md5sum <"$archive")"
expect_contains "the mark" "цель" "$("$bin/talvir-cli" mark --db "$archive" --uni 1 --list)"

# Without XDG_DATA_HOME the archive goes to ~/.local/share/talvir.
home=$scratch/home
mkdir "$home"
HOME=$home TALVIR_EXIT_AFTER_START=1 timeout 60 env -u XDG_DATA_HOME "$bin/talvir" >"$scratch/out" 2>"$scratch/err"
expect_eq "start without XDG_DATA_HOME exit code" 0 $?
[ -f "$home/.local/share/talvir/zartadb.mdb" ] || fail "no archive in ~/.local/share/talvir: $(cat "$scratch/err")"

# A portable archive caught mid-compaction beside the program is refused, and no data-folder archive
# takes its place.
rm -rf "$data"
echo backup >"$bin/zartadb2.mdb"
TALVIR_EXIT_AFTER_START=1 timeout 60 "$bin/talvir" >"$scratch/out" 2>"$scratch/err"
expect_eq "start beside a lone zartadb2.mdb exit code" 1 $?
expect_contains "start beside a lone zartadb2.mdb" "Восстановите архив из файла zartadb2.mdb" "$(cat "$scratch/err")"
[ ! -e "$data" ] || fail "a data-folder archive was made beside a lone zartadb2.mdb"
[ ! -e "$bin/zartadb.mdb" ] || fail "a new archive was made beside a lone zartadb2.mdb"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "package checks passed: $deb"
