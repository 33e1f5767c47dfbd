#!/usr/bin/env bash
# Builds the fuzz targets with clang under AddressSanitizer and UndefinedBehaviorSanitizer and runs
# each in turn for SECONDS (default 60), starting from its seeds in fuzz/corpus/<target>/. The inputs
# a run finds go to build-fuzz/corpus/<target>/ (the seeds stay as they are); an input that fails is
# kept as build-fuzz/artifacts/<target>-crash-* and the script exits 1 naming it.
#   scripts/fuzz.sh [--runs N] [--parallel] [SECONDS] [TARGET...]
# SECONDS 0 only runs each seed once. --runs N runs N inputs per target instead of a time;
# --parallel runs the targets at once, one core each, at low priority (a campaign:
# scripts/fuzz.sh --runs 10000000 --parallel). Each target's output is build-fuzz/<target>.log.
# Needs clang and its fuzzer runtime (clang, libclang-rt-14-dev).
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "usage: scripts/fuzz.sh [--runs N] [--parallel] [SECONDS] [TARGET...]" >&2
  exit 2
}
runs=
parallel=0
while [ $# -gt 0 ]; do
  case "$1" in
    --runs)
      [ $# -ge 2 ] && [[ "$2" =~ ^[0-9]+$ ]] || usage
      runs=$2
      shift 2
      ;;
    --parallel)
      parallel=1
      shift
      ;;
    *) break ;;
  esac
done
seconds=60
if [ $# -gt 0 ] && [[ "$1" =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ is missing (package clang)" >&2
  exit 1
fi

cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTESSARY_BUILD_FUZZ=ON -DTESSARY_BUILD_UI=OFF -DTESSARY_BUILD_TESTS=OFF >/dev/null
cmake --build build-fuzz -j"${TESSARY_FUZZ_BUILD_JOBS:-3}"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/*_fuzz.cpp; do
    targets+=("$(basename "$source" .cpp)")
  done
fi

# UndefinedBehaviorSanitizer is built to stop at its first finding; these make both sanitizers
# report with a stack and fail the run.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

mkdir -p build-fuzz/artifacts
# One target: its output to its log, the summary lines to the terminal; fails on a finding.
run() {
  local target=$1
  local binary=build-fuzz/fuzz/$target
  local seeds=fuzz/corpus/$target
  local found=build-fuzz/corpus/$target
  local options=(-artifact_prefix="build-fuzz/artifacts/$target-" -print_final_stats=1)
  mkdir -p "$found"
  if [ -f "fuzz/$target.dict" ]; then
    options+=(-dict="fuzz/$target.dict")
  fi
  if [ -n "$runs" ]; then
    options+=(-runs="$runs")
  elif [ "$seconds" = 0 ]; then
    options+=(-runs=0)
  else
    options+=(-max_total_time="$seconds")
  fi
  local priority=()
  if [ "$parallel" = 1 ]; then
    priority=(nice -n 10)
  fi
  local status=0
  "${priority[@]}" "$binary" "${options[@]}" "$found" "$seeds" >"build-fuzz/$target.log" 2>&1 ||
    status=$?
  if [ "$status" != 0 ]; then
    tail -n 40 "build-fuzz/$target.log" >&2
    echo "fuzz: $target failed (exit $status; its input is in build-fuzz/artifacts/)" >&2
    return 1
  fi
  echo "fuzz: $target: $(grep -E '^#[0-9]+[[:space:]]+DONE' "build-fuzz/$target.log" | tail -n 1)"
}

for target in "${targets[@]}"; do
  if [ ! -x "build-fuzz/fuzz/$target" ] || [ ! -d "fuzz/corpus/$target" ]; then
    echo "fuzz: no target $target (or no seeds in fuzz/corpus/$target)" >&2
    exit 2
  fi
done

failed=0
if [ "$parallel" = 1 ]; then
  pids=()
  for target in "${targets[@]}"; do
    run "$target" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do
    wait "$pid" || failed=1
  done
else
  for target in "${targets[@]}"; do
    echo "fuzz: $target ..."
    run "$target" || failed=1
  done
fi

if [ "$failed" != 0 ]; then
  exit 1
fi
echo "fuzz: ${#targets[@]} targets ran without a finding"
