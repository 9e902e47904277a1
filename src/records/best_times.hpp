#pragma once
// The ten best times of the installed level and the text block that shows them.
#include <array>
#include <cstdint>

namespace blockshift {
struct Game;
}

namespace blockshift::records {

// A rank of 10 means the time does not enter the table.
constexpr std::uint16_t kNotRanked = 10;

// Hours 1 to 10, minutes and seconds 0.
constexpr std::array<std::array<std::uint8_t, 3>, 10> kDefaultBestTimes{{
    {1, 0, 0},
    {2, 0, 0},
    {3, 0, 0},
    {4, 0, 0},
    {5, 0, 0},
    {6, 0, 0},
    {7, 0, 0},
    {8, 0, 0},
    {9, 0, 0},
    {10, 0, 0},
}};

// The default names and times; the time texts are left as they are.
void resetBestTimes(Game& g);
// bestRank = the number of entries at or below the GameClock's time.
void findBestRank(Game& g);
// Both need bestRank 0 to 9; the last entry and the last name drop out.
void insertBestTime(Game& g);
void insertBlankName(Game& g);
// Writes the ten "hh.mm.ss" texts from bestTimes.
void formatBestTimes(Game& g);
// The panel and the table, drawn inside the dialog area.
void showBestTimes(Game& g);
// Ranks the finished game's time, takes a name for it or shows the table and waits.
void enterBestTime(Game& g);

} // namespace blockshift::records
