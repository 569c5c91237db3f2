/*
 * Defines the state record that the dialog's and library's threads share.
 */
#include "acquisition/app_state.h"

AppState appState;
