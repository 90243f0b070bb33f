# The rule for a version number of the game program, shared by the package and release scripts:
# a whole number from 1 to 2147483647 in plain decimal, which the launcher's number rule reads
# back as the same value and dpkg orders the same way.
CheckVersion() {
  local version=$1
  if ! [[ $version =~ ^[1-9][0-9]{0,9}$ ]] || (( 10#$version > 2147483647 )); then
    echo "The version must be a whole number from 1 to 2147483647 (no sign, no leading zero), not \"$version\"." >&2
    return 1
  fi
}
