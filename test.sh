#!/usr/bin/env bash
# Builds everything and runs every test: the default build, then AddressSanitizer with
# UBSan over everything, then ThreadSanitizer over everything without Qt, then a replay
# of the fuzz corpora under libFuzzer (no fuzzing: that is by hand, see the README).
# Usage: ./test.sh [preset...]   (default: default asan tsan fuzz)
set -euo pipefail
cd "$(dirname "$0")"
source scripts/install-deps.sh
install_missing_packages "${MMTIMER_TEST_PACKAGES[@]}"

presets=("$@")
[ ${#presets[@]} -eq 0 ] && presets=(default asan tsan fuzz)

jobs=$(nproc)
for preset in "${presets[@]}"; do
    echo "== $preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs"
done
echo "All tests passed: ${presets[*]}"
