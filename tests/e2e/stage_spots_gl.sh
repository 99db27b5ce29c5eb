#!/usr/bin/env bash
# Each lake spot on the GL backend, headless, in the boat at the start of
# free fishing: by day under fine, cloudy and rainy weather, at dusk, and at
# night (the night event, spots 3 to 5). The pictures are written into the
# build folder (spot<N>-<when>.png) to look at; sampled boxes check the sky
# and the water.
# Labels: gl
# Cost: 60
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"
source "$here/lib/picture_sample.sh"
source "$here/lib/gl_pictures.sh"

# One outing's picture, a number of frames after its play reaches the aiming
# phase. Arguments: name, frames after, start options.
shoot() {
    local name=$1 after=$2
    shift 2
    { echo "0 wait phase boat-and-aim"; gl_shot_lines "$name" "$after"; echo "$((after + 2)) altf4"; } >"$out/$name.txt"
    gl_run "$name" 2000 "$@" --script "$out/$name.txt"
}

for spot in 1 2 3 4 5; do
    shoot "spot$spot-fine" 30 --mode free --spot "$spot" --weather 0 --time 1
    shoot "spot$spot-cloudy" 30 --mode free --spot "$spot" --weather 1 --time 1
    shoot "spot$spot-rain" 30 --mode free --spot "$spot" --weather 2 --time 1
    shoot "spot$spot-dusk" 30 --mode free --spot "$spot" --weather 0 --time 2
    if [ "$spot" -ge 3 ]; then
        # Once the start banner has gone.
        shoot "spot$spot-night" 150 --mode event --goal 4 --spot "$spot"
    fi
done
gl_wait_all

sky="200 2 270 12"
water="20 300 200 360"
for spot in 1 2 3 4 5; do
    expect "$out/spot$spot-fine.ppm" "$sky" "b > r and r + g + b > 300" "a bright blue midday sky"
    expect "$out/spot$spot-cloudy.ppm" "$sky" "abs(r - b) < 40 and r + g + b < 600" "a grey cloudy sky"
    expect "$out/spot$spot-rain.ppm" "$sky" "abs(r - b) < 40 and r + g + b < 450" "a dark grey rainy sky"
    expect "$out/spot$spot-dusk.ppm" "$sky" "r > g + 10 and b > g and r + g + b > 250" "a rose and lavender evening sky"
    expect "$out/spot$spot-fine.ppm" "$water" "r + g + b < 450" "water darker than the sky"
    if [ "$spot" -ge 3 ]; then
        expect "$out/spot$spot-night.ppm" "$sky" "r + g + b < 150" "a dark night sky"
        expect "$out/spot$spot-night.ppm" "$water" "r + g + b < 150" "dark water at night"
    fi
done
echo "ok"
