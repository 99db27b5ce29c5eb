# Writes driver scripts for journeys through the game's scenes: each step
# waits for a flow state (or a stage state or play phase) and then acts at
# frame steps counted from the moment the wait was met. Sourced by the
# journey e2e tests.

# Starts a script file.
# Arguments: the script file.
journey_begin() {
    JOURNEY_FILE=$1
    JOURNEY_FRAME=0
    JOURNEY_BASE=0
    : >"$JOURNEY_FILE"
}

# Waits for a state: flow FLOW_NAME, stage NAME or phase NAME (the names the trace gives them).
journey_wait() {
    JOURNEY_FRAME=$((JOURNEY_FRAME + 1))
    JOURNEY_BASE=$JOURNEY_FRAME
    echo "$JOURNEY_FRAME wait $1 $2" >>"$JOURNEY_FILE"
}

# An action (tap RETURN, shot file.png, close, ...) at a frame step counted
# from the last wait.
journey_at() {
    local offset=$1
    shift
    JOURNEY_FRAME=$((JOURNEY_BASE + offset))
    echo "$JOURNEY_FRAME $*" >>"$JOURNEY_FILE"
}

# The logo movie, with a picture of it when a file name is given.
journey_logo() {
    journey_wait flow FLOW_LOGO_MOVIE
    if [ -n "${1:-}" ]; then journey_at 90 shot "$1"; fi
}

# From the title to the main menu: the title's prompt and its first item
# (new game), then name entry taking the letter under its cursor and
# confirming. Takes a picture of each scene when a prefix is given.
journey_new_game() {
    local shots=${1:-}
    journey_wait flow FLOW_TITLE
    [ -z "$shots" ] || journey_at 50 shot "${shots}title.png"
    journey_at 60 tap RETURN
    journey_at 100 tap RETURN
    journey_wait flow FLOW_NAME_ENTRY
    journey_at 55 tap RETURN
    journey_at 67 tap UP
    [ -z "$shots" ] || journey_at 70 shot "${shots}name_entry.png"
    journey_at 79 tap RETURN
    journey_wait flow FLOW_MAIN_MENU
}

# From the main menu to an outing at the first spot: free fishing, the
# conditions as they stand, the first spot.
journey_free_fishing() {
    local shots=${1:-}
    [ -z "$shots" ] || journey_at 45 shot "${shots}main_menu.png"
    journey_at 50 tap DOWN
    journey_at 62 tap DOWN
    journey_at 74 tap RETURN
    journey_wait flow FLOW_CONDITIONS
    [ -z "$shots" ] || journey_at 45 shot "${shots}conditions.png"
    journey_at 50 tap UP
    journey_at 62 tap RETURN
    journey_wait flow FLOW_SPOT_SELECT
    [ -z "$shots" ] || journey_at 40 shot "${shots}spot_select.png"
    journey_at 45 tap DOWN
    journey_at 57 tap DOWN
    journey_at 69 tap RETURN
    journey_at 95 tap LEFT
    journey_at 107 tap RETURN
    journey_wait flow FLOW_STAGE
}

# Leaves an outing through the quit overlay (a close request, Left and
# Return to leave, then Right and Return not to save), then the closing
# picture with Return, into the title.
journey_leave_outing() {
    local shots=${1:-}
    journey_at 10 close
    journey_at 35 tap LEFT
    journey_at 50 tap RETURN
    journey_at 65 tap RIGHT
    journey_at 80 tap RETURN
    journey_wait flow FLOW_CLOSING_PICTURE
    [ -z "$shots" ] || journey_at 70 shot "${shots}closing_picture.png"
    journey_at 80 tap RETURN
    journey_wait flow FLOW_TITLE
}

# From the main menu, the save scene writing slot 1, back to the main menu.
journey_save() {
    journey_at 50 tap UP
    journey_at 62 tap RETURN
    journey_wait flow FLOW_SAVE_THEN_MENU
    journey_save_slot "${1:-}"
}

# Leaves an outing through the quit overlay, saving: a close request, Left
# and Return to leave, Return again to save; the save scene writes slot 1
# and the flow goes on to the title.
journey_leave_saving() {
    local shots=${1:-}
    journey_at 10 close
    journey_at 35 tap LEFT
    journey_at 50 tap RETURN
    [ -z "$shots" ] || journey_at 60 shot "${shots}quit_save.png"
    journey_at 70 tap RETURN
    journey_wait flow FLOW_SAVE_THEN_TITLE
    journey_save_slot "$shots" FLOW_TITLE
}

# In the save scene: slot 1, the save button, yes; the message closed, the
# back row; the flow returns to the main menu (or the flow state given).
journey_save_slot() {
    local shots=${1:-} next=${2:-FLOW_MAIN_MENU}
    journey_at 80 tap RETURN
    journey_at 130 tap RETURN
    [ -z "$shots" ] || journey_at 160 shot "${shots}save.png"
    journey_at 170 tap LEFT
    journey_at 185 tap RETURN
    journey_at 230 tap RETURN
    journey_at 280 tap UP
    journey_at 300 tap RETURN
    journey_wait flow "$next"
}

