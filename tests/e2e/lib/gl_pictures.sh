# Runs outings on the GL backend, headless, a few at a time, and samples the
# pictures they take. Sourced by the GL picture e2e tests, which set out (a
# work folder), build and driver first.

# Starts the driver in the background once fewer than three run; its log and
# exit status go to $out/<name>.log and .status.
# Arguments: name, frames, start options and scripts.
gl_run() {
    local name=$1 frames=$2
    shift 2
    while [ "$(jobs -rp | wc -l)" -ge 3 ]; do
        wait -n || true
    done
    (
        status=0
        timeout -s KILL 240 "$driver" --backend gl --window virtual --audio null --frames "$frames" \
            --start FLOW_STAGE "$@" >"$out/$name.log" 2>&1 || status=$?
        echo "$status" >"$out/$name.status"
    ) &
}

gl_fail() {
    if [ -n "${2:-}" ] && [ -f "$out/$2.log" ]; then
        tail -40 "$out/$2.log"
    fi
    echo "$1"
    exit 1
}

# Waits for every run; fails on one that did not end cleanly or showed an
# error box.
gl_wait_all() {
    wait
    local status name
    for status in "$out"/*.status; do
        name=$(basename "$status" .status)
        [ "$(cat "$status")" = 0 ] || gl_fail "$name: the driver did not end cleanly" "$name"
        if grep -q "driver: box" "$out/$name.log"; then
            gl_fail "$name: an error box was shown" "$name"
        fi
    done
}

# The lines of a script that takes a picture at a frame: as PPM into the
# work folder (to sample) and as PNG into the build folder (to look at).
# Arguments: picture name, frame.
gl_shot_lines() {
    printf '%d shot %s\n%d shot %s\n' "$2" "$out/$1.ppm" "$(($2 + 1))" "$build/$1.png"
}

# The mean colour of a box of a PPM picture, as "r g b".
gl_mean() {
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
# Arguments: picture name, box "x0 y0 x1 y1", condition, what it shows.
gl_expect() {
    local file=$1 box=$2 condition=$3 what=$4
    local rgb
    test -s "$out/$file.ppm" || gl_fail "$file: no picture"
    # shellcheck disable=SC2086
    rgb=$(gl_mean "$out/$file.ppm" $box)
    python3 -c "r, g, b = map(int, '$rgb'.split()); import sys; sys.exit(0 if ($condition) else 1)" ||
        gl_fail "$file: $what (mean $rgb in $box)"
    echo "$file $what: $rgb"
}
