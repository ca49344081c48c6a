/*
 * Prints a dog's cage card. The menu handler asks for the card size and a printer, reads the dog's
 * papers, and has vault::LayOutCageCard place the items in millimetres. PrintCageCard then paints
 * each item into its box. Boxes are turned from millimetres off the paper's corner into printer
 * pixels. Photos are scaled into their box, and text is shrunk until it fits its width. A painter
 * that fails to start or finish is thrown as a PathFileAccess failure.
 */
#include "register/CageCard.h"
#include "register/DogSheet.h"

#include "app/Form1.h"
#include "core/Failure.h"
#include "core/Texts.h"
#include "records/DogRecord.h"
#include "records/History.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

using core::Failure;
namespace err = core::err;

namespace reg {

namespace {

// Any size other than A5 gives an A6 page.
QPageSize pageOf(vault::CardSize size) {
    return QPageSize(size == vault::CardSize::A5 ? QPageSize::A5 : QPageSize::A6);
}

} // namespace

void PrintCageCard(const vault::CageCard& card, const QImage& photo, const QFont& font,
                   QPrinter& printer) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        throw Failure(
            err::PathFileAccess,
            QCoreApplication::translate("register", "The cage card could not be printed on %1")
                .arg(printer.outputFileName().isEmpty()
                         ? printer.printerName()
                         : QDir::toNativeSeparators(printer.outputFileName())));
    }
    // Millimetres from the paper's corner to the printer's pixels.
    const qreal perMillimetre = printer.resolution() / 25.4;
    // The painter's origin is the corner of the paintable area, so this offset moves the origin
    // back to the paper's corner. At 1200 dpi, perMillimetre is about 47.24, so a box at 10 mm
    // starts about 472 pixels from the paper's edge.
    const QPointF origin = -printer.pageLayout().paintRectPixels(printer.resolution()).topLeft();
    const auto onPage = [&](const QRectF& box) {
        return QRectF(origin + box.topLeft() * perMillimetre, box.size() * perMillimetre);
    };
    for (const vault::CardItem& item : card.items) {
        const QRectF box = onPage(item.box);
        if (item.kind == vault::CardItem::Photo) {
            // A photo item with no picture leaves its box blank, and the text items still print.
            if (photo.isNull()) {
                continue;
            }
            const QImage picture = photo.convertToFormat(QImage::Format_RGB32);
            // The picture keeps its proportions and is centred in the box. A 400x300 picture in a
            // 200x200 box becomes 200x150, with 25 pixels free above and below.
            QSizeF fitted = QSizeF(picture.size()).scaled(box.size(), Qt::KeepAspectRatio);
            QRectF target(QPointF(0, 0), fitted);
            target.moveCenter(box.center());
            painter.drawImage(target, picture);
            continue;
        }
        QFont letters = font;
        letters.setBold(item.bold);
        letters.setPointSizeF(item.points);
        // A long name or line is written smaller rather than cut.
        for (int i = 0; i < 8; ++i) {
            const qreal wide = QFontMetricsF(letters, &printer).horizontalAdvance(item.text);
            if (wide <= box.width() || letters.pointSizeF() <= 5) {
                break;
            }
            letters.setPointSizeF(std::max(5.0, letters.pointSizeF() * box.width() / wide * 0.98));
        }
        painter.setFont(letters);
        painter.drawText(box,
                         (item.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter |
                             Qt::TextSingleLine,
                         item.text);
    }
    if (!painter.end()) {
        throw Failure(err::PathFileAccess, QCoreApplication::translate(
                                               "register", "The cage card could not be printed"));
    }
}

void onCageCardChosen(Form1& form) {
    const app::ShownDog* shown = form.browsePanel().shownDog();
    if (!shown) {
        form.MsgBox(QCoreApplication::translate("core", core::text::ChooseFirst));
        return;
    }
    // The dog as it is now, kept apart from the panel while the dialogs are open.
    const app::ShownDog dog = *shown;
    QVector<QStringList> sizes;
    for (const QString& name : vault::CardSizeNames()) {
        sizes << QStringList{name};
    }
    const int chosen = form.services().rowChooser->ChooseRow(
        &form, QCoreApplication::translate("register", "Print Cage Card"),
        {QCoreApplication::translate("register", "Card size")}, sizes,
        QCoreApplication::translate("register", "Print..."));
    if (chosen < 0) {
        return;
    }
    // Row index 1 is taken as A5 and any other row as A6, so this follows the order of
    // vault::CardSizeNames.
    const vault::CardSize size = chosen == 1 ? vault::CardSize::A5 : vault::CardSize::A6;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QCoreApplication::translate("register", "Cage card %1")
                           .arg(dog.record[core::FileNumberColumn]));
    printer.setPageSize(pageOf(size));
    printer.setPageOrientation(QPageLayout::Portrait);
    // Zero margins, together with the origin offset in PrintCageCard, let the layout's millimetres
    // map straight onto the paper.
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    // When Print returns false, nothing is read from the register and nothing is printed.
    if (!form.services().printDialog->Print(&form, printer)) {
        return;
    }
    // The papers are read after the dialog, so the card shows the register as it is at print time.
    // A dog no longer there gets empty details.
    const records::DogPapers papers = PapersOf(form.App.DataFolder, dog);
    const vault::CageCard card = vault::LayOutCageCard(
        dog.record[core::NameColumn], dog.record[core::BreedColumn],
        papers.record ? papers.record->details : records::DogDetails{}, size, papers.currency);
    PrintCageCard(card, dog.picture, form.font(), printer);
}

} // namespace reg
