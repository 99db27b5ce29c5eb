#!/usr/bin/env bash
# A run through the tournament ranks, chained day by day through the
# profile (each day starts with the prize mask the last one ended with),
# through the driver on the null backend: the angler of lib/angler.sh
# finishes each rank's day in the top ten and each board adds its rank's bit
# to the prize mask; the fifth board, the one that completes the mask,
# raises the special-bass flag on its first decide and the flow goes on to
# the ending instead of the closing picture. Then, with the flag the run
# ended with, the special bass is out at the fifth spot: an angler who takes
# the boat north from the launch and casts a little right of ahead and long,
# hooks it, fights it and lands it. The first rank's day is
# stage_tournament_results.sh's win; stage_middle_ranks.sh runs this file
# for ranks 1 and 2, and it runs ranks 3 and 4 itself.
# Whole days of fishing: the release build runs this (tests/CMakeLists.txt).
# Labels: whole-days
# Cost: 50
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"
source "$here/lib/angler.sh"

printf '0 wait stage results-board\n' >"$out/board.txt"
for f in $(seq 90 60 900); do echo "$f tap Z" >>"$out/board.txt"; done
printf '0 wait flow FLOW_CLOSING_PICTURE\n1 altf4\n' >"$out/closing.txt"
printf '0 wait flow FLOW_ENDING\n120 altf4\n' >"$out/ending.txt"
# shellcheck disable=SC2207
angler=($(write_angler "$out" -78 237 30 0/10,-20,20/10,-10,10))

first=${RANKS_FIRST:-3}
last=${RANKS_LAST:-4}
mask=$(((1 << first) - 1))
for rank in $(seq "$first" "$last"); do
    end="$out/closing.txt"
    [ "$rank" -eq 4 ] && end="$out/ending.txt"
    timeout -s KILL 240 "$driver" --backend null --audio null --frames 30000 --trace --start FLOW_STAGE \
        --mode tournament --spot 1 --entry 1 --rank "$rank" --prizes "$mask" --special 0 "${angler[@]}" \
        --script "$out/board.txt" --script "$end" >"$out/log" 2>&1 || fail "rank $rank: the driver did not end cleanly"
    grep -q "driver: box" "$out/log" && fail "rank $rank: an error box was shown"
    board=$(grep '^driver: board' "$out/log") || fail "rank $rank: no results board"
    echo "rank $rank: $board"
    [[ $board == "driver: board rank $rank place "[1-9]* || $board == "driver: board rank $rank place 10 "* ]] ||
        fail "rank $rank: the day did not finish in the top ten"
    mask=$(grep '^driver: profile' "$out/log" | sed 's/.* prizes \(0x[0-9a-f]*\) .*/\1/')
    [ $((mask)) -eq $(((1 << (rank + 1)) - 1)) ] || fail "rank $rank: prize mask $mask"
    if [ "$rank" -lt 4 ]; then
        grep -q "^driver: profile .* special 0 " "$out/log" || fail "rank $rank: the special bass came out early"
        grep -q "flow FLOW_CLOSING_PICTURE$" "$out/log" || fail "rank $rank: the day did not end in the closing picture"
    fi
done
if [ "$last" -lt 4 ]; then
    echo "ok"
    exit 0
fi
grep -q "^driver: profile .* prizes 0x1f special 1 " "$out/log" || fail "the fifth rank did not raise the special-bass flag"
grep -q "flow FLOW_ENDING$" "$out/log" || fail "the fifth rank's board did not lead to the ending"
grep -q "flow FLOW_CLOSING_PICTURE$" "$out/log" && fail "the fifth rank's day went to the closing picture"
special=$(grep '^driver: profile' "$out/log" | sed 's/.* special \([0-9]*\) .*/\1/')

# The special bass, fished for until the first catch has been shown.
mkdir "$out/special"
printf '0 wait phase reset\n1 altf4\n' >"$out/caught.txt"
# shellcheck disable=SC2046
timeout -s KILL 240 "$driver" --backend null --audio null --frames 12000 --trace --start FLOW_STAGE --mode free \
    --spot 5 --fish 1 --special "$special" $(write_angler "$out/special" 0 362 10 4/10) --script "$out/caught.txt" \
    >"$out/log" 2>&1 || fail "special bass: the driver did not end cleanly"
grep -q "driver: box" "$out/log" && fail "special bass: an error box was shown"
catch=$(grep -m1 '^driver: catch' "$out/log") || fail "special bass: nothing was landed"
echo "special bass: $catch"
[[ $catch =~ ^driver:\ catch\ species\ 0\ weight\ ([0-9]+)\ special\ 1$ ]] || fail "special bass: another fish was landed"
[ "${BASH_REMATCH[1]}" -ge 6500 ] && [ "${BASH_REMATCH[1]}" -lt 10000 ] || fail "special bass: weighs ${BASH_REMATCH[1]}"
echo "ok"
