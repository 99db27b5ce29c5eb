# A newcomer's free-fishing outing: the spot chosen in the spot select
# after lingering there a number of frame steps (the school is seeded from
# the clock when the outing loads, so each linger seeds another day), then
# the boat never steered, every cast made the same way (straight ahead or
# some steps of the target to one side), the lure reeled in plain pulses
# of the reel key, struck while a fish holds it, and every fish fought by
# one rhythm and shown. Sourced by scripts/newcomer and the newcomer e2e
# tests, beside lib/angler.sh and lib/journey.sh.

# The reel rhythms of a newcomer, from short quick pulls to long pulls with
# long rests ("on,off" frame steps of the reel key).
NEWCOMER_RHYTHMS="20,20 60,45 150,120"
# The casts: straight ahead and a little to either side (steps of the target).
NEWCOMER_AIMS="0 -16 16"
# One frame step of the game, in seconds.
NEWCOMER_STEP=0.01667

# Runs one outing and prints one line:
#   spot S time T weather W fish F rhythm R aim A linger L takes N first SECONDS
#   landed C bass B grams G
# where a take is a fish hooked (the fight begins) within the given frame
# steps of play, counted from the first frame at the boat, first is the
# play time of the first take ("-" when none came), C the fish landed in
# that time, B the bass among them and G the bass's weight together.
# With a number of takes to stop at, the outing ends after that many.
# With a route ("turn,drive" steps of the boat's keys, as lib/angler.sh
# takes them) the angler first steers the boat out along it: the play time
# counts the drive.
# Arguments: driver, data folder, work folder, spot, time of day, weather,
# fish count, rhythm, aim, linger, frame steps of play, takes to stop at
# (0 or none: play them all), route (none: the boat stays at its start).
newcomer_outing() {
    local driver=$1 data=$2 work=$3 spot=$4 time=$5 weather=$6 fish=$7 rhythm=$8 aim=$9 linger=${10} play=${11}
    local enough=${12:-0} route=${13:-0,0}
    mkdir -p "$work"
    [ -e "$work/data" ] || ln -s "$data" "$work/data"
    journey_begin "$work/spot.txt"
    journey_wait flow FLOW_SPOT_SELECT
    journey_pause "$linger"
    journey_spot "$spot"
    local angler
    mkdir -p "$work/angler"
    angler=$(write_angler "$work/angler" "${route%,*}" "${route#*,}" 400 "$aim" "$rhythm" 1:90,30)
    local stop=""
    if [ "$enough" -gt 0 ]; then
        # Each take ends at the boat again, landed or lost.
        awk -v n="$enough" 'BEGIN { f = 0; for (i = 0; i < n; ++i) { print f " wait phase fight"; if (i < n - 1) print f + 1 " wait phase boat-and-aim"; f += 2 }
            print f " altf4" }' >"$work/stop.txt"
        stop="--script stop.txt"
    fi
    # The spot select's steps, the fade-in and the play.
    local frames=$((linger + 700 + play))
    (cd "$work" && timeout -s KILL 600 "$driver" --backend null --audio null --frames "$frames" --trace \
        --start FLOW_SPOT_SELECT --mode free --time "$time" --weather "$weather" --fish "$fish" \
        --script spot.txt $angler $stop >trace.txt 2>&1) || true
    awk -v play="$play" -v step="$NEWCOMER_STEP" \
        -v head="spot $spot time $time weather $weather fish $fish rhythm $rhythm aim $aim linger $linger" '
        /^frame / { frame = $2 }
        /^driver: catch species / {
            if (start != "" && frame - start < play) { ++landed; if ($4 <= 1) { ++bass; grams += $6 } }
        }
        / flow FLOW_STAGE stage [01] phase / {
            if (start == "" && $8 == 4) start = $2
            if (start != "" && $2 - start < play && $8 == 13 && last != 13) {
                ++takes
                if (first == "") first = sprintf("%.1f", ($2 - start) * step)
            }
            last = $8
        }
        /^driver: box/ { box = 1 }
        END {
            if (start == "" || box) { print head " takes - first - failed"; exit }
            print head " takes " takes + 0 " first " (first == "" ? "-" : first) " landed " landed + 0 " bass " bass + 0 " grams " grams + 0
        }' "$work/trace.txt"
}

# The e2e check of one spot: a newcomer of every rhythm and aim fishes a
# fine morning at the middle fish count, each until the first take or 90 s
# of play; fails unless the median first take comes within 90 s. Prints
# each outing's line.
# Sourced for it after lib/start.sh (its driver, build and scratch folder).
# Arguments: spot.
newcomer_first_take_test() {
    local spot=$1 rhythm aim work=$out
    # The aims of a rhythm side by side.
    for rhythm in $NEWCOMER_RHYTHMS; do
        for aim in $NEWCOMER_AIMS; do
            newcomer_outing "$driver" "$build/data" "$work/$rhythm$aim" "$spot" 0 0 1 "$rhythm" "$aim" 0 5400 1 &
        done
        wait
    done >"$work/outings"
    cat "$work/outings"
    grep -q " failed$" "$work/outings" && fail "spot $spot: an outing did not run"
    local median
    median=$(awk '{ print $18 == "-" ? 9999 : $18 }' "$work/outings" | sort -n | awk '{ v[NR] = $1 } END { print v[int(NR / 2) + 1] }')
    echo "spot $spot: median first take ${median/9999/(none within 90)} s"
    awk -v m="$median" 'BEGIN { exit !(m <= 90) }' || fail "spot $spot: the median first take comes after 90 s"
    echo "ok"
}
