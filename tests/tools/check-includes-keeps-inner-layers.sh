#!/usr/bin/env bash
# tools/check-includes.sh on a small tree of its own: the folders of a
# library named in dovrin_inner_layers include only themselves and the
# folders below them, and a folder left out of the list is reported.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

mkdir -p lib/low lib/high lib/side
cat > CMakeLists.txt <<'CMAKE'
dovrin_library(lib lib)
dovrin_inner_layers(lib low high)
CMAKE
echo '#include "lib/low/a.h"' > lib/high/b.h
echo '#include "lib/high/b.h"' > lib/top.cpp
: > lib/low/a.h

expect() {  # expect <ok|fail> <pattern or ""> <what>
  local out rc=0
  out=$(bash "$root/tools/check-includes.sh" "$scratch" 2>&1) || rc=$?
  if [ "$1" = ok ] && [ $rc -ne 0 ]; then echo "$3: failed: $out" >&2; exit 1; fi
  if [ "$1" = fail ] && { [ $rc -eq 0 ] || ! grep -q "$2" <<<"$out"; }; then
    echo "$3: expected a failure naming '$2', got rc $rc: $out" >&2; exit 1
  fi
}

expect ok "" "downward includes and the library's own top"
echo '#include "lib/high/b.h"' > lib/low/up.h
expect fail 'lib/low/up.h:1: includes "lib/high/b.h"' "an include of a layer above"
rm lib/low/up.h
echo '#include "lib/top.h"' > lib/low/top-user.h
: > lib/top.h
expect fail 'lib/low/top-user.h:1' "an include of a file directly in the library's folder"
rm lib/low/top-user.h lib/top.h
: > lib/side/c.h
expect fail 'folder lib/side is not in dovrin_inner_layers' "a folder left out of the order"
echo OK
