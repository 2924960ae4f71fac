#pragma once

// The static helpers shared by the screens and the services, one header per concern: cosmetic
// random numbers, board cells, text, animation geometry, screen measures and solid rectangles,
// sharing and review. Including this one brings them all.
#include "app/UtilsBoard.h"
#include "app/UtilsGeometry.h"
#include "app/UtilsRandom.h"
#include "app/UtilsScreen.h"
#include "app/UtilsShare.h"
#include "app/UtilsText.h"
#include "game/Point.h"
