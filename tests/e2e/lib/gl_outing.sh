# Outings through the driver on the GL backend in a headless window, with
# their pictures. Sourced by the GL e2e tests after lib/start.sh (driver,
# build, the scratch folder $out, fail()) and picture_sample.sh; they set
# shots_prefix.

# The driver's script lines that take one picture twice: as PPM into $out
# (to sample) and as PNG into $build as $shots_prefix-<name>.png (to look at).
# Arguments: the frame, the name.
shots() {
    echo "$1 shot $out/$2.ppm"
    echo "$1 shot $build/$shots_prefix-$2.png"
}

# One outing at the first spot with the driver script on standard input and
# the driver options given; its trace is left in $out/log.
# Arguments: a name for the script, the options.
outing() {
    local name=$1
    shift
    cat >"$out/$name.txt"
    if ! timeout -s KILL 150 "$driver" --backend gl --window virtual --audio null --frames 1500 --trace \
        --spot 1 "$@" --script "$out/$name.txt" >"$out/log" 2>&1; then
        fail "$name: the driver did not end cleanly"
    fi
    grep -q "driver: box" "$out/log" && fail "$name: an error box was shown"
    return 0
}

# The colours of the gold and orange lettering and lure paint.
gold="r > 150 and g > 110 and b < 110 and r > b + 60"
orange="r > 150 and g > 90 and b < 80"
