#pragma once
// The one change of a simulation's kept curves (overlays): keep the curves a
// page shows under a name, rename an overlay, remove one. Every change goes
// through ChangeOverlays, which gives back the change that undoes it, so
// that an undo step holds the pair and nothing else edits the overlays.

#include "document/Companion.h"

#include <QString>
#include <optional>
#include <vector>

namespace cx {

struct TOverlayChange {
    enum class Kind { Insert, Remove, Rename };
    Kind kind = Kind::Insert;
    // The page, and the overlay's place among that page's overlays (0 the
    // first kept; Insert at the page's count appends).
    QString page;
    int index = 0;
    // Insert: the overlay (its page is the change's page).
    TOverlay overlay;
    // Rename: the new name.
    QString name;
};

// The page's overlays in the order they were kept.
std::vector<const TOverlay*> PageOverlays(const TCompanion& c, const QString& page);

// Applies the change to the companion's overlays and returns the change that
// undoes it; nothing, with why, for a change that cannot be made (a ninth
// overlay on a page, an overlay without curves, an empty name, an index
// that is not one of the page's overlays). A refused change leaves the
// companion as it was.
std::optional<TOverlayChange> ChangeOverlays(TCompanion& c, const TOverlayChange& change, QString* why = nullptr);

} // namespace cx
