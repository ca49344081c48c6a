#pragma once

#include "app/ShownDog.h"
#include "core/Columns.h"

#include <QString>
#include <optional>

namespace app {

// What the sale frame needs of the browse panel it sits in: the entry chosen in the result
// list and the row behind it, the dog whose report is shown, the prompt line and the report.
class Listing {
public:
    // The index of the chosen result-list entry, -1 when none is chosen.
    virtual int chosenEntry() const = 0;
    // Where the row behind a result-list entry lay when it was listed; none for an entry the
    // listing never gave.
    virtual std::optional<core::RowRef> rowOf(int entry) const = 0;
    // The dog whose report is shown, or null.
    virtual const ShownDog* shownDog() const = 0;
    // The shown dog was sold: its record now holds the sale column as stored.
    virtual void noteSale(const QString& saleColumn) = 0;
    virtual void setPrompt(const QString& text) = 0;
    virtual void setSaleStatus(const QString& text) = 0;
    // Empties the result list and the report (see BrowsePanel::emptyReport).
    virtual void emptyReport() = 0;
    // Empties the panel and puts the find frame back (see BrowsePanel::clear).
    virtual void clear() = 0;

protected:
    ~Listing() = default;
};

} // namespace app
