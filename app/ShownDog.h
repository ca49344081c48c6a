#pragma once

#include "core/Columns.h"

#include <QImage>
#include <QString>
#include <QStringList>

namespace app {

// The dog whose report the browse panel shows, as documents about it (the dog sheet) read it:
// its record and its picture, not the panel's controls.
struct ShownDog {
    core::RecordBuffer record; // every column, as the report read them
    QString picturePath;       // the picture shown beside the report: the dog's own, the
                               // default picture when the dog's is missing, or empty for none
    QImage picture;            // that picture, as the report shows it
};

// The report's 18 lines of a dog, as the browse panel lists them.
QStringList ReportLines(const core::RecordBuffer& record);
// The sale status of a dog as its report first shows it: "NOT SALE!" or its selling price.
QString SaleStatus(const core::RecordBuffer& record);

} // namespace app
