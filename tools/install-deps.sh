#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those still missing.
# Usage: tools/install-deps.sh [package list]   (default: tools/packages.txt;
# tools/fuzz.sh installs tools/fuzz-packages.txt as well)
#
# Another apt-get or dpkg at work (a second set-up at the same time, the
# system's own updates) holds the package locks: each apt-get step then
# waits for them, for up to ten minutes, instead of failing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
list=${1:-$here/packages.txt}
lock_wait_seconds=600
missing=()
while read -r pkg; do
  [ -z "$pkg" ] && continue
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done < "$list"

sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"

# apt-get with its arguments, run again while the failure is a held lock.
# apt waits for the dpkg lock itself (DPkg::Lock::Timeout); the lock of the
# package lists is not covered by that everywhere, hence the loop.
apt_get() {
  local deadline=$((SECONDS + lock_wait_seconds)) errors status
  errors=$(mktemp)
  while true; do
    status=0
    # Errors go to a file first and are shown after: a copy made alongside
    # (a tee) could still be writing when it is read below.
    $sudo_cmd apt-get -o DPkg::Lock::Timeout="$lock_wait_seconds" "$@" 2>"$errors" || status=$?
    cat "$errors" >&2
    if [ "$status" -eq 0 ]; then
      rm -f "$errors"
      return 0
    fi
    if ! grep -qiE "could not get lock|unable to acquire|unable to lock" "$errors" || [ "$SECONDS" -ge "$deadline" ]; then
      rm -f "$errors"
      return "$status"
    fi
    echo "Waiting for another package manager to finish..." >&2
    sleep 2
  done
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  apt_get update -qq
  DEBIAN_FRONTEND=noninteractive apt_get install -y -qq "${missing[@]}"
fi
