#!/usr/bin/env bash
# Checks the desktop files with the desktops' own validators, the tree that
# `cmake --install` makes, and the Debian package that cpack makes.
#   package_test.sh validate DESKTOP_DIR APP_ID
#   package_test.sh install BUILD_DIR APP_ID
#   package_test.sh deb BUILD_DIR APP_ID VERSION
# KESTROVA_QM_FILES lists the translations installed (kestrova_fr.qm ...).
# A program a check needs that is not installed makes the check fail.
set -euo pipefail

fail() {
  echo "FAILED: $*" >&2
  exit 1
}
need() {  # need PROGRAM DEBIAN_PACKAGE
  command -v "$1" >/dev/null || fail "$1 is not installed (Debian package $2)"
}

mode=${1:?mode}
dir=${2:?folder}
app_id=${3:?application id}
sizes=(16 32 48 64 128 256)

# Every file the project installs, relative to the prefix, sorted.
expected_files() {
  {
    echo bin/kestrova
    echo bin/kestrova-convert
    echo share/applications/kestrova.desktop
    echo "share/metainfo/$app_id.metainfo.xml"
    echo share/mime/packages/kestrova-mime.xml
    local size
    for size in "${sizes[@]}"; do
      echo "share/icons/hicolor/${size}x${size}/apps/kestrova.png"
      echo "share/icons/hicolor/${size}x${size}/mimetypes/application-x-kestrova-tiles.png"
    done
    echo share/icons/hicolor/scalable/apps/kestrova.svg
    echo share/icons/hicolor/scalable/mimetypes/application-x-kestrova-tiles.svg
    echo share/doc/kestrova/copyright
    echo share/doc/kestrova/changelog.gz
    echo share/man/man1/kestrova.1.gz
    echo share/man/man1/kestrova-convert.1.gz
    local qm
    for qm in ${KESTROVA_QM_FILES:?the translations to install}; do
      echo "share/kestrova/translations/$qm"
    done
  } | LC_ALL=C sort
}

