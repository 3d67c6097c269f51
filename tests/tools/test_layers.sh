#!/usr/bin/env bash
# The server's folders stand on floors: a folder includes its own headers and
# those of the folders below it, never one above. server/core, the ground
# floor, knows no domain folder; only server/Modules.cpp and main.cpp, beside
# the folders, include every subsystem to register it.
set -euo pipefail
root="${1:?usage: test_layers.sh SOURCE_ROOT}"

# Bottom first: each folder may include the folders listed before it.
floors=(
  core          # transport, sessions, providers, PostgreSQL, file store
  comum         # what several subsystems share: no provider or method of its own
  catalogos
  config
  usuarios
  methods
  comercial
  financeiro    # the cash desk and the invoices use the invoicing's rules
  funcionarios
  clientes      # risk map cycles and trainings use the employees' commands
  pessoas
  empresas
  riscos
  atendimentos  # attendances write the employees' events and occupations
  agendamento
  agenda
  principal
  gateway
)

declare -A floor
for i in "${!floors[@]}"; do
  floor[${floors[$i]}]=$i
done

status=0
refuse() {
  echo "$1" >&2
  status=1
}

for dir in "$root"/server/*/; do
  name=$(basename "$dir")
  sources=$(find "$dir" -name '*.cpp' -o -name '*.h' | sort)
  [ -n "$sources" ] || continue
  if [ -z "${floor[$name]+set}" ]; then
    refuse "server/$name is on no floor: add it to the floors in tests/tools/test_layers.sh"
    continue
  fi
  while IFS= read -r hit; do
    [ -n "$hit" ] || continue
    target=$(sed -nE 's/.*#include +"server\/([^/"]+)\/.*/\1/p' <<<"$hit")
    if [[ "$hit" =~ \#include\ +\"\.\./ ]]; then
      refuse "server/$name includes by a relative path, which names no floor: ${hit#"$root"/}"
    elif [ -z "$target" ]; then
      refuse "server/$name includes a file beside the folders, above every floor: ${hit#"$root"/}"
    elif [ "$target" != "$name" ] && { [ -z "${floor[$target]+set}" ] || [ "${floor[$target]}" -ge "${floor[$name]}" ]; }; then
      if [ "$name" = core ]; then
        refuse "server/core includes a domain folder: ${hit#"$root"/}"
      else
        refuse "server/$name includes server/$target, a floor above it: ${hit#"$root"/}"
      fi
    fi
  done <<<"$(grep -nE '#include +"(server/|\.\./)' $sources /dev/null || true)"
done

[ -f "$root/server/Modules.cpp" ] || refuse "server/Modules.cpp is missing"
[ "$status" -eq 0 ] || exit 1
echo "every server folder includes only its own floor and those below it"
