#include "art.hpp"
namespace blockshift::art {
void drawWinSheet(Canvas& c) { c.fill(0, 0, kWidth, kHeight, 0); }
}
