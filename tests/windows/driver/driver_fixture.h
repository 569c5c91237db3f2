/* A small dialog program with a control of each kind that the driver works,
   so that the driver is tested on its own. Plain numbers, for windres too. */
#pragma once

#define FIXTURE_DIALOG 1
#define FIXTURE_BOX_BUTTON 10
#define FIXTURE_CHECK 20
#define FIXTURE_LIST 30
#define FIXTURE_FIELD 40
#define FIXTURE_ECHO 60
#define FIXTURE_PICTURE 70
#define FIXTURE_LEAK_BUTTON 80
#define FIXTURE_HANG_BUTTON 90
#define FIXTURE_ABOUT 112
