/* Identifiers of the program's resources, shared by the resource script and
   the sources. Plain numbers, usable from both C++ and windres. */
#pragma once

#define IDD_MAIN 100
#define IDD_CARD 102
#define IDD_LEVEL 120
#define IDI_APP 100

/* Main dialog controls. */
#define IDC_START 11
#define IDC_STOP 12
#define IDC_RATE_SPIN 21
#define IDC_PLOT 42
#define IDC_CH0 64
#define IDC_CH1 65
#define IDC_CH2 66
#define IDC_CH3 67
#define IDC_RATE 101
#define IDC_RANGE 103

/* Card ID dialog. */
#define IDC_CARD_LIST 101

/* Trigger level dialog. */
#define IDC_LEVEL_TEXT 1201
#define IDC_LEVEL_NOTE 1202

#define IDM_ABOUT 112
#define ID_STATUS_TIMER 1

/* String table. */
#define IDS_SCAN_FAILED 1
#define IDS_REGISTER_FAILED 2
#define IDS_NO_MEMORY 3
#define IDS_CHANNEL_CONFIG_FAILED 4
#define IDS_TRIGGER_CONFIG_FAILED 5
#define IDS_DOUBLE_BUFFER_FAILED 6
#define IDS_FIFO_FULL 7
#define IDS_CONT_READ_FAILED 8
#define IDS_NO_MODULE 9
#define IDS_RATE_NOT_A_NUMBER 10
#define IDS_LIBRARY_NOT_FOUND 11
#define IDS_LIBRARY_OTHER_TYPE 12
#define IDS_OPERATION_MISSING 13
#define IDS_LIBRARY_FAILED 14
#define IDS_RATE_QUERY_FAILED 15
#define IDS_RATE_NOT_USABLE 16
#define IDS_CALLBACK_FAILED 17
#define IDS_TRANSFER_FAILED 18
#define IDS_STATUS_CHECK_FAILED 19
#define IDS_CLIPBOARD_BUSY 20
#define IDS_LEVEL_RANGE 120
#define IDS_LEVEL_CLAMPED 121
#define IDS_LEVEL_NOT_A_NUMBER 122
#define IDS_ABOUT_ITEM 101
#define IDS_ABOUT_TEXT 102
