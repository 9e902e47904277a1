#include "platform/schedule.hpp"

namespace blockshift::platform {

std::uint64_t Schedule::dueAt(std::uint64_t k) const {
    // k * n / d with k = q d + r and n = a d + b: q n + r a + r b / d, where r b < d^2 fits.
    const std::uint64_t q = k / denominator, r = k % denominator;
    const std::uint64_t a = numerator / denominator, b = numerator % denominator;
    const std::uint64_t rest = r * b;
    return q * numerator + r * a + rest / denominator + (rest % denominator != 0 ? 1 : 0);
}

std::uint64_t Schedule::countAt(std::uint64_t elapsed) const {
    // An estimate in floating point, made exact against dueAt.
    auto count =
        static_cast<std::uint64_t>(static_cast<long double>(elapsed) * denominator / numerator);
    while (count > 0 && dueAt(count) > elapsed) --count;
    while (dueAt(count + 1) <= elapsed) ++count;
    return count;
}

} // namespace blockshift::platform
