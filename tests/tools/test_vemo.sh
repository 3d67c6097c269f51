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

# --- The server of `./vemo run` -------------------------------------------------
# A fake VemoServer: "serve" writes its port files, keeps its pid and waits;
# the other commands do nothing. The program ends at once.
RUN="$TMP/run"
mkdir -p "$RUN/bin"
cat >"$RUN/bin/VemoServer" <<'FAKE'
#!/usr/bin/env bash
case "${1:-}" in
  --role)
    while [ $# -gt 0 ]; do
      case "$1" in
        --port-file) port_file="$2"; shift ;;
        --gateway-port-file) gateway_file="$2"; shift ;;
      esac
      shift
    done
    echo $$ >"$FAKE_DIR/server.pid"
    printf 5001 >"$port_file"
    printf 5002 >"$gateway_file"
    exec sleep 300
    ;;
esac
exit 0
FAKE
printf '#!/usr/bin/env bash\ntouch "$FAKE_DIR/program.ran"\n' >"$RUN/bin/VemoQ5"
chmod +x "$RUN/bin/VemoServer" "$RUN/bin/VemoQ5"
run_fresh() {
  rm -rf "$RUN/data" "$TMP/server.pid" "$TMP/program.ran"
  mkdir -p "$RUN/data"
  echo supervisor >"$RUN/data/supervisor"
}

# Nothing serves the data folder: the script starts its server and stops it
# when the program ends.
run_fresh
(
  server_answers() { return 1; }
  BUILD="$RUN" VEMO_DATA_DIR="$RUN/data" run_system >/dev/null
) || fail "run_system failed without a running server"
[ -e "$TMP/program.ran" ] || fail "the program did not run"
[ -s "$TMP/server.pid" ] || fail "no server was started"
! kill -0 "$(cat "$TMP/server.pid")" 2>/dev/null || fail "the server the script started was left running"

# A server already serves it (its port files answer): used as it is, and
# still running when the program has ended.
run_fresh
sleep 300 &
other=$!
printf 6001 >"$RUN/data/port"
printf 6002 >"$RUN/data/gateway.port"
(
  server_answers() { [ "$1" = 6001 ] || [ "$1" = 6002 ]; }
  BUILD="$RUN" VEMO_DATA_DIR="$RUN/data" run_system >/dev/null
) || fail "run_system failed with a running server"
[ -e "$TMP/program.ran" ] || fail "the program did not run with a running server"
[ ! -e "$TMP/server.pid" ] || fail "a second server was started beside the running one"
kill -0 "$other" 2>/dev/null || fail "the running server was stopped"
[ "$(cat "$RUN/data/port")" = 6001 ] || fail "the running server's port file was removed"
kill "$other"
wait "$other" 2>/dev/null || true

# Port files left by a server that is gone: a new server is started.
run_fresh
printf 6001 >"$RUN/data/port"
printf 6002 >"$RUN/data/gateway.port"
(
  server_answers() { return 1; }
  BUILD="$RUN" VEMO_DATA_DIR="$RUN/data" run_system >/dev/null
) || fail "run_system failed over stale port files"
[ -s "$TMP/server.pid" ] || fail "no server was started over stale port files"
! kill -0 "$(cat "$TMP/server.pid")" 2>/dev/null || fail "the server started over stale port files was left running"

echo "ok"
