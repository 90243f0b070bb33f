#!/usr/bin/env bash
# The preload for the desktop tests keeps a closed library's blocks reachable for the leak check
# and hides no leak of the program's own:
#   keep_libraries_loaded_test.sh PRELOAD OPEN_AND_CLOSE BLOCK_HOLDER
set -uo pipefail
preload=$1 program=$2 library=$3
export ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=
failed=0
# Expect OUTCOME (clean or leak) from running the program with the given preload and arguments.
Expect() {
    local outcome=$1 withPreload=$2; shift 2
    local output status
    output=$(LD_PRELOAD=$withPreload "$program" "$library" "$@" 2>&1)
    status=$?
    local got=clean
    grep -q 'LeakSanitizer: detected memory leaks' <<<"$output" && got=leak
    [ "$got" = leak ] || [ $status -eq 0 ] || got="status $status"
    if [ "$got" = "$outcome" ]; then
        echo "ok: ${withPreload:+preloaded, }${*:-no leak of its own}: $got"
    else
        echo "FAIL: ${withPreload:+preloaded, }${*:-no leak of its own}: $got, expected $outcome"
        printf '%s\n' "$output"
        failed=1
    fi
}
# Unloaded before the check, the library's block reads as leaked.
Expect leak ""
# Kept loaded, it is reachable.
Expect clean "$preload"
# The program's own leak still shows.
Expect leak "$preload" leak
exit $failed
