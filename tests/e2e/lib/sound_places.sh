# The mix at every lake spot: short outings of free fishing started at the
# stage (--start FLOW_STAGE), each first idle at the boat for 15 s, then
# driven round in circles for 15 s, at every time of day in fine weather
# and at midday in rain; and each spot idle for 35 s with the music
# switched off, where only the lake's ambience sounds. Sourced by sound_mix.sh after start.sh; measured
# with its measure(). The recordings are under a second of processor time
# each (five or so under the sanitizers).

# The frame steps idle, then driving.
places_idle=900 places_drive=900

# Records one place. Arguments: name, spot (1 to 5), time of day (0 to 2),
# weather (0 fine, 2 rain).
place_record() {
    local dir=$out/places/$1
    mkdir -p "$dir"
    ln -s "$build/data" "$dir/data"
    local stop=$((places_idle + places_drive))
    printf '0 wait phase boat-and-aim\n%s key RIGHT down\n%s key UP down\n%s key RIGHT up\n%s key UP up\n%s altf4\n' \
        $places_idle $places_idle $stop $stop $((stop + 100)) >"$dir/drive.txt"
    (cd "$dir" && timeout -s KILL 120 "$driver" --backend null --audio null --audio-record mix.wav \
        --frames $((stop + 400)) --trace --start FLOW_STAGE --mode free --spot "$2" --time "$3" --weather "$4" \
        --script drive.txt >log 2>&1)
}

# The frame steps of a spot heard with the music switched off.
quiet_steps=2100
# The time of day each spot is heard at with the music off: every spot's
# set of ambience sounds heard by day and in the evening.
quiet_times=(2 0 2 1 0)

# Records a spot with the music switched off, the boat idle, in fine
# weather: only the lake's ambience sounds (and the falls at the first
# spot). Arguments: spot (1 to 5), time of day.
quiet_record() {
    local dir=$out/quiet/spot$1
    mkdir -p "$dir"
    ln -s "$build/data" "$dir/data"
    (cd "$dir" && timeout -s KILL 120 "$driver" --backend null --audio null --audio-record mix.wav \
        --frames $((quiet_steps + 100)) --trace --start FLOW_STAGE --mode free --spot "$1" --time "$2" --weather 0 \
        --music 0 --at "$quiet_steps altf4" >log 2>&1)
}

# Records every place, five at a time. Fails when a driver did not end
# cleanly.
places_record() {
    local spot time status=0
    for spot in 1 2 3 4 5; do
        for run in "0 0 fine" "1 0 fine" "2 0 fine" "1 2 rain"; do
            set -- $run
            place_record "spot${spot}_time$1_$3" $spot $1 $2 &
        done
        quiet_record $spot "${quiet_times[spot - 1]}" &
        for job in $(jobs -p); do
            wait "$job" || status=1
        done
    done
    return $status
}

# Measures every place: idle from a second after play begins to the engine's
# start, driving from the engine's start to its stop, each within
# -23 +- 2 LUFS and under -1 dBTP, and the engine 8 dB under the bed to 3 dB
# over it (heard, not drowning the music).
places_measure() {
    local dir name log play engine stop
    for dir in "$out"/places/*/; do
        name=$(basename "$dir") log=$dir/log
        grep -q "driver: box" "$log" && fail "$name: an error box was shown"
        play=$(awk '/^frame / && / phase 4 / { print $NF; exit }' "$log")
        engine=$(awk '/^driver: sound / && index($4, "se20.wav") { print $3; exit }' "$log")
        stop=$(awk '/^driver: sound / && index($4, "se21.wav") { print $3; exit }' "$log")
        [ -n "$play" ] && [ -n "$engine" ] && [ -n "$stop" ] || fail "$name: the boat was not steered"
        measure "$dir/mix.wav" --name "$name, idle" --span $((play + 22050)) "$engine" --loudness
        measure "$dir/mix.wav" --name "$name, driving" --span "$engine" "$stop" --loudness \
            --loop-level "$build/data/sound/se20.wav" "$engine" "$stop" -8 3 "$engine"
    done
}

# Measures every spot heard with the music off: each ambience sound that
# played is heard all through, the lake's water under its calls (no 100 ms
# of it under -50 LUFS), and the whole recording under -1 dBTP.
quiet_measure() {
    local dir name sound starts args
    for dir in "$out"/quiet/*/; do
        name=$(basename "$dir") args=()
        grep -q "driver: box" "$dir/log" && fail "$name, music off: an error box was shown"
        for sound in se30 se33 se34 se35 se36; do
            starts=$(starts_of "$dir/log" "$sound.wav" 0 999999999)
            [ -n "$starts" ] && args+=(--through "$build/data/sound/$sound.wav" "$starts" -50)
        done
        [ ${#args[@]} -gt 0 ] || fail "$name, music off: no ambience sound played"
        measure "$dir/mix.wav" --name "$name, music off" "${args[@]}"
    done
}

# The starts (comma-separated) of a sound file in a log between two
# positions, empty when it did not start there.
starts_of() {
    awk -v file="$2" -v from="$3" -v to="$4" '/^driver: sound / && index($4, file) && $3 + 0 >= from + 0 &&
        $3 + 0 < to + 0 { printf "%s%s", sep, $3; sep = "," }' "$1"
}

# The levels of an outing's sounds against the music and ambience under
# them: each lure's sound while it is worked 13 to 7 dB under. Arguments:
# log, mix, name, from, to.
lure_levels() {
    local lure starts args=()
    for lure in se24 se25 se26 se29; do
        starts=$(starts_of "$1" "$lure.wav" "$4" "$5")
        [ -n "$starts" ] && args+=(--level "$build/data/sound/$lure.wav" "$4" "$5" -13 -7 "$starts")
    done
    [ ${#args[@]} -gt 0 ] || fail "$3: no lure was worked"
    measure "$2" --name "$3, lures" --span "$4" "$5" "${args[@]}"
}

# The menus' sounds at the music's loudness or a few dB over it, 3 under to
# 5 over. Arguments: log, mix, from, to.
menu_levels() {
    local sound starts args=()
    for sound in se00 se01 se02 se03 se04 se05 se06 se07; do
        starts=$(starts_of "$1" "$sound.wav" "$3" "$4")
        [ -n "$starts" ] && args+=(--level "$build/data/sound/$sound.wav" "$3" "$4" -3 5 "$starts")
    done
    [ ${#args[@]} -gt 0 ] || fail "no menu sound was played"
    measure "$2" --name "menu sounds" --span "$3" "$4" "${args[@]}"
}
