#pragma once
// A headless host whose input comes at given times on its clock, as on a real-time host, and
// which can wait for that input (wakes = true) or only sleep to a time (wakes = false).
#include <cstdint>
#include <functional>
#include <map>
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
    void pump(platform::HostEvents& sink) override {
        while (!inputs_.empty() && inputs_.begin()->first <= now()) {
            Input input = std::move(inputs_.begin()->second);
            inputs_.erase(inputs_.begin());
            input(sink);
        }
        HeadlessHost::pump(sink);
    }

  private:
    std::multimap<std::uint64_t, Input> inputs_;
};

} // namespace blockshift::testing
