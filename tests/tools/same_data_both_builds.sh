#!/bin/bash
# The data folder does not depend on the compiler: compares the folder this
# build wrote with the one every other build of the same sources wrote
# (the release build uses gcc, the sanitizer build clang). A build whose
# data is older than a source of the generator or of the library it links
# is left out; with no other build to compare, the test is skipped.
# Usage: same_data_both_builds.sh <build folder> <source folder>
set -u
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
compared=0
for other in "$(dirname "$build")"/*/; do
    other=${other%/}
    [ "$other" = "$build" ] && continue
    [ -f "$other/data/.stamp" ] || continue
    newer=$(find "$source/tools/sampledata" "$source/src" "$source/CMakeLists.txt" -newer "$other/data/.stamp" -print -quit)
    if [ -n "$newer" ]; then
        echo "left out: $other/data is older than $newer"
        continue
    fi
    if ! diff -r -q -x .stamp "$build/data" "$other/data"; then
        echo "the data folders of $build and $other differ"
        exit 1
    fi
    echo "same as $other/data"
    compared=$((compared + 1))
done
[ "$compared" -gt 0 ] || { echo "no other build to compare with"; exit 77; }
