// Keeps the system library non-empty until the first routines land.
namespace blockshift { int systemLibraryAnchor = 0; }
