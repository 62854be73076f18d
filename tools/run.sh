#!/usr/bin/env bash
# Builds the release flavour and starts the programs that exist.
#   tools/run.sh            build, then start plindor with its default model
#   tools/run.sh QV470      build, then start plindor with that model
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDOVRIN_TESTS=OFF -DDOVRIN_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
bin="$build/bin"
if [ -x "$bin/plindor" ]; then
  echo "Starting the simulated speaker: $bin/plindor $* (Ctrl+C stops it)"
  exec "$bin/plindor" "$@"
else
  echo "Built. No program is complete yet: the simulator (plindor) and the application (dovrin-control) are still being built."
fi
