#!/usr/bin/env bash
# Under water at each lake spot on the GL backend, headless: a free-fishing
# outing steered along a route and fished by the rhythm (lib/stage_policy.sh)
# until a fish is hooked and the fight's camera follows it below the
# surface. The pictures are written into the build folder (spot<N>-under.png)
# to look at; a sampled box checks the underwater fog: green-blue at the
# first two spots, blue at the others.
# Labels: gl
# Cost: 50
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"
source "$here/lib/stage_policy.sh"
source "$here/lib/picture_sample.sh"
source "$here/lib/gl_pictures.sh"

# Arguments: spot, fish count choice, turn steps, drive steps, the frame
# the route starts at after the aiming phase is reached, more start
# options. The picture is taken once the strike banner has gone.
fight() {
    local spot=$1 fish=$2 turn=$3 drive=$4 first=$5 name="spot$1-under"
    shift 5
    echo "0 wait phase boat-and-aim" >"$out/$name-rhythm.txt"
    write_route "$out/$name-rhythm.txt" "$first" "$turn" "$drive"
    write_policy "$out/$name-rhythm.txt" $((first + 10 + turn + drive)) 4000
    { printf '0 wait phase fight\n0 wait view 1\n'; gl_shot_lines "$name" 120; echo "122 altf4"; } >"$out/$name.txt"
    gl_run "$name" 4100 --mode free --spot "$spot" --fish "$fish" "$@" \
        --script "$out/$name-rhythm.txt" --script "$out/$name.txt"
}

# The fish count, the route and the day that hook a fish early at each spot
# on this data, with the camera still under water 120 frames into the fight
# (at the fourth spot in the morning, when the haze is thickest).
fight 1 0 0 220 10
fight 2 0 200 300 10
fight 3 0 80 0 10
fight 4 0 0 0 40 --weather 0 --time 0
fight 5 0 40 300 10
gl_wait_all

# Where the haze stands in the pictures: to the right of the fish; at the
# fourth spot, whose shallow bed with its weed fills the fight's view, only
# in the top strip, in the morning's denser fog.
fog="560 120 630 200"
shallow_fog="120 0 420 12"
for spot in 1 2; do
    expect "$out/spot$spot-under.ppm" "$fog" "g > r + 10 and g >= b and r + g + b < 300" "the green-blue underwater fog"
done
for spot in 3 4 5; do
    box=$fog
    [ "$spot" = 4 ] && box=$shallow_fog
    expect "$out/spot$spot-under.ppm" "$box" "b > r and b >= g and r + g + b < 300" "the blue underwater fog"
done
echo "ok"
