#!/bin/bash
# Runs every fuzz target of build/fuzz for SECONDS seconds each, one after
# the other: the committed seeds in fuzz/corpus/NAME are read, what the
# fuzzer finds new goes to build/fuzz/corpus/NAME (kept between runs), a
# crash to build/fuzz/crash-NAME-*. Prints each target's executions and
# coverage; fails on the first target that finds a fault.
#   fuzz/run.sh SECONDS [NAME...]
set -u
seconds=${1:?usage: fuzz/run.sh SECONDS [NAME...]}
shift
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$here/.." && pwd)/build/fuzz
names=("$@")
[ ${#names[@]} -gt 0 ] || names=($(ls "$here/corpus"))
status=0
for name in "${names[@]}"; do
  target=$build/fuzz/fuzz_$name
  [ -x "$target" ] || { echo "fuzz: no target $target (cmake --build --preset fuzz)"; exit 2; }
  mkdir -p "$build/corpus/$name"
  log=$build/fuzz-$name.log
  # One process, no forks: the machine is shared (and a busy machine can
  # stall an input for seconds, so only a minute counts as a hang). Inputs
  # are kept small, as the files are; rss_limit stops a reader that would
  # swallow memory.
  ASAN_OPTIONS=detect_leaks=1 "$target" -max_total_time="$seconds" -max_len=16384 -rss_limit_mb=1024 \
    -timeout=60 -print_final_stats=1 -artifact_prefix="$build/crash-$name-" \
    "$build/corpus/$name" "$here/corpus/$name" >"$log" 2>&1
  result=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
  cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -n 1)
  corpus=$(ls "$build/corpus/$name" | wc -l)
  echo "fuzz $name: ${seconds} s, ${runs:-?} executions, ${cov:-no coverage seen}, corpus $corpus; log $log"
  if [ $result -ne 0 ]; then
    echo "fuzz $name FOUND A FAULT (status $result):"
    grep -E 'ERROR|SUMMARY|Found|written back|names the file|artifact' "$log" | head -n 20
    status=1
  fi
done
exit $status
