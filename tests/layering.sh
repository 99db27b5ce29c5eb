#!/usr/bin/env bash
# The layers of src/ include only themselves and the layers below them, and
# src/ holds nothing but the layers' folders. Only host/ includes SDL, OpenGL,
# EGL or libav.
# Arguments: the src folder, then the layers from the bottom up (the build's
# TARNWICK_LAYERS, the one list of them).
set -euo pipefail
if [ $# -lt 2 ]; then
    echo "usage: layering.sh SRC LAYER..." >&2
    exit 2
fi
src=$1
shift
layers=("$@")
status=0
for entry in "$src"/*; do
    name=${entry##*/}
    # grep reads a here-string: fed by a pipe, its early exit on a match
    # could fail the pipe's writer and, under pipefail, the test.
    if [ ! -d "$entry" ] || ! grep -qxF "$name" <<<"$(printf '%s\n' "${layers[@]}")"; then
        echo "src/$name is not a layer"
        status=1
    fi
done
for ((i = 0; i < ${#layers[@]} - 1; ++i)); do
    above=$(IFS='|'; echo "${layers[*]:i+1}")
    hits=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($above)/" "$src/${layers[i]}" || true)
    if [ -n "$hits" ]; then
        echo "${layers[i]}/ includes a layer above it:"
        echo "$hits"
        status=1
    fi
done
hits=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(SDL|GL/|EGL/|libav|libsw)' "$src" | grep -v "^$src/host/" || true)
if [ -n "$hits" ]; then
    echo "a platform library outside host/:"
    echo "$hits"
    status=1
fi
[ $status -eq 0 ] && echo "ok"
exit $status
