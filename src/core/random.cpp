#include "core/random.hpp"

#include <algorithm>

#include "data/random_table.hpp"

namespace blockshift::core {

std::array<std::uint8_t, 2049> RandomSource::initialRandomTable() {
    std::array<std::uint8_t, 2049> t{};
    std::copy(data::randomTable.begin(), data::randomTable.end(), t.begin());
    // The spare starts as a copy of byte 0, so the first read of the word at 2047 sees the
    // table as if it wrapped round; from then on the spare is stirred on its own and byte 0
    // is never touched by that word.
    t[data::kRandomTableBytes] = data::randomTable[0];
    return t;
}

std::uint16_t nextRandom(RandomSource& source, std::uint16_t tickCount) {
    source.randomIndex = static_cast<std::uint16_t>((source.randomIndex + 1 + tickCount) & 0x7FF);
    std::uint8_t* word = source.table.data() + source.randomIndex;
    const auto value = static_cast<std::uint16_t>(word[0] | (word[1] << 8));
    word[0] = static_cast<std::uint8_t>(word[0] ^ (tickCount & 0xFF));
    word[1] = static_cast<std::uint8_t>(word[1] ^ (tickCount >> 8));
    return value;
}

} // namespace blockshift::core
