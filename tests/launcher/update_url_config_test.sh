#!/usr/bin/env bash
# A configuration with update addresses the launcher would refuse stops, with the launcher's
# own reason; the addresses it takes configure. Usage: update_url_config_test.sh SOURCE-DIR
set -u
source=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
longHost=$(printf 'a%.0s' $(seq 254))

# expect: "stops" with the reason's words, or "passes".
Case() {
  local address=$1 expect=$2 reason=${3:-}
  local build="$scratch/build" output status
  # One build folder for every case: the compiler is found once.
  output=$(cmake -S "$source/tests/launcher/update_url_config" -B "$build" -G Ninja \
    -DKROM_SOURCE_DIR="$source" "-DKROM_UPDATE_URL=$address" 2>&1)
  status=$?
  output=$(tr -s ' \n' '  ' <<<"$output")  # CMake wraps its messages
  if [ "$expect" = passes ]; then
    [ $status -eq 0 ] && return
    echo "FAIL: $(printf '%q' "$address") should configure:"; echo "$output"
  else
    if [ $status -ne 0 ] && grep -qF -- "$reason" <<<"$output"; then return; fi
    echo "FAIL: $(printf '%q' "$address") should stop with \"$reason\" (status $status):"; echo "$output"
  fi
  failures=$((failures + 1))
}

Case "https://updates.example.org:0/krom/" stops "a port that is no number from 1 to 65535"
Case "https://updates.example.org:99999/krom/" stops "a port that is no number from 1 to 65535"
Case "https://maker:secret@updates.example.org/krom/" stops "a user or password in an https:// address"
Case "https://updates.example.org/krom%zz/" stops "a broken %XX escape"
Case "https://[2001:db8::1/krom/" stops 'a "[" without "]"'
Case "https://updates.example.org/kr"$'\x01'"om/" stops "a control character"
Case "https://$longHost/krom/" stops "a host name longer than 253 characters"
Case "https://b"$'\xc3\xbc'"cher.example/krom/" stops "a character that is no ASCII"
Case "https://good.example/ gopher://updates.example.org/" stops "neither https:// nor ftp://"
Case "https://[2001:db8::1]:8443/krom/" passes
Case "https://updates.example.org/krom%20files/ ftp://mirror.example.org/pub/krom/" passes
Case "" passes

[ $failures -eq 0 ] && echo "All cases as expected."
exit $((failures != 0))
