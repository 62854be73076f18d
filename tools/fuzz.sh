#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang and libFuzzer (with
# AddressSanitizer and UndefinedBehaviorSanitizer) into build/fuzz and runs
# them; installs clang and its fuzzer runtime when missing.
#
#   tools/fuzz.sh                      every target for 60 seconds, in turn
#   tools/fuzz.sh TARGET [SECONDS]     one target (default 60 seconds); several
#                                      targets may be named
#   tools/fuzz.sh all [SECONDS]        every target
#   FUZZ_JOBS=3 tools/fuzz.sh all 600  that many targets at once
#   tools/fuzz.sh list                 the targets
#   tools/fuzz.sh seeds                rewrites fuzz/corpus/ with the targets'
#                                      seeds (built with the test flavour)
#
# A target TARGET is fuzz/fuzz_TARGET.cpp. A run starts from its seeds
# (fuzz/corpus/TARGET/) and regressions (fuzz/regressions/TARGET/), keeps
# the inputs it adds in build/fuzz/corpus/TARGET/ and its log in
# build/fuzz/logs/TARGET.log, and writes an input that fails to
# build/fuzz/findings/TARGET/. An input fails on a sanitizer report or a
# failed check, when it runs longer than 5 seconds, when the process passes
# 2048 MB or one allocation passes 512 MB. At the end each target's
# executions, coverage (cov: edges, ft: features), corpus and findings are
# printed. The exit code is 1 when any target found something.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/fuzz"

targets() {
  for f in "$root"/fuzz/fuzz_*.cpp; do
    f=$(basename "$f" .cpp)
    echo "${f#fuzz_}"
  done
}

case "${1:-all}" in
  list)
    targets
    exit 0
    ;;
  seeds)
    "$root/tools/install-deps.sh"
    test="$root/build/test"
    cmake -S "$root" -B "$test" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDOVRIN_SANITIZE=ON -DDOVRIN_TESTS=ON \
      -DDOVRIN_WERROR=ON >/dev/null
    names=$(targets)
    # shellcheck disable=SC2046
    cmake --build "$test" -j "$(nproc)" --target $(for t in $names; do echo "fuzz_$t"; done)
    for t in $names; do
      ASAN_OPTIONS=detect_leaks=0 "$test/fuzz/fuzz_$t" --write-seeds "$root/fuzz/corpus/$t"
    done
    exit 0
    ;;
esac

names=""
seconds=60
for arg in "$@"; do
  if [[ $arg =~ ^[0-9]+$ ]]; then
    seconds=$arg
  elif [ "$arg" = all ]; then
    names="$names $(targets)"
  else
    [ -f "$root/fuzz/fuzz_$arg.cpp" ] || { echo "no fuzz target '$arg' (tools/fuzz.sh list)" >&2; exit 2; }
    names="$names $arg"
  fi
done
[ -n "$names" ] || names=$(targets)

"$root/tools/install-deps.sh"
"$root/tools/install-deps.sh" "$root/tools/fuzz-packages.txt"
runtime="$(clang++ -print-resource-dir)/lib/linux/libclang_rt.fuzzer-x86_64.a"
[ -f "$runtime" ] || { echo "clang's fuzzer runtime is missing: $runtime" >&2; exit 2; }

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DDOVRIN_FUZZ=ON -DDOVRIN_TESTS=OFF >/dev/null
# shellcheck disable=SC2046
cmake --build "$build" -j "$(nproc)" --target $(for t in $names; do echo "fuzz_$t"; done)

export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Runs one target; its summary line goes to build/fuzz/logs/TARGET.summary.
run() {
  local t=$1 corpus="$build/corpus/$1" findings="$build/findings/$1/" log="$build/logs/$1.log"
  mkdir -p "$corpus" "$findings" "$build/logs"
  local args=(-max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -malloc_limit_mb=512
    -print_final_stats=1 -artifact_prefix="$findings")
  local dict
  dict=$(sed -n 's|^// dict:[ ]*||p' "$root/fuzz/fuzz_$t.cpp" | head -1)
  [ -n "$dict" ] && args+=(-dict="$root/fuzz/dict/$dict")
  local inputs=("$corpus")
  for d in "$root/fuzz/corpus/$t" "$root/fuzz/regressions/$t"; do [ -d "$d" ] && inputs+=("$d"); done
  local before
  before=$(find "$findings" -type f | wc -l)
  "$build/fuzz/fuzz_$t" "${args[@]}" "${inputs[@]}" >"$log" 2>&1 || true
  local runs cov ft peak found
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  peak=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  corp=$(grep -o 'corp: [0-9]*/[0-9]*[a-zA-Z]*' "$log" | tail -1 | cut -d' ' -f2)
  found=$(($(find "$findings" -type f | wc -l) - before))
  printf '%-28s executions %10s  cov %6s  ft %7s  corpus %-12s peak %5s MB  findings %s\n' "$t" \
    "${runs:-?}" "${cov:-?}" "${ft:-?}" "${corp:-?}" "${peak:-?}" "$found" >"$build/logs/$t.summary"
  if [ "$found" -gt 0 ]; then
    grep -E '^(==[0-9]+==ERROR|SUMMARY|.*fuzz check failed|.*runtime error)' "$log" | head -5 >>"$build/logs/$t.summary" || true
    find "$findings" -type f -newer "$log.start" >>"$build/logs/$t.summary" 2>/dev/null || true
  fi
}

jobs=${FUZZ_JOBS:-1}
for t in $names; do
  mkdir -p "$build/logs"
  touch "$build/logs/$t.log.start"
  rm -f "$build/logs/$t.summary"
  echo "fuzzing $t for $seconds s (log: build/fuzz/logs/$t.log)"
  run "$t" &
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
done
wait

status=0
echo
for t in $names; do
  cat "$build/logs/$t.summary"
  grep -q 'findings [1-9]' "$build/logs/$t.summary" && status=1
done
exit $status
