#!/bin/sh
# Signs a Windows program in place, with SHA-256, as Authenticode has it: the program
# in the ZIP and in the installer, the uninstaller and the installer (CPackStaged.cmake
# and the installer's script run it; WindowsSigning.cmake says how).
# Usage: sign-windows-file.sh <osslsigncode> <certificate.p12> <signing time> <description> <file>
#
# The certificate's password is MMTIMER_SIGN_PASSWORD in the environment. It reaches
# osslsigncode through a pipe (-readpass /dev/stdin, written by the shell's own
# printf), never through a command line, which every user of the machine can read, nor
# through a file. The signed file replaces the unsigned one only once it is whole.
set -u
osslsigncode=$1 certificate=$2 time=$3 description=$4 file=$5

refuse() { echo "cannot sign $(basename "$file"): $*" >&2; exit 1; }
[ -x "$osslsigncode" ] || refuse "osslsigncode is not installed ($osslsigncode; Debian's osslsigncode)"
[ -f "$certificate" ] || refuse "the certificate $certificate does not exist"
[ -n "${MMTIMER_SIGN_PASSWORD+set}" ] || refuse "MMTIMER_SIGN_PASSWORD, the certificate's password, is not set"

# Beside it, so that the signed file takes its place in one rename.
work=$(mktemp -d "$file.signing.XXXXXX") || refuse "cannot write beside it"
trap 'rm -rf "$work"' EXIT
signed=$work/signed log=$work/log
# The signing time is the release's, so that one certificate signs one build alike.
set -- sign -pkcs12 "$certificate" -h sha256 -n "$description" -time "$time" -in "$file" -out "$signed"
if [ -n "$MMTIMER_SIGN_PASSWORD" ]; then
    printf '%s' "$MMTIMER_SIGN_PASSWORD" | "$osslsigncode" "$@" -readpass /dev/stdin >"$log" 2>&1
else
    "$osslsigncode" "$@" >"$log" 2>&1 </dev/null
fi
status=$?
if [ $status -ne 0 ]; then
    if grep -q 'PKCS#12' "$log"; then
        refuse "MMTIMER_SIGN_PASSWORD does not open the certificate $certificate (the wrong password, or no PKCS#12 file)"
    fi
    refuse "osslsigncode failed: $(cat "$log")"
fi
mv -f "$signed" "$file" || refuse "cannot replace it"
echo "signed $(basename "$file")"
