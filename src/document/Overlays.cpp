/*
 * Each page's overlays sit as a page-filtered run inside the companion's single overlay list, so a
 * per-page index becomes a list position by counting that page's entries. ChangeOverlays checks
 * the request against the page's current count, edits the list in place, and builds the inverse
 * change from the state before the edit. Insert is undone by a Remove at the same index, Remove by
 * an Insert carrying the removed overlay, and Rename by a Rename back to the old name.
 */
#include "document/Overlays.h"

namespace cx {

namespace {

// The position in the companion's list of the page's overlay at index, or of
// where one appended to the page's goes (after the page's last, or at the
// end when the page has none).
std::size_t Position(const TCompanion& c, const QString& page, int index)
{
    // With pages A, B, A in the list and page A, index 1 returns 2 and index 2 returns 3, just
    // past A's last entry.
    int seen = 0;
    std::size_t after = c.overlays.size();
    for (std::size_t i = 0; i < c.overlays.size(); ++i) {
        if (c.overlays[i].page != page)
            continue;
        if (seen == index)
            return i;
        ++seen;
        after = i + 1;
    }
    return after;
}

std::optional<TOverlayChange> Refused(QString* why, const QString& text)
{
    if (why)
        *why = text;
    return std::nullopt;
}

} // namespace

std::vector<const TOverlay*> PageOverlays(const TCompanion& c, const QString& page)
{
    std::vector<const TOverlay*> l;
    for (const TOverlay& o : c.overlays)
        if (o.page == page)
            l.push_back(&o);
    return l;
}

std::optional<TOverlayChange> ChangeOverlays(TCompanion& c, const TOverlayChange& change, QString* why)
{
    // The count is taken before any edit, so Insert may use the count itself to append, while
    // Remove and Rename need an index below it.
    const int count = int(PageOverlays(c, change.page).size());
    TOverlayChange undo;
    undo.page = change.page;
    undo.index = change.index;
    switch (change.kind) {
    case TOverlayChange::Kind::Insert: {
        if (count >= kMaxOverlaysPerPage)
            return Refused(why, QStringLiteral("A page keeps at most %1 sets of curves; remove one first")
                                    .arg(kMaxOverlaysPerPage));
        if (change.index < 0 || change.index > count)
            return Refused(why, QStringLiteral("No place %1 among the page's kept curves").arg(change.index + 1));
        if (change.overlay.curves.empty())
            return Refused(why, QStringLiteral("The page shows no curves to keep"));
        if (change.overlay.name.trimmed().isEmpty())
            return Refused(why, QStringLiteral("Kept curves need a name"));
        TOverlay o = change.overlay;
        // The overlay is stored under the change's page whatever page the caller filled in, so
        // Position and PageOverlays find it.
        o.page = change.page;
        c.overlays.insert(c.overlays.begin() + std::ptrdiff_t(Position(c, change.page, change.index)), std::move(o));
        undo.kind = TOverlayChange::Kind::Remove;
        return undo;
    }
    case TOverlayChange::Kind::Remove: {
        if (change.index < 0 || change.index >= count)
            return Refused(why, QStringLiteral("No kept curves %1 on the page").arg(change.index + 1));
        const std::size_t at = Position(c, change.page, change.index);
        undo.kind = TOverlayChange::Kind::Insert;
        // The overlay is copied before the erase so that the undo can put it back at the same
        // index.
        undo.overlay = c.overlays[at];
        c.overlays.erase(c.overlays.begin() + std::ptrdiff_t(at));
        return undo;
    }
    case TOverlayChange::Kind::Rename: {
        if (change.index < 0 || change.index >= count)
            return Refused(why, QStringLiteral("No kept curves %1 on the page").arg(change.index + 1));
        if (change.name.trimmed().isEmpty())
            return Refused(why, QStringLiteral("Kept curves need a name"));
        TOverlay& o = c.overlays[Position(c, change.page, change.index)];
        undo.kind = TOverlayChange::Kind::Rename;
        undo.name = o.name;
        o.name = change.name;
        return undo;
    }
    }
    // Reached only for a kind value outside the three enumerators.
    return Refused(why, QStringLiteral("Unknown change"));
}

} // namespace cx
