#!/usr/bin/env bash
# Checks the layers' includes, builds the test flavour (AddressSanitizer +
# UndefinedBehaviorSanitizer, warnings as errors) and runs every test
# through CTest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
"$root/tools/check-includes.sh" "$root"
build="$root/build/test"
# Line tables (-g1) are all the sanitizers' reports need for their stack
# traces (function, file and line); full debug information made every
# compile and link slower for nothing a test run reads.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDOVRIN_SANITIZE=ON -DDOVRIN_TESTS=ON -DDOVRIN_WERROR=ON \
  -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 >/dev/null
cmake --build "$build" -j "$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The font and text libraries keep process-wide caches (tools/lsan.supp).
export LSAN_OPTIONS=suppressions=$root/tools/lsan.supp
cd "$build" && ctest --output-on-failure -j "$(nproc)"
