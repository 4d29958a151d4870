#!/usr/bin/env bash
# Builds everything and runs every test: the default build, then AddressSanitizer with
# UBSan over everything, then ThreadSanitizer over everything without Qt, then a replay
# of the fuzz corpora under libFuzzer (no fuzzing: that is by hand, see the README),
# then the Windows program cross-built with mingw-w64 and tested under Wine, and the
# 32-bit Windows program, whose tests run only where 32-bit Wine is installed.
# Usage: ./test.sh [preset...]   (default: default asan tsan fuzz windows windows-i686)
set -euo pipefail
cd "$(dirname "$0")"
source scripts/install-deps.sh
install_missing_packages "${MMTIMER_TEST_PACKAGES[@]}"

presets=("$@")
[ ${#presets[@]} -eq 0 ] && presets=(default asan tsan fuzz windows windows-i686)

# The Windows presets' tests run on a desktop of their own (tests/wine/desktop.sh),
# which must not outlive the run, whatever happens.
stop_windows_desktops() {
    for build in build/windows build/windows-i686; do
        [ -d "$build/wine-desktop" ] && tests/wine/desktop.sh stop "$build" || true
    done
}
trap stop_windows_desktops EXIT

# The Wine loader that a Windows build chose for its tests (the top CMakeLists.txt).
wine_loader_of() { sed -n 's/^wine_loader:INTERNAL=//p' "$1/CMakeCache.txt"; }

jobs=$(nproc)
passed=()
untested=()
for preset in "${presets[@]}"; do
    echo "== $preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    if [ "$preset" = windows-i686 ] && [ ! -x "$(wine_loader_of build/windows-i686)" ]; then
        # Without 32-bit Wine a 32-bit program "runs" and does nothing: that is no pass.
        echo "windows-i686: built; its tests need 32-bit Wine (Debian's wine32, with the i386 architecture), which is not installed: not run"
        untested+=("$preset")
        continue
    fi
    ctest --preset "$preset" -j "$jobs"
    passed+=("$preset")
done
echo "All tests passed: ${passed[*]}"
[ ${#untested[@]} -eq 0 ] || echo "Built without running their tests: ${untested[*]}"
