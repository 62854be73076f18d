#!/usr/bin/env bash
# tools/install-deps.sh while another apt-get holds the package lock: it
# waits and installs, instead of failing. apt-get, dpkg-query and sudo are
# stand-ins here; nothing is installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/bin"

# Every package is missing.
printf '#!/bin/sh\nexit 1\n' > "$scratch/bin/dpkg-query"
printf '#!/bin/sh\nexec "$@"\n' > "$scratch/bin/sudo"
# The lock is held for the first two calls, as by a set-up running alongside.
cat > "$scratch/bin/apt-get" <<STUB
#!/bin/sh
calls=\$(cat "$scratch/calls" 2>/dev/null || echo 0)
calls=\$((calls + 1))
echo \$calls > "$scratch/calls"
if [ \$calls -le 2 ]; then
  echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)" >&2
  exit 100
fi
echo "\$*" >> "$scratch/ran"
STUB
chmod +x "$scratch/bin/"*
printf 'first-package\nsecond-package\n' > "$scratch/packages"

PATH="$scratch/bin:$PATH" "$root/tools/install-deps.sh" "$scratch/packages"
grep -q "update" "$scratch/ran"
grep -q "install -y -qq first-package second-package" "$scratch/ran"

# Any other failure is not waited for.
cat > "$scratch/bin/apt-get" <<'STUB'
#!/bin/sh
echo "E: Unable to locate package first-package" >&2
exit 100
STUB
if PATH="$scratch/bin:$PATH" "$root/tools/install-deps.sh" "$scratch/packages" 2>/dev/null; then
  echo "a failed install was reported as success" >&2
  exit 1
fi
echo "ok"
