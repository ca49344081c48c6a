/*
 * Prints a dog sheet. onPrintChosen copies the shown dog, lets the print dialog set up the
 * printer, reads the dog's papers through PapersOf and hands them to PrintDogSheet. PrintDogSheet
 * lays the page out from top to bottom with one running vertical position, top. The heading, the
 * report lines beside the photo, the record sections, the history and the sale status follow in
 * that order. The description fills what is left of the last page, and only the history part can
 * push the sheet onto further pages.
 */
#include "register/DogSheet.h"

#include "app/Form1.h"
#include "core/Failure.h"
#include "core/Texts.h"
#include "records/DogRecord.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QPrinter>

using core::Failure;
namespace err = core::err;

namespace reg {

namespace {

// The font is taken by value, so the caller's base font keeps its size and weight.
QFont sized(QFont font, qreal points, bool bold = false) {
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace

void PrintDogSheet(const app::ShownDog& shown, const QFont& font, QPrinter& printer,
                   const records::DogDetails* details,
                   const std::vector<records::HistoryRow>* history, const QString& currency) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        throw Failure(
            err::PathFileAccess,
            QCoreApplication::translate("register", "The dog sheet could not be printed on %1")
                .arg(printer.outputFileName().isEmpty()
                         ? printer.printerName()
                         : QDir::toNativeSeparators(printer.outputFileName())));
    }
    // These are printer pixels of the printable area, since onPrintChosen leaves setFullPage off.
    const QRect page(0, 0, printer.width(), printer.height());
    const QFont base = font;
    // The gap is one fortieth of the width: a page 4800 pixels wide gives a gap of 120.
    const int gap = page.width() / 40;

    // The heading: the dog's name and file number, as the report was read.
    const core::RecordBuffer& dog = shown.record;
    painter.setFont(sized(base, 18, true));
    const QString heading =
        QCoreApplication::translate("register", "Dog Sheet: %1 (File_Number %2)")
            .arg(dog[core::NameColumn], dog[core::FileNumberColumn]);
    // The wrapped heading is measured first, so a long name that takes two lines pushes the report
    // down rather than overlapping it.
    const QRect headingRect =
        painter.boundingRect(page, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, heading);
    painter.drawText(headingRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, heading);
    int top = headingRect.bottom() + gap;

