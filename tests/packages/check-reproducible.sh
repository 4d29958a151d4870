#!/usr/bin/env bash
# What is shipped is the same, byte for byte, for every build of one commit: this
# build's packages, and those of a second build made now of the same sources in another
# folder (a clone of the commit, with this checkout's changes on top), with the same
# settings, in a build folder of its own, nothing set in its environment but a time
# zone half a day from the usual ones (local times must not leak in). Where a
# package differs, diffoscope shows how. Also checks SHA256SUMS against the packages.
# Usage: check-reproducible.sh <source dir> <build dir> <generators> [cmake argument...]
#   <generators>: CPack's, separated by commas; an argument's @SOURCE@ is the second
#   source folder (a toolchain file, say).
set -euo pipefail
source=$(cd "$1" && pwd) build=$(cd "$2" && pwd) generators=$3
shift 3
source "$source/tests/harness/common.sh"

scratch=$(mktemp -d "$build/reproducible.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
packages() {
    local generator
    for generator in ${generators//,/ }; do
        ${zone:+env TZ=$zone} "${CPACK:-cpack}" -G "$generator" --config "$1/CPackConfig.cmake" -B "$2" >"$2.log" 2>&1 ||
            fail "cpack -G $generator failed: $(cat "$2.log")"
    done
}
mkdir "$scratch/first" "$scratch/second"
zone=
packages "$build" "$scratch/first"

# The same sources elsewhere: the commit, and what this checkout has changed.
copy=$scratch/elsewhere/mmtimer
git clone --quiet --shared --no-checkout "$source" "$copy"
git -C "$copy" checkout --quiet --detach "$(git -C "$source" rev-parse HEAD)"
(cd "$source" && git ls-files -z --cached --others --exclude-standard |
    tar --null --files-from=- --ignore-failed-read -cf - 2>/dev/null) | tar -xf - -C "$copy"
(cd "$source" && git ls-files -z --deleted) | (cd "$copy" && xargs -0 -r rm -f)

arguments=()
for argument; do arguments+=("${argument//@SOURCE@/$copy}"); done
started=$SECONDS
# Nothing set but what finds the tools (and the time that this build was told, if any).
zone=Pacific/Kiritimati  # UTC+14
clean=(env -i PATH="$PATH" HOME="$HOME" TZ=$zone ${SOURCE_DATE_EPOCH:+SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH})
"${clean[@]}" cmake -S "$copy" -B "$copy/build" -DMMTIMER_TESTS=OFF "${arguments[@]}" \
    >"$scratch/configure.log" 2>&1 || fail "the second build does not configure: $(cat "$scratch/configure.log")"
"${clean[@]}" cmake --build "$copy/build" -j "$(nproc)" >"$scratch/build.log" 2>&1 ||
    fail "the second build failed: $(tail -n 30 "$scratch/build.log")"
packages "$copy/build" "$scratch/second"
echo "second build in $copy: $((SECONDS - started)) s"

made() { (cd "$1" && find . -maxdepth 1 -type f ! -name '*.log' -printf '%P\n' | sort); }
[ "$(made "$scratch/first")" = "$(made "$scratch/second")" ] ||
    fail "the builds made different files: $(made "$scratch/first" | tr '\n' ' ') / $(made "$scratch/second" | tr '\n' ' ')"
(cd "$scratch/first" && sha256sum -c --quiet SHA256SUMS) || fail "SHA256SUMS does not match the packages"
different=()
for name in $(made "$scratch/first"); do
    echo "$(cd "$scratch/first" && sha256sum "$name")   (second: $(cd "$scratch/second" && sha256sum "$name" | cut -c1-64))"
    cmp -s "$scratch/first/$name" "$scratch/second/$name" && continue
    different+=("$name")
    if command -v diffoscope >/dev/null; then
        timeout 300 diffoscope --text - "$scratch/first/$name" "$scratch/second/$name" | head -n 200 || true
    fi
done
[ ${#different[@]} -eq 0 ] || fail "not reproducible: ${different[*]}"
echo "reproducible: $(made "$scratch/first" | tr '\n' ' ')"
