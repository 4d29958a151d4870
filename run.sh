#!/usr/bin/env bash
# Builds the program and opens its window.
set -euo pipefail
cd "$(dirname "$0")"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "mmtimer needs a desktop: neither DISPLAY nor WAYLAND_DISPLAY is set." >&2
    exit 1
fi

source scripts/install-deps.sh
install_missing_packages "${MMTIMER_RUN_PACKAGES[@]}"

cmake --preset default >/dev/null
cmake --build --preset default --target mmtimer -j "$(nproc)"
exec build/bin/mmtimer "$@"
