#!/usr/bin/env bash
# The first three tournament ranks, chained day by day through the prize
# mask, each day finished in the top ten (stage_five_ranks_ending.sh).
# Arguments: driver, game, build directory.
set -euo pipefail
RANKS_FIRST=0 RANKS_LAST=2 exec bash "$(cd "$(dirname "$0")" && pwd)/stage_five_ranks_ending.sh" "$@"
