#!/usr/bin/env bash
# The set-up script: what `./vemo run` and `./vemo test` build, and how a new
# installation gets its first supervisor (a fake VemoServer records the
# password it is given).
set -euo pipefail

VEMO_SCRIPT="$1"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# shellcheck source=/dev/null
source "$VEMO_SCRIPT"

# --- What is built ------------------------------------------------------------
cmake() { echo "$*" >>"$TMP/cmake.log"; }
ccache() { :; }
CCACHE_DIR="$TMP/ccache"

build run
configure="$(head -n 1 "$TMP/cmake.log")"
[[ "$configure" == *"-DVEMO_BUILD_TESTS=OFF"* && "$configure" == *"-DVEMO_BUILD_BENCH=OFF"* ]] ||
  fail "./vemo run configures the tests or benchmarks: $configure"
rm "$TMP/cmake.log"
build all
configure="$(head -n 1 "$TMP/cmake.log")"
[[ "$configure" == *"-DVEMO_BUILD_TESTS=ON"* && "$configure" == *"-DVEMO_BUILD_BENCH=ON"* ]] ||
  fail "./vemo test leaves out the tests or benchmarks: $configure"
unset -f cmake ccache

# --- The first supervisor -------------------------------------------------------
mkdir -p "$TMP/bin"
cat >"$TMP/bin/VemoServer" <<'FAKE'
#!/usr/bin/env bash
# create-supervisor: keeps the arguments and the password line it reads.
echo "$*" >"$FAKE_DIR/args"
IFS= read -r line
printf '%s' "$line" >"$FAKE_DIR/password"
FAKE
chmod +x "$TMP/bin/VemoServer"
export FAKE_DIR="$TMP"

fresh() {
  rm -rf "$TMP/data" "$TMP/password" "$TMP/args"
  mkdir -p "$TMP/data"
}

# No terminal and no password given: a random one-time password, printed
# once, kept in a file only the installing user can read.
fresh
unset VEMO_SUPERVISOR_PASSWORD
out="$(create_supervisor "$TMP/bin" "$TMP/data" </dev/null)"
[ -s "$TMP/password" ] || fail "no supervisor created without a terminal"
password="$(cat "$TMP/password")"
[[ "$password" =~ ^[A-Za-z0-9]{8}$ ]] || fail "one-time password '$password' is not 8 letters and digits"
file="$TMP/data/supervisor-password"
[ -f "$file" ] || fail "the one-time password is not kept"
[ "$(stat -c %a "$file")" = 600 ] || fail "the password file's mode is $(stat -c %a "$file"), not 600"
[ "$(cat "$file")" = "$password" ] || fail "the file keeps another password"
[ "$(grep -o "$password" <<<"$out" | wc -l)" = 1 ] || fail "the password is not printed exactly once: $out"
[[ "$(cat "$TMP/args")" == *"create-supervisor"*"--login supervisor"* ]] || fail "arguments: $(cat "$TMP/args")"
[ "$(cat "$TMP/data/supervisor")" = supervisor ] || fail "the supervisor is not recorded"

# Created once: a second run asks nothing and creates nothing.
rm "$TMP/password"
create_supervisor "$TMP/bin" "$TMP/data" </dev/null >/dev/null
[ ! -e "$TMP/password" ] || fail "a second supervisor was created"

# A password given in the environment is used as it is; no file is kept.
fresh
VEMO_SUPERVISOR_PASSWORD='s3nh@ 1' create_supervisor "$TMP/bin" "$TMP/data" </dev/null >/dev/null
[ "$(cat "$TMP/password")" = 's3nh@ 1' ] || fail "the given password was not used"
[ ! -e "$TMP/data/supervisor-password" ] || fail "a given password is kept in a file"

# At a terminal the password is typed twice; two different passwords ask again.
if command -v script >/dev/null; then
  fresh
  printf 'abc\nxyz\nq1w2e3\nq1w2e3\n' |
    script -qec "bash -c 'source \"$VEMO_SCRIPT\"; create_supervisor \"$TMP/bin\" \"$TMP/data\"'" /dev/null >"$TMP/tty.out"
  [ "$(cat "$TMP/password" 2>/dev/null)" = q1w2e3 ] || fail "the confirmed password was not used: $(cat "$TMP/tty.out")"
  grep -q "differ" "$TMP/tty.out" || fail "two different passwords were not reported"
  [ ! -e "$TMP/data/supervisor-password" ] || fail "a typed password is kept in a file"
fi

# The contract's key: made on the first run, even before the program has an
# ini file, and the same key on every later run.
rm -f "$TMP/VemoQ5.ini"
contract_key "$TMP/VemoQ5.ini" "$TMP/contract.key"
key="$(cat "$TMP/contract.key")"
[[ "$key" =~ ^[A-Za-z0-9_-]{43}$ ]] || fail "contract key '$key'"
grep -qx "ContractKey=$key" "$TMP/VemoQ5.ini" || fail "the key is not in the ini file"
[ "$(stat -c %a "$TMP/contract.key")" = 600 ] || fail "the key file's mode is $(stat -c %a "$TMP/contract.key")"
contract_key "$TMP/VemoQ5.ini" "$TMP/contract.key"
[ "$(cat "$TMP/contract.key")" = "$key" ] || fail "a second run changed the key"
[ "$(grep -c '^ContractKey=' "$TMP/VemoQ5.ini")" = 1 ] || fail "a second run added another key"

echo "ok"
