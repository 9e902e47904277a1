#pragma once
// A script that lies in the page, read into the program a piece at a time: a replay reads it
// twice, checked whole before the game starts and then as it plays, and the program never
// holds more of it than one piece and what the player reads ahead.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <streambuf>
#include <vector>

namespace blockshift::app {

class ScriptPieces final : public std::streambuf {
  public:
    // Copies up to `size` bytes of the script from byte `offset` on into `to`, and says how
    // many it copied: 0 at the end.
    using Read = std::function<std::size_t(char* to, std::size_t size, std::uint64_t offset)>;

    static constexpr std::size_t kPieceBytes = 16384;

    explicit ScriptPieces(Read read, std::size_t pieceBytes = kPieceBytes);

    // The script from its first byte, in an input stream of its own.
    static std::unique_ptr<std::istream> open(const Read& read,
                                              std::size_t pieceBytes = kPieceBytes);

  protected:
    int_type underflow() override;

  private:
    Read read_;
    std::vector<char> piece_;
    std::uint64_t offset_ = 0; // of the byte after the piece in hand
    bool ended_ = false;
};

} // namespace blockshift::app
