// The seven menu scenes of the front end, each one menu screen as a scene.
#pragma once

#include "frontend/scenes/MenuScene.h"
#include "frontend/screens/MainMenuScreen.h"

class CMainMenuScene final : public CMenuScene<CMainMenuScreen> {};
