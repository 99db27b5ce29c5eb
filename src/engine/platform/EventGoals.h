// The five event goals, by the picture menu's answer that picks them: what
// each asks, where its outing is fished, what it pays and how the picture
// menu shows it. The flow table draws the lake spot, the stage's set-up
// starts the catch target, the weighing and the goal judge the catch, the
// HUD shows the target and the result panel pays the prize from this table.
#pragma once

#include <cstdint>

#include "engine/ui/MenuCells.h"

enum EventGoal : int32_t {
    EVENT_GOAL_BASS_HUNT = 0,     // one largemouth, at one of the first two spots
    EVENT_GOAL_ANCHORED_BOAT = 1, // 3000 g from a boat anchored at random, any spot
    EVENT_GOAL_ONE_LURE = 2,      // 3000 g on the spinnerbait, no lure change
    EVENT_GOAL_NO_GAUGE = 3,      // 4000 g without the tension gauge
    EVENT_GOAL_HEAVY_BAG = 4,     // 4000 g at night, at one of the last three spots
};

constexpr int32_t EVENT_GOAL_COUNT = EVENT_GOAL_HEAVY_BAG + 1;

struct EventGoalRules {
    EventGoal kind;
    float target;       // grams of bass to catch; 0: the goal counts largemouth bass
    int32_t firstSpot;  // the lake spot is drawn among spotCount spots from this one,
    int32_t spotCount;  // or, with 0, chosen in the spot select
    int32_t prize;      // points paid when the goal is met
    MenuCellId title;   // the picture menu's title of the goal,
    MenuCellId picture; // its picture
    MenuCellId wording; // and the label under it: what is to be caught
};

inline constexpr EventGoalRules kEventGoals[EVENT_GOAL_COUNT] = {
    {EVENT_GOAL_BASS_HUNT, 0.0f, 0, 2, 1000, CELL_TITLE_BASS_HUNT, CELL_EVENT_PICTURE_0, CELL_GOAL_ONE_BASS},
    {EVENT_GOAL_ANCHORED_BOAT, 3000.0f, 0, 5, 1000, CELL_TITLE_ANCHORED_BOAT, CELL_EVENT_PICTURE_1, CELL_GOAL_3000_G},
    {EVENT_GOAL_ONE_LURE, 3000.0f, 0, 0, 1500, CELL_TITLE_ONE_LURE, CELL_EVENT_PICTURE_2, CELL_GOAL_3000_G},
    {EVENT_GOAL_NO_GAUGE, 4000.0f, 0, 0, 1500, CELL_TITLE_NO_TENSION_GAUGE, CELL_EVENT_PICTURE_3, CELL_GOAL_4000_G},
    {EVENT_GOAL_HEAVY_BAG, 4000.0f, 2, 3, 2000, CELL_TITLE_HEAVY_BAG, CELL_EVENT_PICTURE_4, CELL_GOAL_4000_G},
};

constexpr bool EventGoalsInKindOrder()
{
    for (int32_t i = 0; i < EVENT_GOAL_COUNT; ++i)
        if (kEventGoals[i].kind != i) return false;
    return true;
}
static_assert(EventGoalsInKindOrder(), "kEventGoals is indexed by EventGoal");

// The goal of an answer, or null for one that picks none (the back row).
inline constexpr const EventGoalRules* EventGoalOf(int32_t goal)
{
    return goal >= 0 && goal < EVENT_GOAL_COUNT ? &kEventGoals[goal] : nullptr;
}
