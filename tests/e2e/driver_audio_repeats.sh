#!/usr/bin/env bash
# The driver's recording of the null output repeats: two runs of one script
# from the logo movie into the title, a key pressed there, write the same
# bytes and print the same sounds. The movie's sound is printed at its start
# and mixed whole on the virtual clock (its chime lasts about a second; none
# of it is dropped). A run that starts in an outing prints the music its
# first step starts, and nothing sounds before the first sound printed.
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"

for run in 1 2; do
    log=$out/log$run
    if ! timeout -s KILL 120 "$driver" --backend null --audio null --audio-record "$out/mix$run.wav" --frames 300 \
        --at "260 key RETURN down" --at "262 key RETURN up" >"$log" 2>&1; then
        fail "run $run: the driver did not end cleanly"
    fi
    grep '^driver: sound ' "$log" >"$out/sounds$run" || true
done
cmp -s "$out/mix1.wav" "$out/mix2.wav" || fail "two runs of one script recorded different mixes"
cmp -s "$out/sounds1" "$out/sounds2" || fail "two runs of one script printed different sounds"

# The movie's sound from the first frame, then the title's music and the
# key's sound.
read -r movie music < <(awk '$4 ~ /mov\\Vorthe_Logo_OP\.mpg$/ { m = $3 } $4 ~ /bgm00\.wav$/ { b = $3 }
    END { print (m == "" ? -1 : m), (b == "" ? -1 : b) }' "$out/sounds1")
[ "$movie" -eq 0 ] || fail "the movie's sound was not printed at the first frame ($movie)"
[ "$music" -gt 0 ] || fail "the title's music was not printed"
[ "$(wc -l <"$out/sounds1")" -ge 3 ] || fail "the key in the title started no sound"

# The chime: sounding in at least 0.9 s of the movie's part.
sounding=$(od -An -v -td2 -w4 -j44 "$out/mix1.wav" |
    awk -v end="$music" 'NR <= end && ($1 != 0 || $2 != 0) { n++ } END { print n + 0 }')
[ "$sounding" -ge 19845 ] || fail "the movie's sound is heard in $sounding frames only"

# An outing from its first step: its music is printed at the start.
log=$out/stage
if ! timeout -s KILL 120 "$driver" --backend null --audio null --audio-record "$out/stage.wav" --frames 30 \
    --start FLOW_STAGE --mode free --spot 1 >"$log" 2>&1; then
    fail "the outing's driver did not end cleanly"
fi
first=$(awk '/^driver: sound / { print $3; exit }' "$log")
[ -n "$first" ] || fail "no sound of the outing was printed"
grep -q '^driver: sound 0 data\\sound\\bgm[0-9]*\.wav$' "$log" || fail "the first step's music was not printed"
silent=$(od -An -v -td2 -w4 -j44 "$out/stage.wav" |
    awk -v first="$first" 'NR <= first && ($1 != 0 || $2 != 0) { n++ } END { print n + 0 }')
[ "$silent" -eq 0 ] || fail "the outing sounds before the first sound printed (at $first)"
echo "ok"
