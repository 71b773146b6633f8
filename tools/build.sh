#!/usr/bin/env bash
# Configures and builds into build/ (or $ORMILA_BUILD_DIR): the targets named, or everything.
# With --without-tests the build is configured without the tests and benchmarks (the programs
# alone); without it, with them, also in a build folder configured without them before.
#   tools/build.sh [--without-tests] [target ...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ORMILA_BUILD_DIR:-$top/build}
tests=ON
if [ "${1:-}" = --without-tests ]; then
  tests=OFF
  shift
fi
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORMILA_TESTS=$tests >/dev/null
ninja -C "$build" "$@"
