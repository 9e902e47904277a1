#pragma once
// A headless host whose input comes at given times on its clock, as on a real-time host, and
// which can wait for that input (wakes = true) or only sleep to a time (wakes = false). It keeps
// each input's time, as the desktop does, and a pump hands over only what came before the time
// pumpOnlyBefore gave.
#include <cstdint>
#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "hosts/headless/headless_host.hpp"

namespace blockshift::testing {

class ClockHost : public platform::HeadlessHost {
  public:
    using HeadlessHost::HeadlessHost;
    using Input = std::function<void(platform::HostEvents&)>;

    bool wakes = false;
    std::vector<std::uint64_t> wakeTimes; // when each sleep ended

    void inputAt(std::uint64_t ns, Input input) { inputs_.emplace(ns, std::move(input)); }

    bool wakesOnInput() const override { return wakes; }
    void sleepUntil(std::uint64_t when) override {
        HeadlessHost::sleepUntil(when);
        wakeTimes.push_back(now());
    }
    bool sleepUntilInput(std::uint64_t when) override {
        if (!inputs_.empty() && inputs_.begin()->first <= when) {
            if (inputs_.begin()->first > now()) advance(inputs_.begin()->first - now());
            wakeTimes.push_back(now());
            return true;
        }
        sleepUntil(when);
        return false;
    }
    void pumpOnlyBefore(std::uint64_t when) override { before_ = when; }
    void pump(platform::HostEvents& sink) override {
        const std::uint64_t before =
            std::exchange(before_, std::numeric_limits<std::uint64_t>::max());
        while (!inputs_.empty() && inputs_.begin()->first <= now() &&
               inputs_.begin()->first < before) {
            Input input = std::move(inputs_.begin()->second);
            inputs_.erase(inputs_.begin());
            input(sink);
        }
        HeadlessHost::pump(sink);
    }

  private:
    std::multimap<std::uint64_t, Input> inputs_;
    std::uint64_t before_ = std::numeric_limits<std::uint64_t>::max();
};

} // namespace blockshift::testing
