# Writes a driver script that fishes by a fixed rhythm, for the outings the
# e2e tests run: Z every 97 steps (casts, skips the fly-through, closes the
# catch display), V held for 170 steps out of every 180 (reels in pulses, so
# that the lure's appeal can build), C tapped every 21 steps (strikes when a
# fish holds the lure) and the mouse nudged every 30 steps (keeps the rod
# "moving", so that the line does not creep to breaking while fighting).
# Arguments: the script file, the first frame, the number of frames.
# Sourced by the stage e2e tests.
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
