#!/usr/bin/env bash
# The server's core knows no domain folder: only server/Modules.cpp, beside
# main.cpp, includes every subsystem to register it.
set -euo pipefail
root="${1:?usage: test_layers.sh SOURCE_ROOT}"
found=$(grep -rnE '#include +"server/' "$root/server/core" | grep -vE '#include +"server/core/' || true)
if [ -n "$found" ]; then
  echo "server/core includes a domain folder:" >&2
  echo "$found" >&2
  exit 1
fi
[ -f "$root/server/Modules.cpp" ] || { echo "server/Modules.cpp is missing" >&2; exit 1; }
echo "server/core depends on no domain folder"
