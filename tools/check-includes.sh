#!/usr/bin/env bash
# Keeps the layers: fails when a file includes a folder its library may not
# use. What a library may use is read from CMakeLists.txt, so a new library
# needs no edit here:
#   - dovrin_library/dovrin_resources(<name> <folder> <deps>...): the library
#     may include its own folder and those of its dependencies, followed
#     through theirs; a dependency must be listed before the library;
#   - add_library(<name> INTERFACE) with target_link_libraries(<name>
#     INTERFACE <deps>...): a group of libraries with no folder of its own,
#     for a test program that links more than one (tests/interop);
#   - dovrin_tests(<library> <folder>): the tests may include what their
#     library may, the test folders of those libraries and tests/support/;
#   - dovrin_inner_layers(<library> <folder>...): the folders of one library,
#     from the bottom layer up; a file in one of them may include its own
#     folder and those named before it, files directly in the library's
#     folder any of them, and a folder of that library not named is an error;
#   - bench/*.cpp and fuzz/*.cpp: what the libraries of its "// links:" line
#     may, and tests/support/ (temporary homes, free ports); fuzz/support/
#     is shared by the fuzz targets.
# Usage: tools/check-includes.sh [source root]
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
cd "$root"

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  files=$(git ls-files --cached --others --exclude-standard -- '*.h' '*.hpp' '*.c' '*.cc' '*.cpp' '*.inc' |
    while read -r f; do [ -f "$f" ] && echo "$f"; done)
