#!/usr/bin/env bash
# A run through the tournament ranks, chained day by day through the
# profile (each day starts with the prize mask the last one ended with),
# through the driver on the null backend: the angler of lib/angler.sh
# finishes each rank's day in the top ten and each board adds its rank's bit
# to the prize mask; the fifth board, the one that completes the mask,
# raises the special-bass flag on its first decide and the flow goes on to
# the ending instead of the closing picture. This file runs the last two
# ranks from the mask of the first three (stage_three_ranks.sh runs those).
# Arguments: driver, game, build directory.
set -euo pipefail
driver=$1
build=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/angler.sh"
cd "$build"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { tail -40 "$out/log"; echo "$1"; exit 1; }

printf '0 wait stage 9\n' >"$out/board.txt"
for f in $(seq 90 60 900); do echo "$f tap Z" >>"$out/board.txt"; done
printf '0 wait flow FLOW_CLOSING_PICTURE\n1 altf4\n' >"$out/closing.txt"
printf '0 wait flow FLOW_ENDING\n120 altf4\n' >"$out/ending.txt"
# shellcheck disable=SC2207
angler=($(write_angler "$out" 0 250 30 0,-20,20))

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
[ "$last" -lt 4 ] && { echo "ok"; exit 0; }
grep -q "^driver: profile .* prizes 0x1f special 1 " "$out/log" || fail "the fifth rank did not raise the special-bass flag"
grep -q "flow FLOW_ENDING$" "$out/log" || fail "the fifth rank's board did not lead to the ending"
grep -q "flow FLOW_CLOSING_PICTURE$" "$out/log" && fail "the fifth rank's day went to the closing picture"
echo "ok"
