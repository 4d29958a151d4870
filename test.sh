#!/usr/bin/env bash
# Builds everything and runs every test: the default build, then AddressSanitizer with
# UBSan over everything, then ThreadSanitizer over everything without Qt, then a replay
# of the fuzz corpora under libFuzzer (no fuzzing: that is by hand, see the README),
# then the Windows program cross-built with mingw-w64 and tested under Wine, and the
# 32-bit Windows program tested under 32-bit Wine.
# Usage: ./test.sh [preset...]   (default: default asan tsan fuzz windows windows-i686)
set -euo pipefail
cd "$(dirname "$0")"

presets=("$@")
[ ${#presets[@]} -eq 0 ] && presets=(default asan tsan fuzz windows windows-i686)

source scripts/install-deps.sh
install_missing_packages "${MMTIMER_TEST_PACKAGES[@]}"
case " ${presets[*]} " in
*" windows-i686 "*) install_32bit_wine ;;
esac

# The Windows presets' tests run on a desktop of their own (tests/harness/wine.py),
# which must not outlive the run, whatever happens.
stop_windows_desktops() {
    for build in build/windows build/windows-i686; do
        [ -d "$build/wine-desktop" ] && tests/harness/wine.py stop "$build" || true
    done
}
trap stop_windows_desktops EXIT

# The Wine loader that a Windows build chose for its tests (the top CMakeLists.txt).
wine_loader_of() { sed -n 's/^wine_loader:INTERNAL=//p' "$1/CMakeCache.txt"; }

jobs=$(nproc)
passed=()
for preset in "${presets[@]}"; do
    echo "== $preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    case $preset in
    windows*)
        # Without its Wine a Windows program "runs" and does nothing: that is no pass.
        loader=$(wine_loader_of "build/$preset")
        if [ ! -x "$loader" ]; then
            echo "$preset: its tests need the Wine loader $loader, which is not installed" >&2
            exit 1
        fi
        ;;
    esac
    ctest --preset "$preset" -j "$jobs"
    passed+=("$preset")
done
echo "All tests passed: ${passed[*]}"
