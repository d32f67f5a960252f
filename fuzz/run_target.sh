#!/usr/bin/env bash
# run_target.sh <fuzz program> <seconds> <seed directory> <work directory>
# Fuzzes for a bounded time, starting from the seeds and the inputs earlier
# runs kept in the work directory; a crash, leak or hang fails the run and
# leaves its input in the work directory.
set -euo pipefail
program=$1 seconds=$2 seeds=$3 work=$4
mkdir -p "$work" "$seeds"
exec "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -print_final_stats=1 -artifact_prefix="$work/" "$work" "$seeds"