# "WIDTHxHEIGHT" from a PNG's header, or a complaint when it is no PNG.
png_size() {
  local hex
  hex=$(od -An -tx1 -N24 "$1" | tr -d ' \n')
  if [ "${hex:0:16}" != 89504e470d0a1a0a ] || [ "${hex:24:8}" != 49484452 ]; then
    echo "not a PNG"
    return
  fi
  echo "$((16#${hex:32:8}))x$((16#${hex:40:8}))"
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

case "$mode" in
  validate)
    need desktop-file-validate desktop-file-utils
    need appstreamcli appstream
    # Errors, warnings and hints all fail: a hint such as two main
    # categories means the program shows up twice in the menu.
    desktop-file-validate "$dir/kestrova.desktop" >"$tmp/out" 2>&1 || true
    cat "$tmp/out"
    if grep -qE ': (error|warning|hint): ' "$tmp/out"; then
      fail "desktop-file-validate found faults in kestrova.desktop"
    fi
    # Errors and warnings make it exit non-zero; pedantic notes are shown.
    appstreamcli validate --no-net --pedantic --explain "$dir/$app_id.metainfo.xml" ||
      fail "appstreamcli refused $app_id.metainfo.xml"
    ;;

  install)
    need cmake cmake
    need appstreamcli appstream
    prefix=$tmp/usr
    cmake --install "$dir" --prefix "$prefix" >"$tmp/install.log" 2>&1 || {
      cat "$tmp/install.log"
      fail "cmake --install failed (are kestrova and kestrova-convert built?)"
    }
    (cd "$prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) >"$tmp/installed"
    diff -u <(expected_files) "$tmp/installed" || fail "the installed files differ (- expected, + installed)"

    for program in kestrova kestrova-convert; do
      [ -x "$prefix/bin/$program" ] || fail "bin/$program is not executable"
    done
    for size in "${sizes[@]}"; do
      for icon in apps/kestrova mimetypes/application-x-kestrova-tiles; do
        file=share/icons/hicolor/${size}x${size}/$icon.png
        got=$(png_size "$prefix/$file")
        [ "$got" = "${size}x${size}" ] || fail "$file is $got, not ${size}x${size}"
      done
    done

    # The menu entry starts an installed program and shows an installed icon.
    entry=$prefix/share/applications/kestrova.desktop
    exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
    [ -x "$prefix/bin/$exec_program" ] || fail "Exec names \"$exec_program\", which is not installed"
    icon=$(sed -n 's/^Icon=//p' "$entry")
    for file in "scalable/apps/$icon.svg" "48x48/apps/$icon.png"; do
      [ -f "$prefix/share/icons/hicolor/$file" ] || fail "Icon=$icon, but there is no $file"
    done

    # The metainfo file is named after its id, and its launchable is the
    # installed menu entry.
    appstreamcli validate-tree --no-net --explain "$tmp" || fail "appstreamcli refused the tree"
    ;;

  deb)
    version=${4:?version}
    need cpack cmake
    need dpkg-deb dpkg
    need dpkg-shlibdeps dpkg-dev
    need lintian lintian
    # cpack first brings the build up to date (the preinstall target) and
    # installs it into a folder of its own; after a full build that is quick.
    cpack -G DEB --config "$dir/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 || {
      cat "$tmp/cpack.log"
      fail "cpack -G DEB failed"
    }
    arch=$(dpkg --print-architecture)
    deb=$tmp/out/kestrova_${version}_${arch}.deb
    [ -f "$deb" ] || {
      ls "$tmp/out"
      fail "no kestrova_${version}_${arch}.deb"
    }

    field() { dpkg-deb -f "$deb" "$1"; }
    [ "$(field Package)" = kestrova ] || fail "Package: $(field Package)"
    [ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
    [ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
    [ "$(field Section)" = graphics ] || fail "Section: $(field Section)"
    field Maintainer | grep -qE '^[^<]+ <[^@ ]+@[^> ]+>$' || fail "Maintainer: $(field Maintainer)"
    [ -n "$(field Description | head -n 1)" ] || fail "no Description"
    # dpkg-shlibdeps found the libraries the programs link to.
    depends=$(field Depends)
    names=$(tr -s ',|' '\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//')
    for library in libqt6core6 libqt6gui6 libqt6widgets6 libstdc++6 libc6; do
      grep -qxF "$library" <<<"$names" || fail "Depends lacks $library: $depends"
    done

    # The package holds exactly the installed tree, under /usr, owned by root;
    # the programs are executable.
    dpkg-deb -c "$deb" >"$tmp/contents"
    awk '$1 !~ /^d/ { print $6 }' "$tmp/contents" | sed 's|^\./usr/||' | LC_ALL=C sort \
      >"$tmp/packaged"
    diff -u <(expected_files) "$tmp/packaged" || fail "the packaged files differ (- expected, + packaged)"
    if awk '$2 != "root/root"' "$tmp/contents" | grep -q .; then
      fail "files not owned by root: $(awk '$2 != "root/root"' "$tmp/contents")"
    fi
    for program in kestrova kestrova-convert; do
      grep -qE "^-rwxr-xr-x .* \./usr/bin/$program\$" "$tmp/contents" ||
        fail "usr/bin/$program is not an executable file"
    done

    # Debian's own checks find no error and no warning (its notes are shown).
    status=0
    lintian --fail-on error,warning --display-info "$deb" >"$tmp/lintian" 2>&1 || status=$?
    grep -v '^running with root privileges' "$tmp/lintian" || true
    [ "$status" -eq 0 ] || fail "lintian found errors or warnings in the package"

    # The packaged (stripped) converter runs.
    dpkg-deb -x "$deb" "$tmp/root"
    out=$("$tmp/root/usr/bin/kestrova-convert" --version) || fail "the packaged converter failed"
    [ "$out" = "kestrova-convert $version" ] || fail "the packaged converter says: $out"
    # It finds its translations where the package puts them.
    out=$(LANGUAGE=fr LC_ALL=fr_FR.UTF-8 "$tmp/root/usr/bin/kestrova-convert" 2>&1) || true
    case "$out" in
      *"Donnez un fichier d'entrée et un fichier de sortie."*) ;;
      *) fail "the packaged converter does not speak French: $out" ;;
    esac
    ;;

  *)
    fail "unknown mode $mode"
    ;;
esac
echo "passed"
