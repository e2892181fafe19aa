#!/usr/bin/env bash
# Usage: install_deps_test.sh SCRIPT
# Runs scripts/install-deps.sh against stand-ins for id, sudo and apt-get that
# only record how they were called, with a PATH that holds nothing else, and
# checks who runs apt-get: root itself, a user through sudo, and a user
# without sudo gets one line and no apt-get at all.
set -euo pipefail
script=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# make_bin DIR UID WITH_SUDO: a PATH folder whose id reports UID, whose
# apt-get and (if WITH_SUDO) sudo append their arguments to DIR/calls.
make_bin() {
  local dir=$1 uid=$2 with_sudo=$3
  mkdir -p "$dir"
  ln -s "$(command -v bash)" "$dir/bash"
  ln -s "$(command -v env)" "$dir/env"
  printf '#!%s\necho %s\n' "$(command -v bash)" "$uid" >"$dir/id"
  printf '#!%s\necho "apt-get $*" >>%s/calls\n' "$(command -v bash)" "$dir" >"$dir/apt-get"
  if [ "$with_sudo" = yes ]; then
    printf '#!%s\necho "sudo $1" >>%s/calls\nexec "$@"\n' "$(command -v bash)" "$dir" >"$dir/sudo"
  fi
  chmod +x "$dir"/*
}

# check NAME UID WITH_SUDO STATUS CALLS STDERR: the exit status, the recorded
# calls and the standard error that the script must give.
check() {
  local name=$1 uid=$2 with_sudo=$3 want_status=$4 want_calls=$5 want_err=$6
  local dir="$work/$name" status=0
  make_bin "$dir" "$uid" "$with_sudo"
  PATH="$dir" "$dir/bash" "$script" build >"$dir/out" 2>"$dir/err" || status=$?
  local calls
  calls=$(cat "$dir/calls" 2>/dev/null || true)
  if [ "$status" != "$want_status" ] || [ "$calls" != "$want_calls" ] || [ "$(cat "$dir/err")" != "$want_err" ]; then
    echo "FAIL $name: status $status, calls:"; echo "$calls"; echo "stderr:"; cat "$dir/err"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

install='apt-get install -y -q --no-install-recommends cmake ninja-build g++ pkg-config libsdl2-dev libgif-dev'
check root-even-with-sudo 0 yes 0 "apt-get update -q
$install" ''
check user-through-sudo 1000 yes 0 "sudo env
apt-get update -q
sudo env
$install" ''
check user-without-sudo 1000 no 1 "" 'install-deps: installing packages needs root: run this as root, or install sudo'

[ "$failures" -eq 0 ]
