#include "pc/schedule.hpp"

namespace blockshift::platform {

std::uint64_t Schedule::countAt(std::uint64_t elapsed) const {
    // An estimate in floating point, made exact against dueAt.
    auto count =
        static_cast<std::uint64_t>(static_cast<long double>(elapsed) * denominator / numerator);
    while (count > 0 && dueAt(count) > elapsed) --count;
    while (dueAt(count + 1) <= elapsed) ++count;
    return count;
}

} // namespace blockshift::platform
