#include "hosts/headless/headless_host.hpp"

#include "hosts/common/native_files.hpp"

namespace blockshift::platform {

HeadlessHost::HeadlessHost(std::filesystem::path directory, bool mouse)
    : directory_(std::move(directory)), mouse_(mouse) {}

void HeadlessHost::at(std::uint64_t refresh, Action action) {
    schedule_.emplace(refresh, std::move(action));
}

void HeadlessHost::key(std::uint64_t refresh, KeyStroke stroke) {
    at(refresh, [stroke](HostEvents& sink) { sink.onKeyStroke(stroke); });
}

void HeadlessHost::shiftFlags(std::uint64_t refresh, std::uint8_t flags) {
    at(refresh, [this, flags](HostEvents& sink) { shiftHold_.hold(flags, sink); });
}

void HeadlessHost::keyWithShift(std::uint64_t refresh, KeyStroke stroke, std::uint8_t flags) {
    at(refresh,
       [this, stroke, flags](HostEvents& sink) { shiftHold_.keyWithShift(stroke, flags, sink); });
}

void HeadlessHost::mouseMove(std::uint64_t refresh, int x, int y) {
    at(refresh, [x, y](HostEvents& sink) { sink.onMouseMoved(x, y); });
}

void HeadlessHost::mouseButtons(std::uint64_t refresh, std::uint8_t buttons) {
    at(refresh, [buttons](HostEvents& sink) { sink.onMouseButtons(buttons); });
}

void HeadlessHost::ctrlBreak(std::uint64_t refresh) {
    at(refresh, [](HostEvents& sink) { sink.onCtrlBreak(); });
}

void HeadlessHost::refreshLimit(std::uint64_t refresh) {
    at(refresh, [](HostEvents& sink) { sink.onQuit(); });
}

void HeadlessHost::sleepUntil(std::uint64_t when) {
    // Scheduled input falls due only at presents, which happen at yield points, so nothing
    // can arrive in between: the sleep is a jump.
    if (when > now_) now_ = when;
}

void HeadlessHost::pump(HostEvents& sink) {
    shiftHold_.release(sink);
    // An action may schedule more for the same refresh; those run in this pump too.
    for (auto it = schedule_.begin(); it != schedule_.end() && it->first <= presented_;
         it = schedule_.begin()) {
        Action action = std::move(it->second);
        schedule_.erase(it);
        action(sink);
    }
}

void HeadlessHost::present(const Frame& frame) {
    ++presented_;
    if (keepLast_) {
        // The changes are against the last present anything compared, which a listener may
        // have done before lastFrame() was kept: the first kept present is copied whole.
        const FrameChanges& c = frame.changes();
        if (lastIsWhole_) {
            c.apply(frame.pixels(), frame_);
            if (c.palette) palette_ = frame.palette();
        } else {
            frame_ = frame.pixels();
            palette_ = frame.palette();
            lastIsWhole_ = true;
        }
    }
    if (!listeners_.empty()) {
        const bool changed = frame.changes().any();
        for (auto& listener : listeners_)
            listener(presented_, frame.pixels(), frame.palette(), changed);
    }
}

FileSystem& HeadlessHost::fileSystem() {
    return native::fileSystem();
}

} // namespace blockshift::platform
