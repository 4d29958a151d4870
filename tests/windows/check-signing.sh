#!/usr/bin/env bash
# The Windows packages signed with a certificate that the releaser gives, here a
# throwaway self-signed code-signing one made with openssl:
#   - without one, nothing is signed;
#   - with one and its password in MMTIMER_SIGN_PASSWORD, the program in the ZIP, the
#     installer, and the program and uninstaller that the installer installs (under
#     Wine, in a prefix of this test's own) each carry a SHA-256 signature that
#     osslsigncode verifies against the certificate, and the password is in no log or
#     file that packaging left;
#   - a missing certificate, a wrong or missing password, or no osslsigncode stops
#     packaging with a message that says which, and leaves no package and no
#     SHA256SUMS.
# Usage: check-signing.sh <version> <win64|win32> <build dir> <wine loader> <osslsigncode>
set -euo pipefail
version=$1 system=$2 build=$(cd "$3" && pwd) loader=$4 osslsigncode=$5
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../harness/common.sh"
[ -x "$osslsigncode" ] || fail "no osslsigncode at $osslsigncode (Debian's osslsigncode)"

fresh_wine_scratch "$build/signing-check"

password='throwaway pass phrase'
export MMTIMER_SIGN_PASSWORD=$password
certificate=$scratch/certificate.p12
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=mmtimer throwaway signer" \
    -addext extendedKeyUsage=codeSigning -addext keyUsage=digitalSignature \
    -keyout "$scratch/key.pem" -out "$scratch/certificate.pem" 2>/dev/null
openssl pkcs12 -export -inkey "$scratch/key.pem" -in "$scratch/certificate.pem" -out "$certificate" \
    -passout env:MMTIMER_SIGN_PASSWORD
rm "$scratch/key.pem"

installer=mmtimer-$version-$system-setup.exe
zip=mmtimer-$version-$system.zip
# Packs into <folder> with CPack's options after it, each kind in turn; the log beside.
packages() {
    local folder=$scratch/$1 generator
    shift
    for generator in NSIS ZIP; do
        "${CPACK:-cpack}" -G $generator --config "$build/CPackConfig.cmake" -B "$folder" "$@" >>"$folder.log" 2>&1 ||
            return 1
    done
}
unzipped() { mkdir -p "$2" && (cd "$2" && cmake -E tar xf "$1") && echo "$2/mmtimer-$version-$system/mmtimer.exe"; }
verify() { "$osslsigncode" verify -CAfile "$scratch/certificate.pem" -in "$1" >"$scratch/verify" 2>&1; }
expect_signed() {
    verify "$1" || fail "$2 has no signature that verifies: $(cat "$scratch/verify")"
    grep -q 'SHA256' "$scratch/verify" || fail "$2 is not signed with SHA-256: $(cat "$scratch/verify")"
    echo "$2: $(grep -m1 -E 'Subject:' "$scratch/verify" | sed 's/^[[:space:]]*//'), $(grep -m1 -iE '^Message digest algorithm' "$scratch/verify" | sed 's/ *: */: /'), $(tail -n 1 "$scratch/verify")"
}

echo "== without a certificate"
packages unsigned || fail "packaging failed: $(cat "$scratch/unsigned.log")"
! verify "$(unzipped "$scratch/unsigned/$zip" "$scratch/unsigned-zip")" || fail "the ZIP's program is signed"
! verify "$scratch/unsigned/$installer" || fail "the installer is signed"
echo "nothing signed"

echo "== with a certificate"
packages signed -D "CPACK_MMTIMER_SIGN_PKCS12=$certificate" || fail "signed packaging failed: $(cat "$scratch/signed.log")"
expect_signed "$(unzipped "$scratch/signed/$zip" "$scratch/signed-zip")" "mmtimer.exe in the ZIP"
expect_signed "$scratch/signed/$installer" "$installer"
# Installed into a folder of this test, which Wine sees on drive Z:.
installed=$scratch/installed
"$here/../harness/wine.py" "$scratch" "$loader" "$scratch/signed/$installer" /S "/D=$(windows_path "$installed")" ||
    fail "the signed installer failed"
[ -f "$installed/Uninstall.exe" ] || fail "the installer installed: $(ls "$installed" 2>&1)"
expect_signed "$installed/mmtimer.exe" "the installed mmtimer.exe"
expect_signed "$installed/Uninstall.exe" "the installed Uninstall.exe"
cmp -s "$installed/mmtimer.exe" "$scratch/signed-zip/mmtimer-$version-$system/mmtimer.exe" ||
    fail "the installer's program is not the ZIP's"
leaks=$(grep -rlF -- "$password" "$scratch/signed" "$scratch/signed.log" "$build/CMakeCache.txt" \
    "$build/CPackConfig.cmake" 2>/dev/null || true)
[ -z "$leaks" ] || fail "the password is written in: $leaks"

echo "== what stops packaging"
# case|CPack's settings, separated by commas|the password|what the message says
while IFS='|' read -r case settings secret message; do
    rm -rf "$scratch/failing" "$scratch/failing.log"
    options=()
    for setting in ${settings//,/ }; do options+=(-D "$setting"); done
    (
        if [ "$secret" = '(unset)' ]; then unset MMTIMER_SIGN_PASSWORD; else export MMTIMER_SIGN_PASSWORD=$secret; fi
        packages failing "${options[@]}"
    ) && status=0 || status=$?
    [ "$status" -ne 0 ] || fail "$case: packaging went on"
    grep -qF -- "$message" "$scratch/failing.log" || fail "$case: no \"$message\" in: $(cat "$scratch/failing.log")"
    left=$(cd "$scratch/failing" 2>/dev/null && find . -maxdepth 1 -type f -printf '%P ' || true)
    [ -z "$left" ] || fail "$case: left $left"
    echo "$case: stopped, \"$message\", nothing left"
done <<EOT
a missing certificate|CPACK_MMTIMER_SIGN_PKCS12=$scratch/missing.p12|$password|does not exist
a wrong password|CPACK_MMTIMER_SIGN_PKCS12=$certificate|wrong|does not open the certificate
no password|CPACK_MMTIMER_SIGN_PKCS12=$certificate|(unset)|MMTIMER_SIGN_PASSWORD, the certificate's password, is not set
no osslsigncode|CPACK_MMTIMER_SIGN_PKCS12=$certificate,CPACK_MMTIMER_OSSLSIGNCODE=$scratch/no/osslsigncode|$password|osslsigncode is not installed
EOT
