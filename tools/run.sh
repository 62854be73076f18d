#!/usr/bin/env bash
# Builds the release flavour and starts a program.
#   tools/run.sh                  build, then start dovrin-control
#   tools/run.sh plindor          build, then start plindor with its default model
#   tools/run.sh plindor QV470    build, then start plindor with that model
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDOVRIN_TESTS=OFF -DDOVRIN_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
bin="$build/bin"
if [ "${1:-}" = "plindor" ]; then
  shift
  echo "Starting the simulated speaker: $bin/plindor $* (Ctrl+C stops it)"
  exec "$bin/plindor" "$@"
fi
echo "Starting Dovrin Control: $bin/dovrin-control (Ctrl+C stops it)"
exec "$bin/dovrin-control" "$@"
