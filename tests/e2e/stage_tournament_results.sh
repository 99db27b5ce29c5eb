#!/usr/bin/env bash
# Tournament days judged on the results board, through the driver on the
# null backend: at rank 0 an angler who takes the boat out to the
# north-east and fishes the day (lib/angler.sh) wins first place and
# the rank's first prize is paid into the profile with the rank's bit of
# the prize mask; at rank 4 an angler who never casts ends out of the top
# ten, and the profile keeps its points and mask. Either board's decide
# ends the outing through the closing picture.
# Whole days of fishing: the release build runs this (tests/CMakeLists.txt).
# Labels: whole-days
# Cost: 35
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"
source "$here/lib/angler.sh"

# The board is read and decided on every second; the run ends in the closing picture.
printf '0 wait stage results-board\n' >"$out/board.txt"
for f in $(seq 90 60 900); do echo "$f tap Z" >>"$out/board.txt"; done
printf '0 wait flow FLOW_CLOSING_PICTURE\n1 altf4\n' >"$out/end.txt"

# Runs a tournament day; leaves the trace in the log.
# Arguments: rank, starting points, then the angler's scripts.
tournament() {
    local rank=$1 points=$2
    shift 2
    timeout -s KILL 240 "$driver" --backend null --audio null --frames 30000 --trace --start FLOW_STAGE \
        --mode tournament --spot 1 --entry 1 --rank "$rank" --points "$points" "$@" \
        --script "$out/board.txt" --script "$out/end.txt" >"$out/log" 2>&1 || fail "rank $rank: the driver did not end cleanly"
    grep -q "driver: box" "$out/log" && fail "rank $rank: an error box was shown"
    grep -q "^frame [0-9]* flow FLOW_STAGE stage 5 " "$out/log" || fail "rank $rank: no time-up"
    grep -q "flow FLOW_CLOSING_PICTURE$" "$out/log" || fail "rank $rank: the board did not end the outing"
    echo "rank $rank: $(grep '^driver: board' "$out/log")"
    echo "rank $rank: $(grep '^driver: profile' "$out/log")"
}

# Won: first place on the board with the day's catch, the player's row first.
mkdir "$out/won"
# shellcheck disable=SC2046
tournament 0 0 $(write_angler "$out/won" -78 237 30 0/10,-20,20/10,-10,10)
board=$(grep '^driver: board' "$out/log")
[[ $board == "driver: board rank 0 place 1 weights "*"*"* ]] || fail "rank 0: the day's catch did not win"
weight=$(echo "$board" | awk '{print $8}' | tr -d '*')
counted=$(grep '^driver: profile' "$out/log" | awk '{print $6}')
points=$(grep '^driver: profile' "$out/log" | awk '{print $4}')
# Points: a tenth of each fish's weight (each cut to a whole point) and the first prize of rank 0.
[ "$points" -le $((1000 + weight / 10)) ] && [ "$points" -ge $((1000 + weight / 10 - counted)) ] ||
    fail "rank 0: $points points for a day of $weight and the first prize of 1000"
grep -q "^driver: profile .* prizes 0x01 special 0 " "$out/log" || fail "rank 0: the rank's bit is not in the prize mask"

# Lost: nothing caught, out of the top ten; nothing paid, no bit set.
printf '0 wait phase boat-and-aim\n' >"$out/idle.txt"
tournament 4 5000 --script "$out/idle.txt"
grep -q '^driver: board rank 4 place 0 weights [0-9 ]*$' "$out/log" || fail "rank 4: an empty creel placed on the board"
grep -q "^driver: profile points 5000 counted 0 .* prizes 0x00 special 0 " "$out/log" ||
    fail "rank 4: the profile changed after a day out of the top ten"
echo "ok"
