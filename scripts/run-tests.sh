#!/usr/bin/env bash
# Runs every test of the build tree inside the test environment.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
exec bash scripts/test-env.sh ctest --test-dir "$build" --output-on-failure -j "$(( $(nproc) > 8 ? $(nproc) / 2 : 4 ))" --timeout 180
