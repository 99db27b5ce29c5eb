#!/usr/bin/env bash
# The game's mix as a player hears it, recorded by the driver on the null
# output and the virtual clock (--audio-record) over five journeys and
# measured by audiocheck (tools/audiocheck), which prints every figure:
#   - the menus: the title, new game, a minute in the main menu;
#   - an outing in fine weather, reached through the conditions and the spot
#     select (whose music is cut as the outing loads), the boat steered out
#     on its engine, fished until a catch is shown with its voices and the
#     catch panel's count-up;
#   - the same outing in rain, the engine run for half a minute more;
#   - a paid tournament day whose fight is cut by time-up (the angler fishes
#     only late in the day and barely reels, so that the fight lasts);
#   - a free outing at the fourth spot, which has no falls, in fine weather,
#     fished from where the boat starts until a catch is shown.
# Each recording: no sample at full scale and a true peak of -1 dBTP or
# under; the outings' integrated loudness within -23 +- 2 LUFS; the cut
# steps into its silence no further than a 5 ms ramp; each voice of a catch
# shown is heard over the music and ambience under it; the count-up is no
# pure tone and its tick no ring; the fight's jingle is gone 100 ms after
# time-up. And the sounds heard over time against the rest of the mix
# (lib/sound_places.sh): the menus' sounds at their music's loudness or a
# few dB over, each lure's sound about 10 dB under the music while it is
# worked, something heard all through the landing (with the falls under it
# and without), every lake spot at every time of day, and in rain, idle and
# driving within -23 +- 2 LUFS with the engine heard, and at every spot with
# the music off the lake's water heard all through each ambience sound.
# Cost: 25
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"
source "$here/lib/angler.sh"
source "$here/lib/journey.sh"
source "$here/lib/sound_places.sh"
check=$build/audiocheck

# The boat on its engine: out along a route of the first spot (Left held,
# then Up), in rain first round in circles to the right for half a minute
# (Right and Up held).
route_turn=-78 route_drive=237

# An outing of free fishing through the menus, ended a little after the
# first catch shown. Arguments: name, weather, steps lingered in the main
# menu, steps of circling before the route.
outing() {
    local name=$1 weather=$2 linger=$3 circle=$4 dir=$out/$1
    mkdir -p "$dir/angler"
    ln -s "$build/data" "$dir/data"
    journey_begin "$dir/menus.txt"
    journey_new_game
    journey_pause "$linger"
    journey_free_fishing
    local angler
    angler=$(write_angler "$dir/angler" $route_turn $route_drive 400 "0 -16 16" "60,45" 1:90,30)
    if [ "$circle" -gt 0 ]; then
        awk -v steps="$circle" 'NR == 1 { print; print "10 key RIGHT down"; print "10 key UP down"
                print 10 + steps " key RIGHT up"; print 10 + steps " key UP up"; next }
            { $1 += steps + 2; print }' "$dir/angler/angler0.txt" >"$dir/boat.txt"
        mv "$dir/boat.txt" "$dir/angler/angler0.txt"
    fi
    printf '0 wait phase catch-shown\n1 wait phase reset\n120 altf4\n' >"$dir/stop.txt"
    (cd "$dir" && timeout -s KILL 200 "$driver" --backend null --audio null --audio-record mix.wav --frames 16000 \
        --trace --start FLOW_TITLE --weather "$weather" --script menus.txt $angler --script stop.txt >log 2>&1)
}

# A paid tournament day at the first spot: the angler waits the given steps
# at the boat, then fishes, reeling a fight 3 steps in 63.
tournament() {
    local name=$1 wait=$2 dir=$out/$1
    mkdir -p "$dir/angler"
    ln -s "$build/data" "$dir/data"
    local angler
    angler=$(write_angler "$dir/angler" $route_turn $route_drive 400 "0 -16 16" "60,45" 0:3,60)
    awk -v wait="$wait" 'NR == 1 { print; next } { $1 += wait; print }' "$dir/angler/angler0.txt" >"$dir/boat.txt"
    mv "$dir/boat.txt" "$dir/angler/angler0.txt"
    printf '0 wait phase fly-through-fade\n1 wait stage time-up\n120 altf4\n' >"$dir/day.txt"
    (cd "$dir" && timeout -s KILL 200 "$driver" --backend null --audio null --audio-record mix.wav --frames 19500 \
        --trace --start FLOW_STAGE --mode tournament --spot 1 --entry 1 --rank 0 --script day.txt $angler >log 2>&1)
}

# A free outing started at the fourth spot, which has no falls, in fine
# weather at midday: the boat stays where it starts and the angler fishes
# until a catch is shown. The music stops for the landing and the ambience
# with it, so that only the landing's own sounds are under the catch panel.
landing() {
    local dir=$out/landing
    mkdir -p "$dir/angler"
    ln -s "$build/data" "$dir/data"
    local angler
    angler=$(write_angler "$dir/angler" 0 0 400 "0 -16 16" "60,45" 1:90,30)
    printf '0 wait phase catch-shown\n1 wait phase reset\n120 altf4\n' >"$dir/stop.txt"
    (cd "$dir" && timeout -s KILL 120 "$driver" --backend null --audio null --audio-record mix.wav --frames 12000 \
        --trace --start FLOW_STAGE --mode free --spot 4 --time 1 --weather 0 $angler --script stop.txt >log 2>&1)
}

outing fine 0 3600 0 &
outing rain 2 0 1800 &
landing &
tournament day_early 12000 &
tournament day_late 14000 &
places_record &
status=0
for job in $(jobs -p); do
    wait "$job" || status=1