else
  files=$(find . -path ./build -prune -o -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.c' -o -name '*.cc' \
    -o -name '*.cpp' -o -name '*.inc' \) -print | sed 's#^\./##')
fi

printf '%s\n' "$files" | awk -v cmake=CMakeLists.txt '
function trim(s) { sub(/^[ \t]+/, "", s); sub(/[ \t]+$/, "", s); return s }
# The library whose folder is the longest prefix of path ("" when none).
function libOf(path,   best, len, n) {
  best = ""; len = 0
  for (n in dirOf) if (index(path, dirOf[n] "/") == 1 && length(dirOf[n]) > len) { best = n; len = length(dirOf[n]) }
  return best
}
# The library whose test folder is the longest prefix of path.
function testLibOf(path,   best, len, n) {
  best = ""; len = 0
  for (n in testDirOf) if (index(path, testDirOf[n] "/") == 1 && length(testDirOf[n]) > len) { best = n; len = length(testDirOf[n]) }
  return best
}
# Marks in set[] every library name may use: itself and its dependencies.
function closure(name, set,   i, k, d) {
  if (name in set) return
  set[name] = 1
  k = split(depsOf[name], d, " ")
  for (i = 1; i <= k; ++i) closure(d[i], set)
}
function normalise(p,   parts, k, i, out, n) {
  k = split(p, parts, "/"); n = 0
  for (i = 1; i <= k; ++i) {
    if (parts[i] == "." || parts[i] == "") continue
    if (parts[i] == ".." && n > 0) { --n; continue }
    out[++n] = parts[i]
  }
  p = ""
  for (i = 1; i <= n; ++i) p = p (i > 1 ? "/" : "") out[i]
  return p
}
# The folder of library lib that path lies in ("" for a file directly in
# the folder of the library).
function innerOf(path, lib,   rest) {
  rest = substr(path, length(dirOf[lib]) + 2)
  if (index(rest, "/") == 0) return ""
  return substr(rest, 1, index(rest, "/") - 1)
}
function allowedList(set,   n, s) {
  s = ""
  for (n in set) s = s " " n
  return s
}
BEGIN {
  order = 0
  while ((getline line < cmake) > 0) {
    line = trim(line)
    if (line ~ /^dovrin_(library|resources)\(/) {
      sub(/^dovrin_[a-z]+\(/, "", line); sub(/\).*/, "", line)
      k = split(line, a, /[ \t]+/)
      name = a[1]; dirOf[name] = a[2]; rank[name] = ++order; deps = ""
      for (i = 3; i <= k; ++i) {
        if (a[i] == "EXCLUDE" || a[i] == "NESTED") break
        if (a[i] ~ /::/) continue  # a package of the system, not a folder here
        if (!(a[i] in rank)) { printf "CMakeLists.txt: %s links %s, which is not a library listed before it\n", name, a[i]; bad = 1 }
        deps = deps " " a[i]
      }
      depsOf[name] = deps
    } else if (line ~ /^add_library\([A-Za-z0-9_]+[ \t]+INTERFACE[ \t]*\)/) {
      sub(/^add_library\(/, "", line); sub(/[ \t].*/, "", line)
      group[line] = 1; rank[line] = ++order; depsOf[line] = ""
    } else if (line ~ /^target_link_libraries\([A-Za-z0-9_]+[ \t]+INTERFACE[ \t]/) {
      sub(/^target_link_libraries\(/, "", line); sub(/\).*/, "", line)
      k = split(line, a, /[ \t]+/)
      if (!(a[1] in group)) continue
      for (i = 3; i <= k; ++i) {
        if (a[i] ~ /::/) continue
        if (!(a[i] in rank)) { printf "CMakeLists.txt: %s links %s, which is not a library listed before it\n", a[1], a[i]; bad = 1 }
        depsOf[a[1]] = depsOf[a[1]] " " a[i]
      }
    } else if (line ~ /^dovrin_inner_layers\(/) {
      sub(/^dovrin_inner_layers\(/, "", line); sub(/\).*/, "", line)
      k = split(line, a, /[ \t]+/)
      layered[a[1]] = 1
      for (i = 2; i <= k; ++i) innerRank[a[1] "/" a[i]] = i - 1
    } else if (line ~ /^dovrin_tests\(/) {
      sub(/^dovrin_tests\(/, "", line); sub(/\).*/, "", line)
      split(line, a, /[ \t]+/)
      testDirOf[a[1]] = a[2]
    }
  }
  close(cmake)
  if (order == 0) { print "check-includes: no libraries found in " cmake; exit 2 }
}
{ known[$0] = 1; list[++count] = $0 }
END {
  if (bad) exit 1
  for (f = 1; f <= count; ++f) {
    file = list[f]
    delete allowed; delete allowedTests; unit = ""
    if (index(file, "tests/support/") == 1) {
      unit = "tests/support"
    } else if (index(file, "tests/") == 1) {
      lib = testLibOf(file)
      if (lib == "") continue
      unit = "the tests of " lib
      closure(lib, allowed)
      for (n in allowed) allowedTests[n] = 1
    } else if (index(file, "fuzz/support/") == 1) {
      continue  # shared by targets of different links; each target is checked
    } else if (index(file, "bench/") == 1 || index(file, "fuzz/") == 1) {
      unit = file
      while ((getline line < file) > 0) {
        if (line ~ /^\/\/ links:/) {
          sub(/^\/\/ links:[ \t]*/, "", line)
          k = split(line, a, /[ \t]+/)
          for (i = 1; i <= k; ++i) if (a[i] in dirOf) closure(a[i], allowed)
          break
        }
      }
      close(file)
    } else {
      lib = libOf(file)
      if (lib == "") continue
      unit = "library " lib
      closure(lib, allowed)
    }
    inner = ""
    if (index(unit, "library ") == 1 && (lib in layered)) {
      inner = innerOf(file, lib)
      if (inner != "" && !((lib "/" inner) in innerRank)) {
        printf "%s: folder %s/%s is not in dovrin_inner_layers(%s ...) of CMakeLists.txt\n", file, dirOf[lib], inner, lib
        failed = 1; inner = ""
      }
    }
    dir = file; sub(/\/[^\/]*$/, "", dir)
    lineNo = 0
    while ((getline line < file) > 0) {
      ++lineNo
      if (line !~ /^[ \t]*#[ \t]*include[ \t]*["<]/) continue
      inc = line
      sub(/^[ \t]*#[ \t]*include[ \t]*["<]/, "", inc); sub(/[">].*/, "", inc)
      target = inc
      relative = normalise(dir "/" inc)
      if (line ~ /include[ \t]*"/ && (relative in known)) target = relative
      if (index(target, "tests/") == 1) {
        if (index(target, "tests/support/") == 1) ok = (unit != "" && (index(file, "tests/") == 1 || index(file, "bench/") == 1))
        else { m = testLibOf(target); ok = (m != "" && (m in allowedTests)) }
        what = "test folder"
      } else {
        m = libOf(target)
        if (m == "") continue  # not a folder of this tree
        ok = (m in allowed)
        what = "library " m
        if (ok && inner != "" && m == lib) {
          t = innerOf(target, lib)
          # A file directly in the folder of the library is its top; a folder not
          # named is reported where it lies.
          if (t == "") ok = 0
          else if ((lib "/" t) in innerRank && innerRank[lib "/" t] > innerRank[lib "/" inner]) ok = 0
          if (!ok) {
            printf "%s:%d: includes \"%s\" (%s/%s), a layer above %s/%s in dovrin_inner_layers(%s ...)\n", file, lineNo, inc, dirOf[lib], t == "" ? "" : t, dirOf[lib], inner, lib
            failed = 1
            continue
          }
        }
      }
      if (!ok) {
        printf "%s:%d: includes \"%s\" (%s), which %s may not use (allowed:%s)\n", file, lineNo, inc, what, unit, allowedList(allowed)
        failed = 1
      }
    }
    close(file)
  }
  exit failed ? 1 : 0
}'
