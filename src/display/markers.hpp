#pragma once
// The line markers around the big view and the two frames of the keyboard selection.
namespace blockshift {
struct Game;
}

namespace blockshift::display {

// The marker of currentMove's direction at markerPosition.
void drawMarker(Game& g, bool highlighted);

// Frames both markers of keySelection; sets markerPosition and oppositeMarkerPosition.
void drawSelectionFrames(Game& g);

} // namespace blockshift::display
