#include "engine/app/ScreenMetrics.h"

D3DVIEWPORT8 g_ScreenViewport = {0, 0, 640, 480, 0.0f, 1.0f};
float g_ScreenScaleX = 1.0f;
float g_ScreenScaleY = 1.0f;
