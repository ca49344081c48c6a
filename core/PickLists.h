#pragma once

#include "core/Columns.h"

#include <QStringList>

// The pick lists of the entry panel, in the order the assistant sees them: the panel offers
// them, and the import offers the same values to fill a column a file leaves empty.
namespace core {

inline const QStringList& SizeClasses() {
    static const QStringList list{QStringLiteral("SMALL-DOG"), QStringLiteral("MEDIUM-DOG"),
                                  QStringLiteral("LARGE-DOG")};
    return list;
}

inline const QStringList& Ages() {
    static const QStringList list = [] {
        QStringList ages;
        for (int year = 0; year <= 20; ++year) {
            ages << QStringLiteral("%1year old").arg(year);
        }
        return ages;
    }();
    return list;
}

inline const QStringList& Kinds() {
    static const QStringList list{QStringLiteral("Sheep-dog"),   QStringLiteral("Work-dog"),
                                  QStringLiteral("Hunting-dog"), QStringLiteral("Birdhunt-dog"),
                                  QStringLiteral("Japan-dog"),   QStringLiteral("Family-dog"),
                                  QStringLiteral("Fight-dog"),   QStringLiteral("Playing-dog"),
                                  QStringLiteral("Other")};
    return list;
}

inline const QStringList& Countries() {
    static const QStringList list{
        QStringLiteral("Mexico"),     QStringLiteral("Alaskan"), QStringLiteral("England"),
        QStringLiteral("France"),     QStringLiteral("China"),   QStringLiteral("America"),
        QStringLiteral("Holland"),    QStringLiteral("Egypt"),   QStringLiteral("Japan"),
        QStringLiteral("Siberia"),    QStringLiteral("Ireland"), QStringLiteral("Germany"),
        QStringLiteral("Yugoslavia"), QStringLiteral("Italy"),   QStringLiteral("Africa"),
        QStringLiteral("Other")};
    return list;
}

// The pick list of a column of the register, empty for a column typed as text.
inline QStringList PickList(int column) {
    switch (column) {
    case SizeClassColumn:
        return SizeClasses();
    case AgeColumn:
        return Ages();
    case KindColumn:
        return Kinds();
    case CountryColumn:
        return Countries();
    default:
        return {};
    }
}

} // namespace core
