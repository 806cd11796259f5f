#include "game/screens/CustomizeButton.h"
