#!/usr/bin/env bash
# Installs what is missing, builds and runs every test, and ends with a table of each stage's
# wall and CPU time (user + system of all its processes), also when a stage fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

names=() walls=() cpus=()
ticks=$(getconf CLK_TCK)
# CPU time, in clock ticks, of every process this shell has waited for (fields 16 and 17 of
# /proc/PID/stat: the children's user and system time, their own children's included).
children_ticks() {
  local stat fields
  read -r stat </proc/$$/stat
  read -r -a fields <<<"${stat##*) }"
  echo $((fields[13] + fields[14]))
}
clock() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }
table() {
  local i wall=0 cpu=0
  printf '\n%-16s %8s %8s\n' stage wall CPU
  for i in "${!names[@]}"; do
    printf '%-16s %8s %8s\n' "${names[i]}" "$(clock "${walls[i]}")" "$(clock "${cpus[i]}")"
    ((wall += walls[i], cpu += cpus[i])) || true
  done
  printf '%-16s %8s %8s\n' total "$(clock $wall)" "$(clock $cpu)"
}
# Runs stage $1 (the command after it) and notes its times; a failed stage ends the run.
stage() {
  local name=$1 start=$SECONDS before status=0
  shift
  before=$(children_ticks)
  "$@" || status=$?
  names+=("$name") walls+=($((SECONDS - start))) cpus+=($((($(children_ticks) - before) / ticks)))
  if ((status)); then
    table
    echo "test: stage $name failed" >&2
    exit "$status"
  fi
}

stage deps "$root/scripts/deps.sh"
# Warnings are errors in the test build; nobody debugs it, so it is built without debug information.
stage build "$root/scripts/build.sh" -DDURNELL_WERROR=ON -DDURNELL_DEBUG_INFO=none
suite() { (cd "$root/build" && ctest --output-on-failure -j"$(nproc)"); }
stage ctest suite
stage web "$root/scripts/web.sh" "$root/build"
stage lint "$root/scripts/lint.sh" "$root/build"
stage e2e "$root/scripts/e2e.sh" "$root/build"
stage sanitize-build "$root/scripts/hardening.sh" build
stage sanitize-suite "$root/scripts/hardening.sh" suite
stage fuzz "$root/scripts/hardening.sh" fuzz
table
