#!/usr/bin/env bash
# docs_kept_true.py finds each kind of fault it looks for: a copy of README.md
# and docs/ is broken in one place at a time (a sed expression on one file)
# and the check must fail with the fault's message.
# Arguments: the driver, the source folder.
set -euo pipefail
driver=$1
source=$2
check=$(dirname "$0")/docs_kept_true.py
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# file ~ sed expression ~ a piece of the message it must give
sentence="It starts full screen (a borderless window over the desktop, its 640 by 480 picture scaled to fit); the display settings switch to a window and choose one of nine sizes."
long=$(printf 'Sed ut perspiciatis unde omnis iste natus error sit voluptatem. %.0s' 1 2 3 4 5 6 7 8 9 10 11 12 13)
faults=(
    "README.md~s#(docs/playing.md)#(docs/plaiyng.md)#~the link docs/plaiyng.md leads nowhere"
    "docs/tools.md~s#(performance.md)#(performance.md\\#no-such-heading)#~has no such heading"
    "docs/tools.md~s#^- \`--trace\` prints#- \`--tracing\` prints#~names the driver option --tracing"
    "docs/tools.md~/^| \`boat\` |/d~lists the action boat, which docs/tools.md does not describe"
    "docs/testing.md~s#^Run only what#Run \`driver --fast\` or only what#~gives --fast, which the driver does not take"
    "docs/playing.md~s#^Around the outings#Run \`scripts/fish-faster\` first. Around the outings#~scripts/fish-faster, which is not there"
    "docs/testing.md~s#^Run only what#$sentence Run only what#~both say: It starts full screen"
    "README.md~/^## Good to know/{n;s#^\$#$long\\n#}~has a paragraph of"
)
for fault in "${faults[@]}"; do
    IFS='~' read -r file expression message <<<"$fault"
    rm -rf "$work/docs" "$work/README.md"
    cp -r "$source/docs" "$work/docs"
    cp "$source/README.md" "$work/README.md"
    sed -i "$expression" "$work/$file"
    if cmp -s "$source/$file" "$work/$file"; then
        echo "the fault did not apply to $file: $expression"
        status=1
        continue
    fi
    if output=$(python3 "$check" "$driver" "$source" "$work" 2>&1); then
        echo "not found: $file broken by $expression"
        status=1
    elif ! grep -qF -- "$message" <<<"$output"; then
        echo "found, but not as \"$message\": $file broken by $expression"
        echo "$output"
        status=1
    fi
done
[ $status -eq 0 ] && echo "ok"
exit $status
