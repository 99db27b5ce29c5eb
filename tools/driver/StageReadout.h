// What the driver reads of a running outing for its trace, its waits and its
// account of what the player was shown.
#pragma once

#include <cstdint>
#include <string>

class CScene;

struct StageReadout {
    bool isStage = false;
    int32_t stageState = -1;
    int32_t playPhase = -1;
    int32_t underWater = -1; // the camera below the surface (the stage's view flag)
};

StageReadout ReadStage(CScene* scene);

// Where the outing's current lure stands on the screen through the play
// camera: "lure X Y" with X and Y its line eye's place as fractions of the back
// buffer's width and height (0, 0 the top left), "lure behind" when it lies
// behind the camera, or "lure none" outside an outing or without a lure.
std::string DescribeLure(CScene* scene);

// What the outing shows the player at this step, in one line, or empty:
//   "catch species S weight W special F"   while a landed fish is shown;
//   "board rank R place P weights ..."     while the results board is up: the
//                                          player's place (1 to 10, 0 out of
//                                          the top ten) and the ten rows'
//                                          weights, the player's starred;
//   "panel goal G success S"               while the event's result panel is up.
std::string DescribeShown(CScene* scene);
