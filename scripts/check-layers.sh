#!/usr/bin/env bash
# Keeps the core's dependencies running one way: platform -> i18n -> host -> keymap, docs, presets
# -> session -> cli, ui. Reads every #include "..." under src/ and fails, naming the file and line,
# when a folder includes from one it may not. A folder may always include from itself.
#   bash scripts/check-layers.sh
set -euo pipefail
cd "$(dirname "$0")/.."

# folder: the folders it may include from (besides itself)
allowed='
platform:
i18n:     platform
host:     platform i18n
keymap:   platform i18n host
docs:     platform i18n host
presets:  platform i18n host keymap
session:  platform i18n host keymap docs presets
cli:      platform i18n host keymap docs presets session
ui:       platform i18n host keymap docs presets session
.:        platform i18n host keymap docs presets session cli ui
'

declare -A may
while IFS=: read -r folder uses; do
  [ -n "$folder" ] || continue
  may[$folder]=" $folder $uses "
done <<<"$allowed"

status=0
while IFS= read -r -d '' file; do
  rel=${file#src/}
  folder=${rel%%/*}
  [ "$folder" = "$rel" ] && folder=.  # a file directly under src/ (main.cpp)
  if [ -z "${may[$folder]+x}" ]; then
    echo "$file: folder '$folder' has no row in the table of scripts/check-layers.sh" >&2
    status=1
    continue
  fi
  while IFS=: read -r line target; do
    used=${target%%/*}
    if [ "$used" = "$target" ]; then
      echo "$file:$line: #include \"$target\" names no folder" >&2
      status=1
    elif [[ "${may[$folder]}" != *" $used "* ]]; then
      echo "$file:$line: $folder/ may not include \"$target\"" >&2
      status=1
    fi
  done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
             sed -E 's/^([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1:\2/')
done < <(find src -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

if [ "$status" -eq 0 ]; then
  echo "check-layers: every include runs with the layer order"
fi
exit "$status"
