#pragma once
// The window's title: the program's name, and after it for a while what the host has to tell
// the player (a screenshot saved, or why not) or, until it is no longer needed, a hint.
#include <cstdint>
#include <string>

namespace blockshift::platform {

class WindowTitle {
  public:
    explicit WindowTitle(std::string name) : name_(std::move(name)) {}

    // From `now` for `duration` nanoseconds; a newer message takes the place of an older one.
    void say(std::string message, std::uint64_t now, std::uint64_t duration) {
        message_ = std::move(message);
        until_ = now + duration;
    }
    // Said whenever no message is; an empty hint is none.
    void hint(std::string text) { hint_ = std::move(text); }
    const std::string& hint() const { return hint_; }

    std::string at(std::uint64_t now) const {
        const std::string& extra = !message_.empty() && now < until_ ? message_ : hint_;
        return extra.empty() ? name_ : name_ + " - " + extra;
    }

  private:
    std::string name_;
    std::string message_;
    std::uint64_t until_ = 0;
    std::string hint_;
};

} // namespace blockshift::platform
