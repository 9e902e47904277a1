/*
 * Shows the line a move would take, as an arrow for currentMove or a pair of frames for
 * keySelection, drawn straight into the screen. Both routines share markerPosition:
 * drawSelectionFrames sets it, while drawMarker only reads it, so it must be right beforehand.
 */
#include "display/markers.hpp"

#include "display/blitters.hpp"
#include "state/game.hpp"

namespace blockshift::display {

void drawMarker(Game& g, bool highlighted) {
    const LevelSpec& level = g.puzzle.level;
    const unsigned direction = moveDirection(g.play.currentMove);
    if (level.arrowSprites == nullptr || direction < 1 || direction > 4) return;
    const MarkerSprites& sprites = (*level.arrowSprites)[direction - 1];
    drawSprite(g.screen(), g.pictures.tileSheet, highlighted ? sprites.highlighted : sprites.normal,
               g.play.markerPosition);
}

void drawSelectionFrames(Game& g) {
    const LevelSpec& level = g.puzzle.level;
    const unsigned direction = moveDirection(g.play.keySelection);
    const unsigned line = moveLine(g.play.keySelection);
    const bool column = direction == 1;
    if (level.lineZones == nullptr || (direction != 1 && direction != 2) || line < 1 ||
        line > level.boardSize)
        return;
    // Each direction's Rects run from line N down to line 1.
    const Rect& zone = level.lineZones[level.boardSize * direction - line];
    // A row's frame is the column's frame turned on its side, so width and height change places.
    const std::uint16_t width = column ? level.frameWidth : level.frameHeight;
    const std::uint16_t height = column ? level.frameHeight : level.frameWidth;

    g.play.markerPosition = screenOffset(zone.x1, zone.y1);
    drawFrame(g.screen(), width, height, g.play.markerPosition);
    g.play.oppositeMarkerPosition = static_cast<std::uint16_t>(
        g.play.markerPosition +
        (column ? level.columnFrameOffset : static_cast<std::uint16_t>(level.rowFrameOffset)));
    drawFrame(g.screen(), width, height, g.play.oppositeMarkerPosition);
}

} // namespace blockshift::display
