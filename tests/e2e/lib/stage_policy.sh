# Writes driver scripts for the outings the e2e tests run.
# Sourced by the stage e2e tests.

# The boat steered from its start before fishing: Left held for the turn's
# steps, then Up for the drive's (0.08 a step), from the given frame.
# Arguments: the script file, the first frame, turn steps, drive steps.
write_route() {
    local file=$1 first=$2 turn=$3 drive=$4
    if [ "$turn" -gt 0 ]; then
        echo "$first key LEFT down" >>"$file"
        echo "$((first + turn)) key LEFT up" >>"$file"
    fi
    echo "$((first + turn + 2)) key UP down" >>"$file"
    echo "$((first + turn + 2 + drive)) key UP up" >>"$file"
}

# Fishing by a fixed rhythm: Z every 97 steps (casts, skips the fly-through,
# closes the catch display), V held for 170 steps out of every 180 (reels in
# pulses, so that the lure's appeal can build while a fish approaches), C
# tapped every 21 steps (strikes when a fish holds the lure) and the mouse
# nudged every 30 steps (keeps the rod "moving", so that the line does not
# creep to breaking while the fish is fought).
# Arguments: the script file, the first frame, the number of frames.
write_policy() {
    local file=$1 first=$2 count=$3
    awk -v first="$first" -v count="$count" 'BEGIN {
        for (f = first; f < first + count; ++f) {
            k = f - first
            if (k % 97 == 0) print f " tap Z"
            if (k % 180 == 0) print f " key V down"
            if (k % 180 == 170) print f " key V up"
            if (k % 21 == 5) print f " tap C"
            if (k % 30 == 11) print f " mouse 1 0"
        }
    }' >>"$file"
}

# A free-fishing outing at a spot, steered along a route and then fished by
# the rhythm until the first catch has been shown (the reset after it ends
# the run), or the frames run out. Leaves the trace in the log file.
# Arguments: driver, spot, turn steps, drive steps, frames, log file, work folder.
fish_outing() {
    local driver=$1 spot=$2 turn=$3 drive=$4 frames=$5 log=$6 work=$7
    local script="$work/fish-$spot-$turn-$drive.txt" stop="$work/stop.txt"
    echo "0 wait phase boat-and-aim" >"$script"
    write_route "$script" 10 "$turn" "$drive"
    write_policy "$script" $((20 + turn + drive)) "$frames"
    printf '0 wait phase reset\n1 altf4\n' >"$stop"
    timeout -s KILL 240 "$driver" --backend null --audio null --frames "$frames" --trace --start FLOW_STAGE --mode free \
        --fish 0 --spot "$spot" --script "$script" --script "$stop" >"$log" 2>&1
}
