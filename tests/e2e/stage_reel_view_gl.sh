#!/usr/bin/env bash
# The lure as the player follows it at each lake spot on the GL backend,
# headless: free fishing, a straight cast with the lure the outing starts
# with, then reeled in pulses; and the same lure floated back up to the
# surface after a pull. Pictures above water while the lure flies
# (spot<N>-flight.png), under water in the reel view with the rod and reel
# in front (spot<N>-reel-<frame>.png) and of the lure on the surface from
# below (spot<N>-surface-<frame>.png) are written into the build folder to
# look at. For each, the driver reports where the lure's line eye stands on the
# screen; the lure's paint must show around it: nothing drawn over it hides
# it and the water does not swallow it.
# Labels: gl
# Cost: 50
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"
source "$here/lib/picture_sample.sh"
source "$here/lib/gl_pictures.sh"

# The frames after the lure lands at which the reel view is taken.
reel_frames="20 90 230"

# One outing: the cast made once the dial is up, a picture of the flight,
# then the retrieve reeled in pulses with pictures along it; each picture
# followed by the lure's place on the screen.
outing() {
    local spot=$1 name="spot$1"
    {
        printf '0 wait phase boat-and-aim\n25 tap Z\n28 wait phase cast-ready\n120 tap Z\n123 wait phase lure-flight\n'
        echo "140 lure"
        gl_shot_lines "$name-flight" 140
        echo "150 wait phase retrieve"
        echo "180 key V down"
        echo "300 key V up"
        echo "330 key V down"
        for f in $reel_frames; do
            echo "$((150 + f)) lure"
            gl_shot_lines "$name-reel-$f" $((150 + f))
        done
        echo "400 altf4"
    } >"$out/$name.txt"
    # Named after its first picture, which the run must write.
    gl_run "$name-flight" 1400 --mode free --spot "$spot" --weather 0 --time 1 --script "$out/$name.txt"
}

# A second outing: reeled in one pull and then left, the diving lure floats
# back up, and the reel view, which stays under the surface as it follows
# the lure, looks up at it lying on the water (spot<N>-surface-<frame>.png).
surface_frames="60 120"
surface() {
    local spot=$1 name="spot$1-surface"
    {
        printf '0 wait phase boat-and-aim\n25 tap Z\n28 wait phase cast-ready\n120 tap Z\n123 wait phase lure-flight\n'
        printf '150 wait phase retrieve\n180 key V down\n240 key V up\n'
        for f in $surface_frames; do
            echo "$((240 + f)) lure"
            gl_shot_lines "$name-$f" $((240 + f))
        done
        echo "400 altf4"
    } >"$out/$name.txt"
    gl_run "$name-${surface_frames%% *}" 1400 --mode free --spot "$spot" --weather 0 --time 1 --script "$out/$name.txt"
}

for spot in 1 2 3 4 5; do
    outing "$spot"
    surface "$spot"
done
gl_wait_all

# The lure's paint (chartreuse back, orange belly, lit or in the underwater
# light) against what lies around it: blue sky, grey-green water and line,
# the teal haze under water, the dark rod and its paler cork.
paint="r > 90 and r - b > 0.55 * r"

# Arguments: the picture's name, the lure's line in the log (its n-th), the
# half size of the box around the lure's centre, the least count.
lure_shows() {
    local name=$1 log=$2 nth=$3 half=$4 least=$5 fx fy
    read -r fx fy < <(grep "^driver: lure" "$log" | sed -n "${nth}p" | awk '{print $3, $4}')
    [ -n "$fy" ] || fail "$name: the driver did not say where the lure is: $(grep '^driver: lure' "$log" | sed -n "${nth}p")"
    local x y
    x=$(awk -v f="$fx" 'BEGIN { printf "%d", f * 640 }')
    y=$(awk -v f="$fy" 'BEGIN { printf "%d", f * 480 }')
    [ "$x" -ge "$half" ] && [ "$x" -lt $((640 - half)) ] && [ "$y" -ge "$half" ] && [ "$y" -lt $((480 - half)) ] ||
        fail "$name: the lure stands off the screen at ($x, $y)"
    check "$out/$name.ppm" $((x - half)) $((y - half)) $((x + half + 1)) $((y + half + 1)) "$least" \
        "the lure's paint at ($x, $y)" "$paint"
}

for spot in 1 2 3 4 5; do
    log="$out/spot$spot-surface-${surface_frames%% *}.log"
    n=1
    for f in $surface_frames; do
        lure_shows "spot$spot-surface-$f" "$log" "$n" 3 3
        n=$((n + 1))
    done
    log="$out/spot$spot-flight.log"
    lure_shows "spot$spot-flight" "$log" 1 2 2
    n=2
    for f in $reel_frames; do
        lure_shows "spot$spot-reel-$f" "$log" "$n" 2 6
        n=$((n + 1))
    done
done
echo "ok"
