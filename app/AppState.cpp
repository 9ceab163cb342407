/*
 * Defines the one AppState record that the program's files share.
 */
#include "app/AppState.h"

AppStateRecord AppState;
