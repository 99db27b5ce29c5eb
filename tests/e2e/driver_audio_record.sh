#!/usr/bin/env bash
# The driver's recording of the null output's mix: the title on the virtual
# clock, whose music is its only sound. The file is a PCM WAVE of 22050 Hz
# stereo 16-bit frames, as long as the trace says it is; it is silent up to
# the frame the driver says the music started at and sounds from there; two
# runs write the same bytes; and it records only the null output.
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"

for run in 1 2; do
    if ! timeout -s KILL 120 "$driver" --backend null --audio null --audio-record "$out/mix$run.wav" --frames 400 \
        --trace --start FLOW_TITLE >"$out/log" 2>&1; then
        fail "the driver did not end cleanly"
    fi
done
cmp -s "$out/mix1.wav" "$out/mix2.wav" || fail "two runs recorded different mixes"

# The header: RIFF size, WAVE, a 16-byte PCM format chunk, then the data.
read -r -a h < <(od -An -v -tu4 -w44 -N44 "$out/mix1.wav")
read -r -a s < <(od -An -v -tu2 -w16 -j20 -N16 "$out/mix1.wav")
frames=$(grep "^frame " "$out/log" | tail -1 | sed -n 's/.* audio \([0-9]*\)$/\1/p')
[ -n "$frames" ] || fail "the trace lines give no audio frames"
bytes=$(stat -c %s "$out/mix1.wav")
[ "$(head -c4 "$out/mix1.wav")" = "RIFF" ] && [ "$(head -c16 "$out/mix1.wav" | tail -c8)" = "WAVEfmt " ] ||
    fail "not a WAVE file"
[ "${h[1]}" -eq $((bytes - 8)) ] || fail "the RIFF size is ${h[1]} in a file of $bytes bytes"
[ "${h[4]}" -eq 16 ] || fail "a format chunk of ${h[4]} bytes"
# In 16-bit halves: PCM, 2 channels, 22050 Hz, 88200 (1 x 65536 + 22664)
# bytes a second, 4 bytes a frame, 16 bits.
[ "${s[*]}" = "1 2 22050 0 22664 1 4 16" ] || fail "the format is ${s[*]}, not PCM 22050 Hz stereo 16-bit"
[ "${h[10]}" -eq $((frames * 4)) ] && [ "$bytes" -eq $((44 + frames * 4)) ] ||
    fail "the data holds ${h[10]} bytes, the trace says $frames frames"

# The music's start: silent before, sounding in its first tenth of a second.
start=$(sed -n 's/^driver: sound \([0-9]*\) data\\sound\\bgm00.wav$/\1/p' "$out/log")
[ -n "$start" ] || fail "no start of the title's music was printed"
[ "$(grep -c '^driver: sound ' "$out/log")" -eq 1 ] || fail "more sounds than the title's music started"
read -r before after < <(od -An -v -td2 -w4 -j44 "$out/mix1.wav" |
    awk -v start="$start" '{ v = ($1 < 0 ? -$1 : $1) + ($2 < 0 ? -$2 : $2)
        if (NR <= start) b += v; else if (NR <= start + 2205) a += v } END { printf "%d %d\n", b, a }')
[ "$before" -eq 0 ] || fail "the recording sounds before the music's start"
[ "$after" -gt 2205000 ] || fail "the music's first tenth of a second is nearly silent ($after)"

# The SDL output is not recorded.
if "$driver" --backend null --audio-record "$out/sdl.wav" --frames 10 >"$out/log" 2>&1; then
    fail "a recording without --audio null was accepted"
fi
grep -q "give --audio null" "$out/log" || fail "the refusal does not say what to give"
echo "ok"
