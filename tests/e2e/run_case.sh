#!/bin/sh
# Runs one command of an e2e test and checks its exit status, and optionally that its stderr,
# its stdout or a file it wrote matches an extended regular expression.
# usage: run_case.sh --exit N [--stderr RE] [--stderr-lines N] [--stdout RE] [--file PATH RE] [--count PATH RE N]
#                    [--fresh PATH] -- COMMAND...
# --count checks that exactly N lines of the file PATH (written by the run) match RE.
# --stderr-lines checks how many lines stderr has; --fresh removes PATH (and its SQLite -wal/-shm
# companions) before the run.
set -u
want_exit=0 stderr_re= stderr_lines= stdout_re= file_path= file_re= counts=
while [ $# -gt 0 ]; do
    case "$1" in
        --exit) want_exit=$2; shift 2 ;;
        --stderr) stderr_re=$2; shift 2 ;;
        --stderr-lines) stderr_lines=$2; shift 2 ;;
        --stdout) stdout_re=$2; shift 2 ;;
        --file) file_path=$2; file_re=$3; shift 3 ;;
        --count) counts="$counts$2	$3	$4
"; shift 4 ;;
        --fresh) rm -f "$2" "$2-wal" "$2-shm"; shift 2 ;;
        --) shift; break ;;
        *) echo "run_case.sh: unknown option $1" >&2; exit 2 ;;
    esac
done
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
"$@" >"$out" 2>"$err"
status=$?
fail=0
if [ "$status" != "$want_exit" ]; then
    echo "FAIL: exit status $status, expected $want_exit" >&2
    fail=1
fi
if [ -n "$stderr_re" ] && ! grep -Eq -- "$stderr_re" "$err"; then
    echo "FAIL: stderr does not match: $stderr_re" >&2
    fail=1
fi
if [ -n "$stderr_lines" ] && [ "$(wc -l <"$err" | tr -d ' ')" != "$stderr_lines" ]; then
    echo "FAIL: stderr has $(wc -l <"$err" | tr -d ' ') lines, expected $stderr_lines" >&2
    fail=1
fi
if [ -n "$stdout_re" ] && ! grep -Eq -- "$stdout_re" "$out"; then
    echo "FAIL: stdout does not match: $stdout_re" >&2
    fail=1
fi
if [ -n "$file_path" ] && ! grep -Eq -- "$file_re" "$file_path"; then
    echo "FAIL: $file_path does not match: $file_re" >&2
    fail=1
fi
if [ -n "$counts" ]; then
    tab=$(printf '\t')
    while IFS="$tab" read -r cpath cre cn; do
        [ -n "$cpath" ] || continue
        got=$(grep -Ec -- "$cre" "$cpath" 2>/dev/null)
        if [ "$got" != "$cn" ]; then
            echo "FAIL: $cpath has $got lines matching $cre, expected $cn" >&2
            fail=1
        fi
    done <<EOF_COUNTS
$counts
EOF_COUNTS
fi
if [ "$fail" != 0 ]; then
    echo "--- command: $*" >&2
    echo "--- stderr:" >&2
    cat "$err" >&2
    echo "--- stdout (first 40 lines):" >&2
    head -n 40 "$out" >&2
fi
exit "$fail"
