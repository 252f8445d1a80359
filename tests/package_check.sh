#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tikomar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The checks a distribution runs before it takes Tikomar. Each one skips (status 77) when its
# tool is missing; scripts/tikomar.sh installs them all.
#   tests/package_check.sh package SOURCE BUILD    builds the Debian package from BUILD: lintian
#                                                  has nothing to say (info included), and the
#                                                  changelog and the metainfo name its version
#   tests/package_check.sh licences SOURCE BUILD   every file states its licence (reuse lint)
#   tests/package_check.sh metainfo SOURCE BUILD   appstreamcli validate --no-net --strict
set -euo pipefail

case "${1:-}:$#" in
package:3 | licences:3 | metainfo:3) ;;
*)
    echo "usage: $0 package|licences|metainfo SOURCE BUILD" >&2
    exit 2
    ;;
esac
check=$1
source=$2
build=$3
metainfo="$source/packaging/org.tikomar.Tikomar.metainfo.xml"
skipped=77

needs() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null && continue
        echo "package_check: skipped: $tool is missing (scripts/tikomar.sh installs it)"
        exit $skipped
    done
}

fail() {
    echo "package_check: $*" >&2
    exit 1
}

case $check in
package)
    needs lintian cpack dpkg-deb dpkg-parsechangelog readelf
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    cpack --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1 ||
        fail "cpack failed: $(cat "$scratch/cpack.log")"
    deb=$(find "$scratch" -maxdepth 1 -name '*.deb')
    [ -f "$deb" ] || fail "cpack wrote no package: $(cat "$scratch/cpack.log")"

    version=$(dpkg-deb --field "$deb" Version)
    changelog_version=$(dpkg-parsechangelog --file "$source/packaging/changelog" --show-field Version)
    [ "$changelog_version" = "$version" ] ||
        fail "the package is version $version but the changelog's last entry is $changelog_version"
    release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
    [ "$release" = "$version" ] ||
        fail "the package is version $version but the metainfo's last release is $release"

    # The class view writes spreadsheet files through libxlsxwriter: dpkg-shlibdeps must have
    # found it.
    depends=$(dpkg-deb --field "$deb" Depends)
    [[ $depends == *libxlsxwriter* ]] ||
        fail "the package does not depend on libxlsxwriter: $depends"
    # The sound libraries load once Tikomar's window shows, through its module: the program
    # itself must not need them, or every start waits for them.
    dpkg-deb --extract "$deb" "$scratch/unpacked"
    ! readelf --dynamic "$scratch/unpacked/usr/bin/tikomar" | grep -q 'Qt6Multimedia' ||
        fail "/usr/bin/tikomar links Qt Multimedia, which only its sound module should load"
    find "$scratch/unpacked/usr/lib" -name libsound-output.so | grep -q . ||
        fail "the package holds no sound module"
    if command -v desktop-file-validate >/dev/null; then
        for entry in "$source"/packaging/*.desktop; do
            desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
        done
    else
        echo "package_check: desktop-file-validate is missing, the menu entries are left to lintian"
    fi

    # Lintian warns when run as root; its findings go to the standard output.
    lintian --display-level '>=pedantic' --fail-on error,warning,info \
        "$deb" >"$scratch/lintian.log" 2>/dev/null ||
        fail "lintian on $(basename "$deb"):"$'\n'"$(cat "$scratch/lintian.log")"
    [ ! -s "$scratch/lintian.log" ] || cat "$scratch/lintian.log"
    echo "package_check: lintian accepts $(basename "$deb")"
    ;;
licences)
    needs reuse
    report=$(reuse --root "$source" lint 2>&1) ||
        fail "reuse lint: some files do not state their licence"$'\n'"$report"
    echo "package_check: every file states its copyright and licence"
    ;;
metainfo)
    needs appstreamcli
    appstreamcli validate --no-net --strict "$metainfo" ||
        fail "appstreamcli rejects $metainfo"
    ;;
esac
