#!/usr/bin/env bash
# The layers of src/ include only themselves and the layers below them:
# host, engine, world, stage, frontend, app, from the bottom up. Only host/
# includes SDL, OpenGL, EGL or libav.
# Arguments: the src folder.
set -euo pipefail
src=$1
layers=(host engine world stage frontend app)
status=0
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
