/*
 * Checks which card IDs are listed from a table of scanned modules. Each row of the test builds a
 * table with Scanned, passes it through Usb1210Cards by way of Listed, and compares the IDs as a
 * vector, so their order and number count as well as their values.
 */
#include "device/card_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "acquisition/app_state.h"

namespace {

// The table as the scan leaves it: `reported` modules, the rows given filled.
DeviceTable Scanned(int reported, const std::vector<DeviceEntry>& rows) {
    DeviceTable table;
    // The count is set apart from the rows, so a table can report more modules than it has
    // entries, as the row with 70 does.
    table.count = static_cast<std::uint16_t>(reported);
    // The index is not checked against the table: rows may hold at most kDeviceTableRows entries.
    for (std::size_t i = 0; i < rows.size(); ++i) table.entries[i] = rows[i];
    return table;
}

std::vector<std::uint16_t> Listed(const DeviceTable& table) {
    const CardList cards = Usb1210Cards(table);
    return std::vector<std::uint16_t>(cards.cardIds, cards.cardIds + cards.count);
}

TEST(CardList, EveryUsb1210InScanOrderEachCardIdOnce) {
    struct Row {
        const char* desc;
        DeviceTable table;
        std::vector<std::uint16_t> listed;
    };
    // Eight entries of another type push the one match to index 8, so a search that ended after
    // eight rows would list nothing.
    std::vector<DeviceEntry> eightOthersThenOne(8, DeviceEntry{4, 0});
    eightOthersThenOne.push_back({kModuleUsb1210, 8});
    std::vector<DeviceEntry> allRows;
    std::vector<std::uint16_t> allIds;
    for (std::uint16_t id = 0; id < kDeviceTableRows; ++id) {
        allRows.push_back({kModuleUsb1210, id});
        allIds.push_back(id);
    }
    const Row rows[] = {
        {"scan order, other types left out", Scanned(3, {{8, 3}, {4, 1}, {8, 0}}), {3, 0}},
        {"none", Scanned(2, {{4, 0}, {2, 1}}), {}},
        {"no module at all", Scanned(0, {}), {}},
        {"the ninth row", Scanned(9, eightOthersThenOne), {8}},
        {"a card ID on two rows", Scanned(3, {{8, 3}, {8, 0}, {8, 3}}), {3, 0}},
        {"another type's row with the same ID", Scanned(2, {{4, 5}, {8, 5}}), {5}},
        {"more modules than rows: the rows the table has", Scanned(70, allRows), allIds},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.desc);
        EXPECT_EQ(row.listed, Listed(row.table));
    }
}

}  // namespace
