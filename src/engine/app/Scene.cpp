/*
 * Gives the abstract scene interface its destructor, defined out of line.
 */
#include "engine/app/Scene.h"

CScene::~CScene() = default;
