/*
 * Gathers the card IDs of the USB-1210 rows in a device scan's table, each once, in scan order.
 */
#include "device/card_list.h"

#include <algorithm>

#include "device/device_table.h"

CardList Usb1210Cards(const DeviceTable& devices) {
    CardList cards;
    const int rows = std::min<int>(devices.count, kDeviceTableRows);
    for (int row = 0; row < rows; ++row) {
        const DeviceEntry& entry = devices.entries[row];
        if (entry.moduleType != kModuleUsb1210) continue;
        const std::uint16_t* first = cards.cardIds;
        const std::uint16_t* end = cards.cardIds + cards.count;
        if (std::find(first, end, entry.cardId) != end) continue;
        // Each row adds at most one ID, so cardIds, as long as the table, cannot overflow.
        cards.cardIds[cards.count++] = entry.cardId;
    }
    return cards;
}
