#!/usr/bin/env bash
# Compiles every source of the Qt layer for Windows (mingw-w64, syntax only), against this
# machine's Qt 6 headers, since Qt for Windows is not to be had here. Catches a system or
# X11 header or call outside a platform check; it cannot link or run anything.
set -euo pipefail
cd "$(dirname "$0")/.."
cxx=x86_64-w64-mingw32-g++-posix
# Qt's headers as system headers (their dllimport declarations warn out of their own
# configuration); the Linux mkspec is left out, Windows has its own.
qt=$(pkg-config --cflags Qt6Widgets Qt6PrintSupport Qt6Test | tr ' ' '\n' | grep -v mkspecs |
     sed 's/^-I/-isystem /' | tr '\n' ' ')
# The definitions the CMake files give these sources, except TORNAVIK_HAVE_XCB: the
# Windows build has no X11.
defs='-DTORNAVIK_HAVE_RESOURCES=1 -DTORNAVIK_HAVE_METAFILE_PLAYER=1
      -DTORNAVIK_VERSION="0" -DTORNAVIK_TEST_VERSION="0" -DTORNAVIK_WINDOWS_ICON="0"'
flags="-std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Werror -Wno-attributes -I.
       -isystem /usr/src/googletest/googletest/include $qt $defs"
# The Qt layer, and the tools' sources that use Qt (the monkey on real widgets, the
# resources' tests). The benchmarks and the Debian package's parts are Linux's own; the
# resource generator runs on the building machine only.
mapfile -t files < <({ find platform/qt programs/qt scenario/qt resources/tests -name '*.cpp'
                       grep -rl --include='*.cpp' '#include <Q' testing; } | sort -u)
# shellcheck disable=SC2086
printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -I{} $cxx $flags {}
echo "qt-windows-check: ${#files[@]} Qt-layer sources compile for Windows"
