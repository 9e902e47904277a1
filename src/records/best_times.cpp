/*
 * Ranks a finished game's time against the table, makes room for it and draws the result. The
 * numbers live in bestTimes and the names in bestTimesText, the block that is drawn, so a changed
 * time shows only after formatBestTimes has written it there. bestRank links the steps:
 * findBestRank sets it, then insertBestTime and insertBlankName both read it, which keeps each
 * name beside its time.
 */
#include "records/best_times.hpp"

#include <algorithm>

#include "display/blitters.hpp"
#include "display/digits.hpp"
#include "display/text.hpp"
#include "state/game.hpp"
#include "input/text_entry.hpp"

namespace blockshift::records {

namespace {

using data::kBestNameAt;
using data::kBestRowBytes;
using data::kBestTimeAt;

// The 159 x 130 best-times panel of the end-picture sheet, at (160, 0) there.
constexpr std::uint16_t kPanelSource = screenOffset(160, 0);
constexpr std::uint16_t kPanelAt = screenOffset(80, 40);
constexpr std::uint16_t kPanelRows = 130;
constexpr std::uint16_t kPanelWidth = 159;

std::uint8_t* nameField(Game& g, std::size_t row) {
    return g.records.bestTimesText.data() + row * kBestRowBytes + kBestNameAt;
}

void drawPanel(Game& g) {
    display::copyRect(g.screen(), g.pictures.winSheet, kPanelSource, kPanelAt, kPanelRows,
                      kPanelWidth);
}

void drawTable(Game& g) {
    display::drawText(g, g.records.bestTimesText.data());
}

// Hours, then minutes, then seconds; all unsigned.
bool slowerThan(const std::array<std::uint8_t, 3>& entry, const ClockState& c) {
    if (entry[0] != c.hours) return entry[0] > c.hours;
    if (entry[1] != c.minutes) return entry[1] > c.minutes;
    return entry[2] > c.seconds;
}

} // namespace

void resetBestTimes(Game& g) {
    for (std::size_t row = 0; row < data::kBestRows; ++row)
        std::copy(data::kDefaultBestName.begin(), data::kDefaultBestName.end(), nameField(g, row));
    g.records.bestTimes = kDefaultBestTimes;
}

void findBestRank(Game& g) {
    // The rank starts past the last entry and climbs while the entry above it is slower. With the
    // default times, 2:30:00 passes the entries of 10 down to 3 hours and stops at rank 2. An
    // equal time stops the climb too, so the earlier holder stays ahead.
    std::uint16_t rank = kNotRanked;
    while (rank != 0 && slowerThan(g.records.bestTimes[rank - 1], g.clock)) --rank;
    g.records.bestRank = rank;
}

void insertBestTime(Game& g) {
    auto& times = g.records.bestTimes;
    const std::size_t rank = g.records.bestRank;
    if (rank >= times.size()) return;
    // The two ranges overlap, so the copy runs from the end: at rank 2, entries 2 to 8 move to 3
    // to 9 and the old entry 9 is lost.
    std::copy_backward(times.begin() + rank, times.end() - 1, times.end());
    times[rank] = {static_cast<std::uint8_t>(g.clock.hours),
                   static_cast<std::uint8_t>(g.clock.minutes),
                   static_cast<std::uint8_t>(g.clock.seconds)};
}

void insertBlankName(Game& g) {
    const std::size_t rank = g.records.bestRank;
    if (rank >= data::kBestRows) return;
    // Working up from the last row reads each name before it is overwritten. The time texts do not
    // move; formatBestTimes rewrites them.
    for (std::size_t row = data::kBestRows - 1; row > rank; --row)
        std::copy_n(nameField(g, row - 1), data::kDefaultBestName.size(), nameField(g, row));
    std::fill_n(nameField(g, rank), data::kDefaultBestName.size(), ' ');
}

void formatBestTimes(Game& g) {
    for (std::size_t row = 0; row < data::kBestRows; ++row) {
        std::uint8_t* text = g.records.bestTimesText.data() + row * kBestRowBytes + kBestTimeAt;
        const auto& entry = g.records.bestTimes[row];
        display::formatTwoDigits(entry[0], text);
        display::formatTwoDigits(entry[1], text + 3);
        display::formatTwoDigits(entry[2], text + 6);
    }
}

void showBestTimes(Game& g) {
    drawPanel(g);
    formatBestTimes(g);
    drawTable(g);
}

void enterBestTime(Game& g) {
    drawPanel(g);
    // A time is ranked only while clockOff is kOff; otherwise the table is shown unchanged.
    if (g.play.clockOff == kOff) {
        findBestRank(g);
        const std::uint16_t rank = g.records.bestRank;
        if (rank != kNotRanked) {
            insertBestTime(g);
            insertBlankName(g);
            formatBestTimes(g);
            drawTable(g);
            input::readName(
                g, nameField(g, rank),
                static_cast<std::uint16_t>(data::kBestNameOffset + data::kBestRowPitch * rank));
            return;
        }
    }
    formatBestTimes(g);
    drawTable(g);
    input::waitKeyOrClick(g);
}

} // namespace blockshift::records
