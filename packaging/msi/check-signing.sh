#!/usr/bin/env bash
# Signing as a school's IT asks for it (sign.sh): a throwaway certificate made here, its
# key protected by a passphrase, signs copies of the installer and of the tornavik.exe it
# holds, once from a PEM certificate and key with the passphrase in a file, once from a
# PKCS#12 file with the passphrase in the environment; `osslsigncode verify` must accept
# each signed file as signed by that certificate, and refuse the unsigned one. Nothing
# of the certificate outlives the check.
#
#   bash packaging/msi/check-signing.sh MSI
set -euo pipefail

msi=$(realpath "${1:?usage: check-signing.sh MSI}")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tornavik-signing.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "check-signing: FAILED: $*" >&2; exit 1; }
# Only what this check sets: whatever the caller signs with stays out of it.
unset TORNAVIK_SIGN_CERT TORNAVIK_SIGN_KEY TORNAVIK_SIGN_PKCS12 TORNAVIK_SIGN_PASSWORD \
    TORNAVIK_SIGN_PASSWORD_FILE TORNAVIK_SIGN_TIMESTAMP

(cd "$work" && msiextract -C "$work/packed" "$msi" >/dev/null)
exe=$(find "$work/packed" -name tornavik.exe | head -n 1)
[ -n "$exe" ] || fail "msiextract finds no tornavik.exe in $msi"

# The throwaway certificate: code signing, one day, its key encrypted.
(umask 077 && head -c 24 /dev/urandom | base64 >"$work/passphrase")
openssl req -x509 -newkey rsa:2048 -days 1 -subj "/CN=Tornavik Testschule/O=Tornavik" \
    -addext "extendedKeyUsage=codeSigning" -addext "keyUsage=digitalSignature" \
    -keyout "$work/key.pem" -out "$work/cert.pem" \
    -passout "file:$work/passphrase" 2>/dev/null || fail "openssl cannot make the certificate"
# openssl reads one line per use of a file, so the second use is a copy of the first.
cp "$work/passphrase" "$work/passphrase-out"
openssl pkcs12 -export -in "$work/cert.pem" -inkey "$work/key.pem" -out "$work/both.pfx" \
    -passin "file:$work/passphrase" -passout "file:$work/passphrase-out" ||
    fail "openssl cannot make the PKCS#12 file"

verify() {  # verify FILE: osslsigncode's verdict, signed by the throwaway certificate
    local out
    out=$(osslsigncode verify -CAfile "$work/cert.pem" -in "$1" 2>&1) || return 1
    grep -q "Subject: /CN=Tornavik Testschule" <<<"$out" ||
        fail "$(basename "$1") is signed, but not by the throwaway certificate: $out"
}

verify "$exe" && fail "the unsigned tornavik.exe passes the verification"
verify "$msi" && fail "the unsigned package passes the verification"

for way in pem pkcs12; do
    for file in "$exe" "$msi"; do
        copy=$work/$way-$(basename "$file")
        cp "$file" "$copy"
        if [ "$way" = pem ]; then
            TORNAVIK_SIGN_CERT=$work/cert.pem TORNAVIK_SIGN_KEY=$work/key.pem \
                TORNAVIK_SIGN_PASSWORD_FILE=$work/passphrase bash "$here/sign.sh" "$copy" >/dev/null
        else
            TORNAVIK_SIGN_PKCS12=$work/both.pfx TORNAVIK_SIGN_PASSWORD=$(cat "$work/passphrase") \
                bash "$here/sign.sh" "$copy" >/dev/null
        fi || fail "sign.sh could not sign $(basename "$file") ($way)"
        verify "$copy" || fail "$(basename "$file") signed ($way) does not verify: $(osslsigncode verify -CAfile "$work/cert.pem" -in "$copy" 2>&1 | tail -3)"
    done
done
# A wrong passphrase is said, and the file stays as it was.
cp "$exe" "$work/wrong.exe"
echo "nicht das Passwort" >"$work/wrong-passphrase"
if TORNAVIK_SIGN_CERT=$work/cert.pem TORNAVIK_SIGN_KEY=$work/key.pem \
    TORNAVIK_SIGN_PASSWORD_FILE=$work/wrong-passphrase bash "$here/sign.sh" "$work/wrong.exe" 2>/dev/null; then
    fail "sign.sh reports success with a wrong passphrase"
fi
cmp -s "$exe" "$work/wrong.exe" || fail "a failed signing changed the file"
echo "check-signing: tornavik.exe and the package signed (PEM and key, PKCS#12) and verified"
