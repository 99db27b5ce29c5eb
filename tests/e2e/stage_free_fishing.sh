#!/usr/bin/env bash
# A free-fishing outing at each of the five lake spots through the driver on
# the null backend, on the virtual clock and at a fixed local time (so seeded
# the same every run): the boat is steered toward the fish along the shore,
# then the outing is fished by a fixed rhythm (lib/stage_policy.sh) until a
# fish has been cast for, hooked, fought, landed, weighed and shown. The
# catch must be in the profile's records. The rhythm does not look at the
# water, so a spot may need one of a few routes before a fish takes the lure.
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"
source "$here/lib/stage_policy.sh"

# Routes (turn steps, drive steps) by spot, the first that lands a fish counts.
routes() {
    case $1 in
    1) echo "-40,250 -80,300 80,250" ;;
    2) echo "100,550 0,350 0,650" ;;
    3) echo "0,400 0,350 0,450" ;;
    4) echo "0,200 0,250 0,400" ;;
    5) echo "0,350 0,400 0,300" ;;
    esac
}

for spot in 1 2 3 4 5; do
    caught=""
    for route in $(routes "$spot"); do
        fish_outing "$driver" "$spot" "${route%,*}" "${route#*,}" 9000 "$log" "$out" ||
            fail "spot $spot: the driver did not end cleanly"
        grep -q "driver: box" "$log" && fail "spot $spot: an error box was shown"
        if grep -q "stage 1 phase 17$" "$log"; then
            caught=$route
            break
        fi
    done
    [ -n "$caught" ] || fail "spot $spot: no route landed a fish"
    for phase in 4 5 6 7 9 11 12 13 15 16 17; do
        grep -q "stage 1 phase $phase$" "$log" || fail "spot $spot: the outing never reached play phase $phase"
    done
    grep -q "^driver: profile points 0 counted 0 records 0 0 0 0 " "$log" &&
        fail "spot $spot: the catch is not in the profile's records"
    echo "spot $spot (route $caught): $(grep '^driver: profile' "$log")"
done
echo "ok"