done
for name in fine rain day_early day_late landing; do
    grep -q "driver: box" "$out/$name/log" && fail "$name: an error box was shown"
done
[ $status -eq 0 ] || fail "a journey's driver did not end cleanly"

# Positions in the recording (frames at 22050 Hz), from a log.
# The audio position at the end of the first trace step matching a pattern.
audio_at() { awk -v p="$2" '/^frame / && $0 ~ p { print $NF; exit }' "$1"; }
# The start of the first sound of a file at or after a position.
sound_at() {
    awk -v from="$3" -v file="$2" '/^driver: sound / && $3 + 0 >= from + 0 && index($4, file) { print $3; exit }' "$1"
}

results=$out/results.txt
: >"$results"
measure() {
    local status=0
    "$check" "$@" | tee -a "$results" || status=$?
    [ $status -le 1 ] || fail "audiocheck could not measure: $*"
}

for name in fine rain; do
    log=$out/$name/log mix=$out/$name/mix.wav
    [ "$name" = fine ] && title="outing in fine weather" || title="outing in rain"
    stage=$(audio_at "$log" "flow FLOW_STAGE")
    conditions=$(audio_at "$log" "flow FLOW_CONDITIONS")
    shown=$(audio_at "$log" "stage 1 phase 16 ")
    [ -n "$stage" ] && [ -n "$conditions" ] || fail "$name: the journey did not reach the outing"
    [ -n "$shown" ] || fail "$name: no catch was shown"
    # The voices of the catch: the angler's over the fish held up, then the
    # catch panel's; the count-up's tick after them.
    first=""
    for voice in se39 se40 se41; do
        at=$(sound_at "$log" "$voice.wav" "$shown")
        if [ -n "$at" ] && { [ -z "$first" ] || [ "$at" -lt "$first" ]; }; then first=$at held=$voice; fi
    done
    [ -n "$first" ] || fail "$name: no voice over the fish held up"
    panel=""
    for voice in se51 se52 se53 se54; do
        at=$(sound_at "$log" "$voice.wav" "$first")
        if [ -n "$at" ] && { [ -z "$panel" ] || [ "$at" -lt "$panel" ]; }; then panel=$at banner=$voice; fi
    done
    [ -n "$panel" ] || fail "$name: the catch panel started no voice"
    tick=$(sound_at "$log" "se08.wav" "$panel")
    [ -n "$tick" ] || fail "$name: the catch panel did not count up"
    if [ "$name" = fine ]; then
        measure "$mix" --name "menus" --span 0 "$conditions"
    fi
    measure "$mix" --name "$title" --span "$stage" 999999999 --loudness \
        --cut $((stage - 22050)) "$stage" \
        --voice "$first" "$build/data/sound/$held.wav" "$first" \
        --voice "$panel" "$build/data/sound/$banner.wav" "$first" \
        --count-up "$tick" $((tick + 22050))
done

# The sounds heard over time against what is under them, what carries the
# landing in fine weather, and every lake spot.
fine_log=$out/fine/log fine_mix=$out/fine/mix.wav
menu_levels "$fine_log" "$fine_mix" 0 "$(audio_at "$fine_log" "flow FLOW_CONDITIONS")"
for name in fine rain; do
    lure_levels "$out/$name/log" "$out/$name/mix.wav" "outing in $name" "$(audio_at "$out/$name/log" "flow FLOW_STAGE")" \
        999999999
done
# Something is heard all through a landing and the catch panel's count-up,
# from the lift to 2 s after the count began. Arguments: log, mix, name.
landing_measure() {
    local stage lift tick
    stage=$(audio_at "$1" "flow FLOW_STAGE")
    lift=$(starts_of "$1" "se37.wav" "$stage" 999999999 | cut -d, -f1)
    [ -n "$lift" ] || lift=$(starts_of "$1" "se38.wav" "$stage" 999999999 | cut -d, -f1)
    tick=$(starts_of "$1" "se08.wav" "$stage" 999999999 | cut -d, -f1)
    [ -n "$lift" ] && [ -n "$tick" ] || fail "$3: no landing heard"
    measure "$2" --name "$3" --span "$lift" $((tick + 44100)) --quietest "$lift" $((tick + 44100)) -50
}
landing_measure "$fine_log" "$fine_mix" "landing in fine weather"
landing_measure "$out/landing/log" "$out/landing/mix.wav" "landing in fine weather at a spot without the falls"
places_measure
quiet_measure

# The step of a day's trace before time-up.
before_time_up() { awk '/^frame / { if ($0 ~ / stage 5 /) { print last; exit } last = $0 }' "$1"; }
# The day whose fight time-up cut: the step before time-up was the fight.
day=""
for name in day_early day_late; do
    if before_time_up "$out/$name/log" | grep -q " stage 0 phase 13 "; then
        day=$name
        break
    fi
done
[ -n "$day" ] || fail "time-up cut no fight in either tournament day"
log=$out/$day/log
cut=$(before_time_up "$log" | awk '{ print $NF }')
jingle=$(awk -v to="$cut" '/^driver: sound / && $3 + 0 <= to + 0 && $4 ~ /bgm1[45]\.wav/ { at = $3; file = $4 }
    END { if (at != "") print at, substr(file, 12) }' "$log")
[ -n "$jingle" ] || fail "$day: no fight jingle started before time-up"
measure "$out/$day/mix.wav" --name "tournament day cut by time-up ($day)" \
    --gone "$cut" "$build/data/sound/${jingle#* }" "${jingle% *}"

grep -q " FAIL$" "$results" && fail "figures out of their limits"
echo "ok"
