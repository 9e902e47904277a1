#pragma once
// A script that goes on and on: its head, then one piece of text again and again, handed to
// the reader a piece at a time and counted, so that a test sees how much a reader took. It
// ends after `bound` bytes all the same, so that a reader that takes it all still ends.
#include <cstdint>
#include <streambuf>
#include <string>

namespace blockshift::testing {

class EndlessScript : public std::streambuf {
  public:
    EndlessScript(std::string head, std::string repeated, std::uint64_t bound = 64u << 20)
        : head_(std::move(head)), repeated_(std::move(repeated)), bound_(bound) {}

    // The bytes handed to the reader so far (it has taken them, or holds them in its buffer).
    std::uint64_t served() const { return served_; }

  protected:
    int_type underflow() override {
        if (served_ >= bound_) return traits_type::eof();
        std::string& piece = served_ < head_.size() ? head_ : repeated_;
        if (piece.empty()) return traits_type::eof();
        served_ += piece.size();
        setg(piece.data(), piece.data(), piece.data() + piece.size());
        return traits_type::to_int_type(piece.front());
    }

  private:
    std::string head_, repeated_;
    std::uint64_t bound_;
    std::uint64_t served_ = 0;
};

} // namespace blockshift::testing