# From the title, the load scene loading slot 1 into the main menu.
journey_load() {
    local shots=${1:-}
    journey_at 60 tap RETURN
    journey_at 90 tap DOWN
    journey_at 105 tap RETURN
    journey_wait flow FLOW_LOAD
    journey_at 80 tap RETURN
    journey_at 130 tap RETURN
    [ -z "$shots" ] || journey_at 160 shot "${shots}load.png"
    journey_at 170 tap LEFT
    journey_at 185 tap RETURN
    journey_wait flow FLOW_MAIN_MENU
}

# Frames from now on count from the last action.
journey_rebase() {
    JOURNEY_BASE=$JOURNEY_FRAME
}

# In an outing: waits for the aiming phase, steers along a route and fishes
# by the rhythm of stage_policy.sh for a number of frame steps (a multiple
# of 180, so that the reel key is let go at the end).
# Arguments: turn steps, drive steps, frames.
journey_fish() {
    journey_wait phase boat-and-aim
    write_route "$JOURNEY_FILE" $((JOURNEY_BASE + 10)) "$1" "$2"
    write_policy "$JOURNEY_FILE" $((JOURNEY_BASE + 20 + $1 + $2)) "$3"
    JOURNEY_FRAME=$((JOURNEY_BASE + 20 + $1 + $2 + $3))
    journey_rebase
}

# From the main menu to the spot select of a tournament: the rank select's
# row of the rank (0 the first paid rank, after the free row), its entry
# paid with yes; the count-down of the points, then the spot select.
# Arguments: rank, picture prefix (optional).
journey_tournament() {
    local rank=$1 shots=${2:-} k
    journey_at 60 tap RETURN
    journey_wait flow FLOW_RANK_SELECT
    for k in $(seq 0 "$rank"); do journey_at $((60 + 12 * k)) tap DOWN; done
    journey_at $((80 + 12 * rank)) tap RETURN
    [ -z "$shots" ] || journey_at $((115 + 12 * rank)) shot "${shots}rank_select.png"
    journey_at $((125 + 12 * rank)) tap LEFT
    journey_at $((140 + 12 * rank)) tap RETURN
    journey_wait flow FLOW_SPOT_SELECT
}

# From the main menu to an event's outing: the picture menu's first goal
# (a largemouth bass landed), confirmed with yes; the flow picks the spot.
journey_bass_hunt() {
    journey_at 50 tap DOWN
    journey_at 62 tap RETURN
    journey_wait flow FLOW_PICTURE_MENU
    journey_at 60 tap RETURN
    journey_at 95 tap LEFT
    journey_at 110 tap RETURN
    journey_wait flow FLOW_STAGE
}

# In the spot select: a spot (1 to 5) by its lake's row (the second lake's
# map shown by deciding its row) and the arrows' steps through the lake's
# spots, then the go-on button and yes, into the outing.
journey_spot() {
    local spot=$1 f=45 k steps=$(($1 - 1)) downs=2
    if [ "$spot" -gt 2 ]; then
        journey_at 45 tap DOWN
        journey_at 57 tap RETURN
        f=110 steps=$((spot - 3)) downs=1
    fi
    for k in $(seq 1 "$steps"); do
        journey_at "$f" tap RIGHT
        f=$((f + 50))
    done
    for k in $(seq 1 "$downs"); do
        journey_at "$f" tap DOWN
        f=$((f + 12))
    done
    journey_at "$f" tap RETURN
    journey_at $((f + 25)) tap LEFT
    journey_at $((f + 40)) tap RETURN
    journey_wait flow FLOW_STAGE
}

# The player takes a number of frame steps more before the next action.
journey_pause() {
    JOURNEY_BASE=$((JOURNEY_BASE + $1))
}

# In an outing's play: Escape opens the pause menu, the cursor moves by a
# number of items (negative Up, positive Down; the menu skips the items it
# does not offer) and Return chooses the item. The menu opens on the lure
# change where it is offered, on the catch records elsewhere.
# Arguments: the item steps.
journey_pause_item() {
    local steps=$1 key=DOWN k
    journey_at 40 tap ESCAPE
    journey_wait stage pause-menu
    if [ "$steps" -lt 0 ]; then
        key=UP
        steps=$((-steps))
    fi
    for k in $(seq 1 "$steps"); do journey_at $((28 + 12 * k)) tap "$key"; done
    journey_at $((52 + 12 * steps)) tap RETURN
}

# The pause menu's question whether to quit fishing: yes (Left, Return) or
# no (Return on the marked NO).
# Arguments: yes or no.
journey_confirm() {
    journey_wait stage pause-confirm
    if [ "$1" = yes ]; then
        journey_at 37 tap LEFT
        journey_at 49 tap RETURN
    else
        journey_at 40 tap RETURN
    fi
}

# In an outing's spot select (the pause menu's change of spot): a number of
# Right steps through the lake's spots (0 keeps the spot the outing is at),
# Up to the go-on bar, Return and yes (Left, Return).
# Arguments: the steps.
journey_stage_spot() {
    local steps=$1 f=80 k
    journey_wait stage spot-select
    for k in $(seq 1 "$steps"); do
        journey_at "$f" tap RIGHT
        f=$((f + 60))
    done
    journey_at $((f + 40)) tap UP
    journey_at $((f + 80)) tap RETURN
    journey_at $((f + 140)) tap LEFT
    journey_at $((f + 160)) tap RETURN
}