    // The report lines on the left, the photograph beside them on the right.
    painter.setFont(sized(base, 10));
    const int lineHeight = painter.fontMetrics().lineSpacing();
    // The report gets 11/20 of the width. On a page 4800 wide that is 2640 for the report, then a
    // gap of 120, leaving 2040 for the photo.
    const int reportWidth = page.width() * 11 / 20;
    int y = top;
    for (const QString& line : app::ReportLines(dog)) {
        painter.drawText(QRect(page.left(), y, reportWidth, lineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
        y += lineHeight;
    }
    // The box is as tall as the report lines, and at least one line tall, so the picture never
    // reaches below the report.
    const QRect photoBox(page.left() + reportWidth + gap, top, page.width() - reportWidth - gap,
                         std::max(y - top, lineHeight));
    if (!shown.picture.isNull()) {
        const QImage picture = shown.picture.convertToFormat(QImage::Format_RGB32);
        QSize fitted = picture.size().scaled(photoBox.size(), Qt::KeepAspectRatio);
        QRect target(QPoint(0, 0), fitted);
        target.moveCenter(photoBox.center());
        // After centring, the picture is moved up so it sits centred across and aligned with the
        // first report line.
        target.moveTop(photoBox.top());
        painter.drawImage(target, picture);
    }
    // The next part starts below whichever is lower, the report lines or the photo box.
    top = std::max(y, photoBox.bottom()) + gap;

    // The dog's identity, origin and health entries.
    if (details) {
        for (const records::SheetSection& section : records::SheetSections(*details)) {
            painter.setFont(sized(base, 11, true));
            const int headingHeight = painter.fontMetrics().lineSpacing();
            painter.drawText(QRect(page.left(), top, page.width(), headingHeight),
                             Qt::AlignLeft | Qt::AlignVCenter, section.heading);
            top += headingHeight;
            painter.setFont(sized(base, 10));
            for (const QString& line : section.lines) {
                painter.drawText(QRect(page.left(), top, page.width(), lineHeight),
                                 Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
                top += lineHeight;
            }
            // Half a gap follows each section, and another half follows the last one, so the whole
            // gap falls before the next part.
            top += gap / 2;
        }
        top += gap / 2;
    }

    // The dog's history, oldest first, going on to the next page when it is long.
    if (history && !history->empty()) {
        painter.setFont(sized(base, 11, true));
        const int headingHeight = painter.fontMetrics().lineSpacing();
        painter.drawText(QRect(page.left(), top, page.width(), headingHeight),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QCoreApplication::translate("register", "History"));
        top += headingHeight;
        painter.setFont(sized(base, 9));
        const int historyHeight = painter.fontMetrics().lineSpacing();
        for (const records::HistoryRow& row : *history) {
            // A row that would cross the bottom starts a new page. The top > page.top() test keeps
            // a row that is already at the top from adding blank pages.
            if (top + historyHeight > page.bottom() && top > page.top()) {
                printer.newPage();
                top = page.top();
            }
            painter.drawText(QRect(page.left(), top, page.width(), historyHeight),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             records::HistoryLine(row, currency));
            top += historyHeight;
        }
        top += gap;
        // The sale status and the start of the description together, on the next page when
        // the history left no room for them.
        if (top + 6 * lineHeight > page.bottom()) {
            printer.newPage();
            top = page.top();
        }
    }

    // The sale status under them, then the description on the rest of the page.
    painter.setFont(sized(base, 14, true));
    const int statusHeight = painter.fontMetrics().lineSpacing();
    painter.drawText(QRect(page.left(), top, page.width(), statusHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, app::SaleStatus(dog));
    top += statusHeight + gap;

    painter.setFont(sized(base, 11, true));
    const int captionHeight = painter.fontMetrics().lineSpacing();
    painter.drawText(QRect(page.left(), top, page.width(), captionHeight),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QCoreApplication::translate("register", "Description:"));
    top += captionHeight;
    painter.setFont(sized(base, 11));
    // The height is clamped at zero when the parts above have already reached the bottom of the
    // page.
    const QRect descriptionRect(page.left(), top, page.width(), std::max(0, page.bottom() - top));
    painter.drawText(descriptionRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     dog[core::DescriptionColumn]);
    if (!painter.end()) {
        throw Failure(err::PathFileAccess, QCoreApplication::translate(
                                               "register", "The dog sheet could not be printed"));
    }
}

// An empty or non-numeric file number gives empty papers without reading the register.
records::DogPapers PapersOf(const QString& dataFolder, const app::ShownDog& dog) {
    bool isNumber = false;
    const qint64 fileNumber = dog.record[core::FileNumberColumn].toLongLong(&isNumber);
    return isNumber ? records::ReadDogPapers(dataFolder, fileNumber) : records::DogPapers();
}

void onPrintChosen(Form1& form) {
    const app::ShownDog* shown = form.browsePanel().shownDog();
    if (!shown) {
        form.MsgBox(QCoreApplication::translate("core", core::text::ChooseFirst));
        return;
    }
    // The dog as it is now, kept apart from the panel while the print dialog is open.
    const app::ShownDog dog = *shown;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QCoreApplication::translate("register", "Dog sheet %1")
                           .arg(dog.record[core::FileNumberColumn]));
    printer.setFullPage(false);
    if (!form.services().printDialog->Print(&form, printer)) {
        return;
    }
    const records::DogPapers papers = PapersOf(form.App.DataFolder, dog);
    // A null details pointer leaves out the record sections. The history is always passed, and an
    // empty one prints no History heading.
    PrintDogSheet(dog, form.font(), printer, papers.record ? &papers.record->details : nullptr,
                  &papers.history, papers.currency);
}

} // namespace reg
