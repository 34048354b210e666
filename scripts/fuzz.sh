#!/usr/bin/env bash
# Builds the libFuzzer targets (the "fuzz" preset, into build-fuzz/) and runs each for SECONDS
# seconds, seeded from fuzz/corpus/<target>/. Exits non-zero when a target crashes, leaks, hangs
# or breaks one of its properties; the input that did it is kept under build-fuzz/artifacts/.
# Ends with one line per target: executions, coverage and features from libFuzzer's last report.
#   scripts/fuzz.sh SECONDS [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:?usage: scripts/fuzz.sh SECONDS [TARGET...]}
shift
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 4 ] && jobs=4

scripts/deps.sh
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake --preset fuzz "${launcher[@]}" >/dev/null
cmake --build build-fuzz -j "$jobs" --target fuzz_all

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

mkdir -p build-fuzz/artifacts build-fuzz/logs
failed=()
summary=()
for target in "${targets[@]}"; do
  binary=build-fuzz/fuzz/$target
  if [ ! -x "$binary" ]; then
    echo "fuzz: no target $target" >&2
    failed+=("$target")
    continue
  fi
  # New inputs go to a working corpus in the build folder; the committed seeds stay as they are.
  work=build-fuzz/corpus/$target
  mkdir -p "$work"
  log=build-fuzz/logs/$target.log
  echo "fuzz: $target for ${seconds}s"
  # The targets' own log lines would drown libFuzzer's report: close their stdout and stderr
  # (sanitizer reports still reach the log).
  "$binary" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -close_fd_mask=3 \
    -print_final_stats=1 -artifact_prefix="build-fuzz/artifacts/$target-" \
    "$work" "fuzz/corpus/$target" >"$log" 2>&1 &
  pid=$!
  if wait "$pid"; then
    status=ok
  else
    status=FAILED
    failed+=("$target")
    tail -n 40 "$log" >&2
  fi
  # The scratch folder a target keeps its files in (fuzz/scratch_dir.h).
  rm -rf "/dev/shm/quorvel-fuzz-$pid" "${TMPDIR:-/tmp}/quorvel-fuzz-$pid"
  last=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
  execs=$(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -Eo '[0-9]+$' || echo "?")
  cov=$(grep -Eo 'cov: [0-9]+' <<<"$last" | grep -Eo '[0-9]+' || echo "?")
  ft=$(grep -Eo 'ft: [0-9]+' <<<"$last" | grep -Eo '[0-9]+' || echo "?")
  summary+=("$(printf '%-18s %-6s execs %-10s cov %-6s ft %s' "$target" "$status" "$execs" "$cov" "$ft")")
done

printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: ${#failed[@]} of ${#targets[@]} targets failed: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: ${#targets[@]} passed, 0 failed"
