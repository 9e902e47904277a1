#include "script_pieces.hpp"

#include <algorithm>

namespace blockshift::app {

namespace {

// An input stream with the buffer it reads from.
class PiecesStream final : public std::istream {
  public:
    explicit PiecesStream(std::unique_ptr<ScriptPieces> pieces)
        : std::istream(pieces.get()), pieces_(std::move(pieces)) {}

  private:
    std::unique_ptr<ScriptPieces> pieces_;
};

} // namespace

ScriptPieces::ScriptPieces(Read read, std::size_t pieceBytes)
    : read_(std::move(read)), piece_(std::max<std::size_t>(pieceBytes, 1)) {}

std::unique_ptr<std::istream> ScriptPieces::open(const Read& read, std::size_t pieceBytes) {
    return std::make_unique<PiecesStream>(std::make_unique<ScriptPieces>(read, pieceBytes));
}

ScriptPieces::int_type ScriptPieces::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (ended_) return traits_type::eof();
    // More than asked for would be a fault of the reader; it is never taken.
    const std::size_t got = std::min(read_(piece_.data(), piece_.size(), offset_), piece_.size());
    if (got == 0) {
        ended_ = true;
        return traits_type::eof();
    }
    offset_ += got;
    setg(piece_.data(), piece_.data(), piece_.data() + got);
    return traits_type::to_int_type(*gptr());
}

} // namespace blockshift::app
