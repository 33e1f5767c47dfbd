#!/usr/bin/env bash
# Keeps the core's dependencies running one way: platform -> i18n -> host -> keymap, docs, presets
# -> session -> cli, ui. Reads every #include under src/, "..." or <...> (the include path reaches
# src/ both ways), and fails, naming the file and line, when a folder includes from one it may not.
# A folder may always include from itself; ui/ and cli/ never include each other. An <...> include
# of no folder of src/ is the system's or a library's.
#   bash scripts/check-layers.sh [tree]   (the tree holding src/; this one by default)
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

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
  while IFS=: read -r line open target; do
    used=${target%%/*}
    if [ "$open" = "<" ]; then
      # A system or library header, unless it names a folder of src/.
      if [ "$used" = "$target" ] || [ "$used" = . ] || [ -z "${may[$used]+x}" ]; then
        continue
      fi
      shown="<$target>"
    else
      shown="\"$target\""
    fi
    if [ "$used" = "$target" ]; then
      echo "$file:$line: #include $shown names no folder" >&2
      status=1
    elif [[ "${may[$folder]}" != *" $used "* ]]; then
      echo "$file:$line: $folder/ may not include $shown" >&2
      status=1
    fi
  done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' "$file" |
             sed -E -e 's/^([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1:":\2/' \
                    -e 's/^([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*<([^>]+)>.*/\1:<:\2/')
done < <(find src -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

if [ "$status" -eq 0 ]; then
  echo "check-layers: every include runs with the layer order"
fi
exit "$status"
