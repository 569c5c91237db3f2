// What the user's own settings say about writing numbers. Dialog thread.
#pragma once

#include <string>

// The decimal separator of the user's settings, asked at each call so that
// a change in the settings counts at once; empty when it cannot be had.
std::wstring UsersDecimalSeparator();
