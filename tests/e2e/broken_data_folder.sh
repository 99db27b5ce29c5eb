#!/usr/bin/env bash
# Every file of the generated data folder that the game reads, in turn
# removed, and two files of each kind (each format, each table of positions)
# cut short and with sizes, counts and bytes overwritten (in the file and,
# for an LZ file, in what it expands to): each route of the game that reads
# the file ends in the error box or plays on without it, never with a crash,
# a sanitizer report, a run that does not end or an allocation past the
# memory limit. scripts/broken-data breaks every file in every way.
# The release build runs each broken file over two routes and then plays
# an outing (lure change, pause menu, catch records, casts, a fish landed at
# the fifth spot) without each piece the game carries on without; the
# sanitizer build runs each broken file over one route.
# Cost: 100
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"
python3 "$here/lib/broken_data.py" "$driver" "$build" --per-kind 2
