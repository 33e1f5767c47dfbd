#!/usr/bin/env bash
# scripts/check-layers.sh on small trees of one planted file each: the includes it must refuse, in
# either spelling, and those it must let pass.
#   bash tests/scripts/check_layers_test.sh
set -uo pipefail
check="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-layers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# file | its include line | refused (1) or passed (0)
cases='
platform/profile.cpp|#include "session/form_context.h"|1
platform/profile.cpp|#include <session/form_context.h>|1
platform/profile.cpp|  #  include   <session/form_context.h>  // spaced|1
keymap/writers.h|#include <ui/frm_main.h>|1
ui/frm_main.cpp|#include "cli/show_command.h"|1
ui/frm_main.cpp|#include <cli/show_command.h>|1
cli/show_command.cpp|#include "ui/frm_main.h"|1
session/startup.cpp|#include <platform/files.h>|0
ui/frm_main.cpp|#include <session/startup.h>|0
platform/files_posix.cpp|#include <sys/stat.h>|0
cli/key_map_file.cpp|#include <nlohmann/json.hpp>|0
keymap/writers.h|#include <string>|0
'

failures=0
n=0
while IFS='|' read -r file line refused; do
  [ -n "$file" ] || continue
  n=$((n + 1))
  tree="$work/$n"
  mkdir -p "$tree/src/$(dirname "$file")"
  printf '// planted\n%s\n' "$line" >"$tree/src/$file"
  out=$(bash "$check" "$tree" 2>&1)
  status=$?
  if [ "$refused" = 1 ]; then
    if [ "$status" -eq 0 ] || [[ "$out" != *"src/$file:2: "* ]]; then
      echo "FAIL: $file with '$line' should be refused at line 2; got status $status: $out"
      failures=$((failures + 1))
    fi
  elif [ "$status" -ne 0 ]; then
    echo "FAIL: $file with '$line' should pass; got: $out"
    failures=$((failures + 1))
  fi
done <<<"$cases"

if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "check-layers: $n planted includes judged as they should be"
