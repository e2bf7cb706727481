#!/bin/sh
# The package command as a packager uses it: two archives with exactly the named
# files, the programs of dist/, the project version in their version resource,
# checksums that verify, the same bytes from a second run, and, with a throwaway
# certificate, signed programs that verify and still start the application.
# usage: package-test.sh <wine-session-dir> <tesmiro-e2e.exe>
set -eu
session=$(realpath -m "$1")
e2e=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
work="$root/build/package-test"
case "$work" in "$root"/build/package-test) ;; *) exit 2 ;; esac
rm -rf "$work"
mkdir -p "$work"

failures=0
passes=0
check() { # check <description> <command...>
    what=$1
    shift
    if "$@" >"$work/last.log" 2>&1; then
        passes=$((passes + 1))
    else
        failures=$((failures + 1))
        echo "FAILED: $what" >&2
        cat "$work/last.log" >&2
    fi
}

# The first run builds from an export of the commit (or takes the build an earlier
# test run made of the same commit, script and dependencies: reruns of the test
# command skip that build); the second reuses it. The programs' reproducibility shows
# in their equality with dist/, built in another folder from the work tree.
version=$(sed -n 's/^project(Tesmiro VERSION \([0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")

"$root/scripts/package.sh" "$work/first" >"$work/first.log" 2>&1 || { cat "$work/first.log" >&2; exit 1; }
"$root/scripts/package.sh" "$work/second" >"$work/second.log" 2>&1 || { cat "$work/second.log" >&2; exit 1; }
check "unsigned packaging says so" grep -q "NOT signed" "$work/first.log"

expected="LICENSE.txt
deploying.md
tesmiro-setup.exe
tesmiro-system.exe"
for dir in win32 win64; do
    zip="$work/first/tesmiro-$version-$dir.zip"
    check "$dir archive lists exactly the four files" test "$(unzip -Z1 "$zip" | sort)" = "$expected"
    mkdir -p "$work/unpacked-$dir"
    unzip -q "$zip" -d "$work/unpacked-$dir"
    for exe in tesmiro-setup.exe tesmiro-system.exe; do
        check "$dir $exe is the one in dist/$dir" cmp "$work/unpacked-$dir/$exe" "$root/dist/$dir/$exe"
        check "$dir $exe carries version $version" python3 "$root/tests/package/version-resource.py" \
            "$work/unpacked-$dir/$exe" "$version"
    done
    check "$dir archive is the same in a second run" cmp "$zip" "$work/second/tesmiro-$version-$dir.zip"
done
check "SHA256SUMS verifies" sh -c "cd '$work/first' && sha256sum -c SHA256SUMS"
check "SHA256SUMS is the same in a second run" cmp "$work/first/SHA256SUMS" "$work/second/SHA256SUMS"

# Signed with a throwaway self-signed code-signing certificate.
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/key.pem" -out "$work/cert.pem" -days 2 \
    -subj "/CN=Tesmiro Test Signing" -addext "extendedKeyUsage=codeSigning" >/dev/null 2>&1
TESMIRO_SIGN_CERT="$work/cert.pem" TESMIRO_SIGN_KEY="$work/key.pem" \
    "$root/scripts/package.sh" "$work/signed" >"$work/signed.log" 2>&1 || { cat "$work/signed.log" >&2; exit 1; }
mkdir -p "$work/signed-win32"
unzip -q "$work/signed/tesmiro-$version-win32.zip" -d "$work/signed-win32"
for exe in tesmiro-setup.exe tesmiro-system.exe; do
    check "signed $exe verifies" osslsigncode verify -CAfile "$work/cert.pem" -in "$work/signed-win32/$exe"
    check "unsigned $exe has no signature" sh -c "! osslsigncode verify -CAfile '$work/cert.pem' -in '$work/unpacked-win32/$exe'"
done
# The signed programs, with the stand-ins, still run a whole start under Wine.
cp "$root/dist/win32/Kestrum.dll" "$root/dist/win32/zentrova-standin.exe" "$work/signed-win32/"
check "signed programs pass the typical start" "$root/scripts/wine-run.sh" "$session" "$e2e" \
    "Z:$(printf '%s' "$work/signed-win32" | tr '/' '\\')" --gtest_filter=TypicalStart.*

echo "package: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
