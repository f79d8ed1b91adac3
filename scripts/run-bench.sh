#!/usr/bin/env bash
# Runs every benchmark of the build tree inside the test environment and prints its report.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
run_all() {
    local status=0
    for b in "$build"/bench/*_bench; do
        [ -x "$b" ] || continue
        echo "== $(basename "$b")"
        "$b" || status=1
    done
    return $status
}
export -f run_all
export build
exec bash scripts/test-env.sh bash -c run_all
