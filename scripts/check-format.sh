#!/usr/bin/env bash
# Fails when a C++ file under src/ or tests/ is not laid out as .clang-format says, naming the file
# and line. Other clang-format versions lay out some code differently, so the check takes the one
# CI installs (Debian 12's clang-format, version 14).
#   bash scripts/check-format.sh
set -euo pipefail
cd "$(dirname "$0")/.."

expected=14
tool=${CLANG_FORMAT:-clang-format}
if ! command -v "$tool" >/dev/null 2>&1; then
  echo "check-format: $tool is missing (package clang-format)" >&2
  exit 1
fi
version=$("$tool" --version | sed -n 's/.*version \([0-9][0-9]*\)\..*/\1/p')
if [ "$version" != "$expected" ]; then
  echo "check-format: $tool is version ${version:-unknown}, the check needs $expected" \
    "(set CLANG_FORMAT to a clang-format-$expected)" >&2
  exit 1
fi

mapfile -d '' files < <(find src tests \( -name '*.cpp' -o -name '*.h' \) -type f -print0 | sort -z)
if "$tool" --dry-run --Werror "${files[@]}"; then
  echo "check-format: ${#files[@]} files as .clang-format says"
else
  echo "check-format: the files above differ from .clang-format; clang-format -i FILE lays one out" >&2
  exit 1
fi
