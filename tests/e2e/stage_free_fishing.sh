#!/usr/bin/env bash
# A free-fishing outing at each of the five lake spots through the driver on
# the null backend, on the virtual clock (so seeded the same every run): the
# stage starts with its profile, fishes by a fixed rhythm (lib/stage_policy.sh)
# until a fish has been cast for, hooked, fought, landed and shown, then
# quits from the pause menu. The catch must be in the profile's records.
# Arguments: driver, game, build directory.
set -euo pipefail
driver=$1
build=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/stage_policy.sh"
cd "$build"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { tail -40 "$out/log"; echo "$1"; exit 1; }
for spot in 1 2 3 4 5; do
    script="$out/spot$spot.txt"
    : >"$script"
    echo "0 wait phase 4" >>"$script"
    write_policy "$script" 10 12000
    if ! timeout -s KILL 240 "$driver" --backend null --frames 12500 --trace --start FLOW_STAGE --mode free \
        --spot "$spot" --script "$script" >"$out/log" 2>&1; then
        fail "spot $spot: the driver did not end cleanly"
    fi
    grep -q "driver: box" "$out/log" && fail "spot $spot: an error box was shown"
    for phase in 5 7 9 11 12 13 15 16 17; do
        grep -q "stage 1 phase $phase$" "$out/log" || fail "spot $spot: the outing never reached play phase $phase"
    done
    grep -q "^driver: profile points 0 counted 0 records 0 0 0 0$" "$out/log" &&
        fail "spot $spot: no catch in the profile's records"
    echo "spot $spot: $(grep -c "phase 16$" "$out/log") steps of catches shown"
done
echo "ok"
