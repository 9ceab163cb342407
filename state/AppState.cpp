#include "state/AppState.h"

AppStateRecord AppState;
