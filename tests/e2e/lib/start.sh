# The start every e2e script shares. Sourced first, with the script's own
# arguments as CTest gives them (the driver, the game, the build folder):
# strict mode; driver, game and build as absolute paths and here, the e2e
# folder; the build folder as the working folder; a scratch folder $out,
# removed at the end; fail(); and SDL drawing off screen without a sound
# card, on the software GL rasteriser.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
driver=$(absolute "${1:?the driver}")
game=$(absolute "${2:?the game}")
build=$(cd "${3:?the build folder}" && pwd)
cd "$build"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# A time-out inside a test (timeout [-s SIGNAL] SECONDS COMMAND ...) is
# stretched by TARNWICK_TIMEOUT_SCALE, which CTest sets for the sanitizers'
# build: the programs run there several times slower, and a loaded host
# must not cut off a run that a quiet one finishes.
timeout() {
    local options=()
    while [[ $1 == -* ]]; do
        options+=("$1")
        if [[ $1 == -s || $1 == -k ]]; then
            options+=("$2")
            shift
        fi
        shift
    done
    local seconds=$1
    shift
    command timeout "${options[@]}" $((seconds * ${TARNWICK_TIMEOUT_SCALE:-1})) "$@"
}

# The driver's trace of the run a failure is about; fail() shows it through
# show_log (its last 40 lines; a script may show it otherwise).
log=$out/log
show_log() { tail -40 "$1"; }

# Ends the test with a message, after the trace when there is one.
fail() {
    if [ -s "$log" ]; then
        show_log "$log"
    fi
    echo "$1"
    exit 1
}

# SDL's own video driver in place of off screen: a real window, on the X
# display of the xvfb-run the script starts.
e2e_window() {
    unset SDL_VIDEODRIVER
}

# The scratch folder as the working folder, seeing the build's data folder:
# the game writes its save file into the working folder, so each run starts
# with none.
e2e_in_scratch() {
    ln -s "$build/data" "$out/data"
    cd "$out"
}
