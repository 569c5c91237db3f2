// Finding the USB-1210 to work with, and the "Card ID" dialog that lets the
// user pick one when several are attached.
#pragma once

#include <windows.h>

// Scans for modules and chooses the card: true when appState.cardId holds
// the chosen module's card ID. owner owns the dialog and the messages.
bool ScanAndChooseCard(HWND owner);
