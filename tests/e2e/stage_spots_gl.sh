#!/usr/bin/env bash
# Each lake spot on the GL backend in a headless window, in the boat at the
# start of free fishing: by day under fine, cloudy and rainy weather, at
# dusk, and at night (the night event, spots 3 to 5); and one outing at the
# first spot fished until the fight takes the camera under water. The
# pictures are written into the build folder (spot<N>-<when>.png) to look at;
# sampled boxes check the sky, the water and the underwater fog.
# Arguments: driver, game, build directory.
set -euo pipefail
driver=$1
build=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/stage_policy.sh"
cd "$build"
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { tail -40 "$out/log"; echo "$1"; exit 1; }

# One outing: the picture as PPM (to sample) and as PNG (to look at).
shoot() {
    local name=$1
    shift
    cat >"$out/$name.txt" <<SCRIPT
0 wait phase 4
30 shot $out/$name.ppm
31 shot $build/$name.png
32 altf4
SCRIPT
    if ! timeout -s KILL 100 xvfb-run -a -s "-screen 0 1280x1024x24" \
        "$driver" --backend gl --window real --audio null --frames 2000 --start FLOW_STAGE "$@" \
        --script "$out/$name.txt" >"$out/log" 2>&1; then
        fail "$name: the driver did not end cleanly"
    fi
    grep -q "driver: box" "$out/log" && fail "$name: an error box was shown"
    test -s "$out/$name.ppm" || fail "$name: no picture"
}

# The mean colour of a box of a PPM picture, as "r g b".
mean() {
    python3 - "$@" <<'PY'
import sys
path, x0, y0, x1, y1 = sys.argv[1], *map(int, sys.argv[2:6])
parts = open(path, 'rb').read().split(b'\n', 3)
w, h = map(int, parts[1].split())
px = parts[3]
s = [0, 0, 0]
for y in range(y0, y1):
    for x in range(x0, x1):
        for c in range(3):
            s[c] += px[(y * w + x) * 3 + c]
n = (x1 - x0) * (y1 - y0)
print(*(v // n for v in s))
PY
}

# Holds when the python condition on r, g, b (the box's mean) holds.
expect() {
    local file=$1 box=$2 condition=$3 what=$4
    local rgb
    # shellcheck disable=SC2086
    rgb=$(mean "$out/$file.ppm" $box)
    python3 -c "r, g, b = map(int, '$rgb'.split()); import sys; sys.exit(0 if ($condition) else 1)" ||
        fail "$file: $what (mean $rgb in $box)"
    echo "$file $what: $rgb"
}

sky="200 2 270 12"
water="20 300 200 360"
for spot in 1 2 3 4 5; do
    shoot "spot$spot-fine" --mode free --spot "$spot" --weather 0 --time 1
    shoot "spot$spot-cloudy" --mode free --spot "$spot" --weather 1 --time 1
    shoot "spot$spot-rain" --mode free --spot "$spot" --weather 2 --time 1
    shoot "spot$spot-dusk" --mode free --spot "$spot" --weather 0 --time 2
    expect "spot$spot-fine" "$sky" "b > r and r + g + b > 300" "a bright blue midday sky"
    expect "spot$spot-cloudy" "$sky" "abs(r - b) < 40 and r + g + b < 600" "a grey cloudy sky"
    expect "spot$spot-rain" "$sky" "abs(r - b) < 40 and r + g + b < 450" "a dark grey rainy sky"
    expect "spot$spot-dusk" "$sky" "r > b + 30" "a red evening sky"
    expect "spot$spot-fine" "$water" "r + g + b < 450" "water darker than the sky"
    if [ "$spot" -ge 3 ]; then
        shoot "spot$spot-night" --mode event --goal 4 --spot "$spot"
        expect "spot$spot-night" "$sky" "r + g + b < 150" "a dark night sky"
        expect "spot$spot-night" "$water" "r + g + b < 150" "dark water at night"
    fi
done

# Under water at the first spot: fished until the fight's camera follows the
# fish below the surface.
script="$out/under.txt"
cat >"$script" <<SCRIPT
0 wait phase 13
80 shot $out/spot1-under.ppm
81 shot $build/spot1-under.png
82 altf4
SCRIPT
echo "0 wait phase 4" >"$out/rhythm.txt"
write_route "$out/rhythm.txt" 10 0 250
write_policy "$out/rhythm.txt" 270 6000
if ! timeout -s KILL 200 xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$driver" --backend gl --window real --audio null --frames 6500 --start FLOW_STAGE --mode free --fish 0 --spot 1 \
    --script "$script" --script "$out/rhythm.txt" >"$out/log" 2>&1; then
    fail "under water: the driver did not end cleanly"
fi
test -s "$out/spot1-under.ppm" || fail "no picture under water"
expect spot1-under "560 120 630 200" "g >= r and g >= b and r + g + b < 400" "the green-blue underwater fog"
echo "ok"
