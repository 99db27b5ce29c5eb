#!/usr/bin/env bash
# The driver's own files (--record, --call-log, --audio-record): a refused
# command and a failed start leave what their names held as it was and no
# temporary beside them; a run writes them whole; a file that cannot be
# written ends the run with status 5 and says which; --help names the status.
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"

files=(--record "$out/rec.txt" --call-log "$out/calls.log" --audio-record "$out/mix.wav")
put_old() { for f in rec.txt calls.log mix.wav; do echo "old $f" >"$out/$f"; done; }
check_old() {
    for f in rec.txt calls.log mix.wav; do
        [ "$(cat "$out/$f")" = "old $f" ] || fail "$1: $f was touched"
    done
    [ -z "$(find "$out" -maxdepth 1 -name '*.part*')" ] || fail "$1: a temporary was left behind"
}

# Refused commands, each with the files asked for before the fault.
refused=(
    "no --audio null|--backend null ${files[*]} --frames 10"
    "an unknown option after them|--backend null --audio null ${files[*]} --frames 10 --no-such-option"
    "a bad value after them|--backend null --audio null ${files[*]} --spot 9"
)
for row in "${refused[@]}"; do
    what=${row%%|*}
    read -r -a args <<<"${row#*|}"
    put_old
    status=0
    "$driver" "${args[@]}" >"$log" 2>&1 || status=$?
    [ "$status" -eq 1 ] || fail "$what: status $status, not 1"
    check_old "$what"
done

# A start that fails: no data folder where the driver runs.
put_old
mkdir "$out/empty"
status=0
(cd "$out/empty" && "$driver" --backend null --audio null "${files[@]}" --frames 10) >"$log" 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "a failed start: status $status, not 2"
check_old "a failed start"

# A run writes all three whole, over what stood there.
put_old
"$driver" --backend null --audio null "${files[@]}" --frames 60 --trace --start FLOW_TITLE >"$log" 2>&1 ||
    fail "the run did not end cleanly"
head -1 "$out/rec.txt" | grep -q "^# recorded by: .*--record $out/rec.txt" || fail "the recording has no header"
[ -s "$out/calls.log" ] && ! grep -q "^old" "$out/calls.log" || fail "the call log was not written"
frames=$(grep "^frame " "$log" | tail -1 | sed -n 's/.* audio \([0-9]*\)$/\1/p')
[ "$(stat -c %s "$out/mix.wav")" -eq $((44 + frames * 4)) ] || fail "the mix is not whole"
[ "$(stat -c %a "$out/mix.wav")" = "$(stat -c %a "$out/rec.txt")" ] || fail "the files were made with other modes"
[ -z "$(find "$out" -maxdepth 1 -name '*.part*')" ] || fail "a temporary was left behind"

# A file that cannot be written: status 5, the file named, the others whole.
for option in --record --call-log --audio-record; do
    status=0
    "$driver" --backend null --audio null "${files[@]}" "$option" /dev/full --frames 30 --start FLOW_TITLE \
        >"$log" 2>&1 || status=$?
    [ "$status" -eq 5 ] || fail "$option /dev/full: status $status, not 5"
    grep -q "^driver: could not write /dev/full: " "$log" || fail "$option /dev/full: the failure is not told"
done

# The help read whole first: grep -q leaves a pipe early, and the driver's
# write into the closed pipe would fail the pipeline.
help=$("$driver" --help)
grep -q "5 a --record, --call-log or --audio-record file could not be written" <<<"$help" ||
    fail "--help does not name status 5"
echo "ok"
