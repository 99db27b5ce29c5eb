#!/usr/bin/env bash
# The e2e scripts' declared labels against what they run: a script that
# starts the GL backend (directly or through the GL helpers of lib/) is
# labelled gl, one that starts an X server x-display, so that CTest gives
# them one of the rasteriser's places and the display's lock.
# Arguments: the e2e folder.
set -euo pipefail
status=0
for script in "$1"/*.sh; do
    labels=$(sed -n 's/^# Labels: //p' "$script")
    if grep -qE -- '--backend gl|gl_run |gl_outing\.sh' "$script" && ! grep -qw gl <<<"$labels"; then
        echo "$(basename "$script"): runs the GL backend but is not labelled gl"
        status=1
    fi
    if grep -q 'xvfb-run' "$script" && ! grep -qw x-display <<<"$labels"; then
        echo "$(basename "$script"): starts an X server but is not labelled x-display"
        status=1
    fi
done
[ $status -eq 0 ] && echo "ok"
exit $status
