#!/bin/bash
# Runs the sample-data generator into a fresh folder and compares every file
# with the data folder the build wrote (all but the build's stamp).
# Usage: deterministic.sh <sampledata program> <build folder>
set -u
generator=$1
build=$2
fresh=$(mktemp -d)
trap 'rm -rf "$fresh"' EXIT
"$generator" generate "$fresh" || exit 1
diff -r -x .stamp "$build/data" "$fresh/data"
