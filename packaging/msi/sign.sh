#!/usr/bin/env bash
# Signs a Windows file (tornavik.exe, the MSI) in place with Authenticode (osslsigncode),
# when whoever builds asks for it by naming a certificate; without one it leaves the file
# as it is. The build calls it on tornavik.exe before it is packed and on the package
# once it is finished (msi.cmake).
#
#   bash packaging/msi/sign.sh FILE
#
# The certificate and key, from the environment (paths, never the secret itself):
#   TORNAVIK_SIGN_CERT, TORNAVIK_SIGN_KEY   the certificate (with its chain) and its
#                                           private key, PEM or DER
#   TORNAVIK_SIGN_PKCS12                    or both in one PKCS#12 file (.pfx)
#   TORNAVIK_SIGN_PASSWORD_FILE             the key's passphrase, its first line, if any
#   TORNAVIK_SIGN_PASSWORD                  or the passphrase itself
#   TORNAVIK_SIGN_TIMESTAMP                 an RFC 3161 timestamp server's URL (optional)
# The passphrase reaches osslsigncode through a file or its standard input, never on a
# command line, where any user of the machine would read it.
set -euo pipefail

file=${1:?usage: sign.sh FILE}
if [ -z "${TORNAVIK_SIGN_CERT:-}${TORNAVIK_SIGN_PKCS12:-}" ]; then
    exit 0
fi
fail() { echo "sign: $*" >&2; exit 1; }

args=(sign -h sha256 -n Tornavik)
if [ -n "${TORNAVIK_SIGN_PKCS12:-}" ]; then
    [ -r "$TORNAVIK_SIGN_PKCS12" ] || fail "cannot read TORNAVIK_SIGN_PKCS12=$TORNAVIK_SIGN_PKCS12"
    args+=(-pkcs12 "$TORNAVIK_SIGN_PKCS12")
else
    [ -r "$TORNAVIK_SIGN_CERT" ] || fail "cannot read TORNAVIK_SIGN_CERT=$TORNAVIK_SIGN_CERT"
    [ -r "${TORNAVIK_SIGN_KEY:-}" ] || fail "TORNAVIK_SIGN_KEY names no readable key"
    args+=(-certs "$TORNAVIK_SIGN_CERT" -key "$TORNAVIK_SIGN_KEY")
fi
password_from_stdin=0
if [ -n "${TORNAVIK_SIGN_PASSWORD_FILE:-}" ]; then
    [ -r "$TORNAVIK_SIGN_PASSWORD_FILE" ] ||
        fail "cannot read TORNAVIK_SIGN_PASSWORD_FILE=$TORNAVIK_SIGN_PASSWORD_FILE"
    args+=(-readpass "$TORNAVIK_SIGN_PASSWORD_FILE")
elif [ -n "${TORNAVIK_SIGN_PASSWORD:-}" ]; then
    args+=(-readpass -)
    password_from_stdin=1
fi
if [ -n "${TORNAVIK_SIGN_TIMESTAMP:-}" ]; then
    args+=(-ts "$TORNAVIK_SIGN_TIMESTAMP")
fi

# osslsigncode writes a file of its own, which must not exist yet.
scratch=$(mktemp -d "$(dirname "$file")/.signing.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
signed=$scratch/$(basename "$file")
# printf is the shell's own, so the passphrase is on no process's command line.
if [ "$password_from_stdin" = 1 ]; then
    printf '%s\n' "$TORNAVIK_SIGN_PASSWORD" | osslsigncode "${args[@]}" -in "$file" -out "$signed" >/dev/null ||
        fail "osslsigncode could not sign $file"
else
    osslsigncode "${args[@]}" -in "$file" -out "$signed" </dev/null >/dev/null ||
        fail "osslsigncode could not sign $file"
fi
chmod --reference="$file" "$signed"
mv "$signed" "$file"
echo "sign: $(basename "$file") signed"
