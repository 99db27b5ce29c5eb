# Runs outings on the GL backend, headless, a few at a time, for their
# pictures. Sourced by the GL picture e2e tests after lib/start.sh (driver,
# build, the scratch folder $out, fail()) and picture_sample.sh.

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

# Waits for every run; fails on one that did not end cleanly or showed an
# error box.
gl_wait_all() {
    wait
    local status name
    for status in "$out"/*.status; do
        name=$(basename "$status" .status)
        if [ "$(cat "$status")" != 0 ]; then
            tail -40 "$out/$name.log"
            fail "$name: the driver did not end cleanly"
        fi
        if grep -q "driver: box" "$out/$name.log"; then
            fail "$name: an error box was shown"
        fi
        test -s "$out/$name.ppm" || fail "$name: no picture"
    done
}

# The lines of a script that takes a picture at a frame: as PPM into the
# work folder (to sample) and as PNG into the build folder (to look at).
# Arguments: picture name, frame.
gl_shot_lines() {
    printf '%d shot %s\n%d shot %s\n' "$2" "$out/$1.ppm" "$(($2 + 1))" "$build/$1.png"
}
