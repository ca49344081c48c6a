#include "reports/SaleDocument.h"

#include "app/Form1.h"
#include "app/ShownDog.h"
#include "core/Amount.h"
#include "core/Dates.h"
#include "core/Failure.h"
#include "core/Texts.h"
#include "records/DogTable.h"
#include "records/SaleCheck.h"
#include "reports/ShopDialog.h"
#include "store/Paths.h"
#include "store/PictureStore.h"
#include "toolkit/Controls.h"

#include <QCoreApplication>
#include <QDir>
#include <QPrinter>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>

using core::Failure;
namespace err = core::err;

namespace reports {

namespace {

const char* const NotSold = QT_TRANSLATE_NOOP("reports", "This dog is not sold yet!!");

// The side of the square each photograph of a row of several fits.
constexpr int PhotoSide = 160;

QString escaped(const QString& text) {
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

QString line(const QString& caption, const QString& value) {
    return QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(escaped(caption), escaped(value));
}

// Before the sale document of the dog gets its number: the shop's details, which an empty shop
// is asked to fill in first, and what the dog lacks, which the assistant may print without,
// from what opening read (read again after Shop Details). False when no document is to be
// printed.
bool readyForPaperwork(Form1& form, qint64 fileNumber, records::SaleDocumentOpening opening,
                       const records::SamePicture& samePicture) {
    if (records::ShopIsEmpty(opening.shop)) {
        form.MsgBox(QCoreApplication::translate(
            "reports", "The shop's details are empty: a sale document names the shop that sells "
                       "the dog. Please fill them in first."));
        onShopDetailsChosen(form);
        opening = records::ReadSaleDocumentOpening(form.App.DataFolder, fileNumber, samePicture);
        if (records::ShopIsEmpty(opening.shop)) {
            return false;
        }
    }
    const std::optional<records::DogRecord>& record = opening.record;
    if (!record || record->salePrice.isEmpty()) {
        // Deleted or changed by another till since the report was read.
        form.MsgBox(QCoreApplication::translate("core", core::text::DataChanged));
        return false;
    }
    const QStringList lacking =
        records::SaleCheck(*record, form.services().clock->Date(), opening.pictures, samePicture);
    if (lacking.isEmpty()) {
        return true;
    }
    QString items;
    qsizetype length = 0;
    for (const QString& item : lacking) {
        length += item.size() + 3;
    }
    items.reserve(length);
    for (const QString& item : lacking) {
        items.append(QLatin1String("- ")).append(item).append(QLatin1Char('\n'));
    }
    return form.MsgBox(QCoreApplication::translate(
                           "reports", "The sale document of File_num:%1 %2 would be printed "
                                      "without:\n\n%3\nPrint anyway?")
                           .arg(fileNumber)
                           .arg(record->name, items),
                       toolkit::Buttons::YesNo) == toolkit::Answer::Yes;
}

// The document to print for the sold dog, given documents, every one given for it: when it has
// documents of earlier sales, the assistant chooses between its current sale's and those. The
// number of the earlier document chosen, 0 for the current sale's, -1 when cancelled.
qint64 chosenDocument(Form1& form, const std::vector<records::GivenSaleDocument>& documents) {
    const auto soldOn = [](const records::GivenSaleDocument& document) {
        return document.soldAt.isValid() ? core::ShortDateText(document.soldAt.date()) : QString();
    };
    QStringList current{QCoreApplication::translate("reports", "This sale (numbered on print)"),
                        QString(), QString()};
    QVector<QStringList> earlier;
    std::vector<qint64> numbers;
    for (const records::GivenSaleDocument& document : documents) {
        const QString marks = SaleMarksTexts(document.marks).join(QStringLiteral("; "));
        if (document.current) {
            current = {
                QCoreApplication::translate("reports", "No. %1, this sale").arg(document.number),
                soldOn(document), marks};
        } else {
            earlier << QStringList{
                QCoreApplication::translate("reports", "No. %1").arg(document.number),
                soldOn(document), marks};
            numbers.push_back(document.number);
        }
    }
    if (earlier.isEmpty()) {
        return 0;
    }
    const int chosen = form.services().rowChooser->ChooseRow(
        &form, QCoreApplication::translate("reports", "Sale Document"),
        {QCoreApplication::translate("reports", "Sale Document"),
         QCoreApplication::translate("reports", "Date of sale"),
         QCoreApplication::translate("reports", "Since")},
        QVector<QStringList>{current} + earlier, QCoreApplication::translate("reports", "Print"));
    if (chosen < 0 || chosen > int(numbers.size())) {
        return -1;
    }
    return chosen == 0 ? 0 : numbers[size_t(chosen - 1)];
}

// Prints the earlier document numbered number again, as it was given.
void reprint(Form1& form, qint64 number, const QImage& photo) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QCoreApplication::translate("reports", "Sale Document No. %1").arg(number));
    if (!form.services().printDialog->Print(&form, printer)) {
        return;
    }
    const std::optional<records::SaleDocument> document =
        records::ReadSaleDocumentNumbered(form.App.DataFolder, number);
    if (!document) {
        // Deleted by another till since the list was read.
        form.MsgBox(QCoreApplication::translate("core", core::text::DataChanged));
        return;
    }
    PrintSaleDocument(*document, photo, printer);
}

} // namespace

QStringList SaleMarksTexts(const records::SaleMarks& marks) {
    QStringList said;
    if (marks.replaces > 0) {
        said << QCoreApplication::translate("reports", "Replaces Sale Document No. %1")
                    .arg(marks.replaces);
    }
    if (marks.correctedAt.isValid()) {
        said << QCoreApplication::translate("reports", "Corrected on %1")
                    .arg(core::ShortDateText(marks.correctedAt.date()));
    }
    if (marks.returnedAt.isValid()) {
        said << QCoreApplication::translate("reports", "Returned on %1")
                    .arg(core::ShortDateText(marks.returnedAt.date()));
    }
    if (marks.replacedBy > 0) {
        said << QCoreApplication::translate("reports", "Replaced by Sale Document No. %1")
                    .arg(marks.replacedBy);
    }
    return said;
}

QString SaleMarksHtml(const records::SaleMarks& marks) {
    QString html;
    for (const QString& text : SaleMarksTexts(marks)) {
        html += QStringLiteral("<p><b>%1</b></p>").arg(escaped(text));
    }
    return html;
}

QString SaleDocumentHtml(const records::SaleDocument& document, bool withPhoto,
                         const std::vector<QSize>& row) {
    const records::DogDetails& d = document.dog.details;
    QString html = QStringLiteral("<html><body>");
    html += QCoreApplication::translate("reports", "<h1>Sale Document No. %1</h1>")
                .arg(document.number);
    html += SaleMarksHtml(document.marks);
    const records::ShopDetails& shop = document.shop;
    html += QCoreApplication::translate("reports",
                                        "<p><b>%1</b><br>%2<br>Phone: %3<br>Licence number: %4</p>")
                .arg(escaped(shop.name), escaped(shop.address), escaped(shop.phone),
                     escaped(shop.licence));
    const QString soldOn =
        document.dog.soldAt.isValid() ? core::ShortDateText(document.dog.soldAt.date()) : QString();
    html += QCoreApplication::translate("reports", "<p>Date of sale: %1</p>").arg(escaped(soldOn));
    html += QCoreApplication::translate("reports", "<h2>The dog</h2>");
    if (withPhoto && row.size() < 2) {
        html += QStringLiteral("<p><img src=\"photo\" width=\"240\"></p>");
    } else if (withPhoto) {
        // Several photographs side by side in one row, each as large as given.
        html += QStringLiteral("<p>");
        for (std::size_t i = 0; i < row.size(); ++i) {
            html += QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\"> ")
                        .arg(i == 0 ? QStringLiteral("photo") : QStringLiteral("photo%1").arg(i))
                        .arg(row[i].width())
                        .arg(row[i].height());
        }
        html += QStringLiteral("</p>");
    }
    html += QStringLiteral("<table>");
    html += line(QCoreApplication::translate("reports", "File No.:"),
                 QString::number(document.dog.fileNumber));
    html += line(QCoreApplication::translate("reports", "Name:"), document.dog.name);
    html += line(QCoreApplication::translate("reports", "Breed:"), document.breed);
    // The sex as stored ("Male", "Female"), shown in the language shown.
    html += line(QCoreApplication::translate("reports", "Sex:"),
                 QCoreApplication::translate("details", d.sex.toUtf8().constData()));
    html +=
        line(QCoreApplication::translate("reports", "Date of birth:"), core::ShortDateText(d.born));
    html += line(QCoreApplication::translate("reports", "Colour and markings:"), d.colour);
    html += line(QCoreApplication::translate("reports", "Microchip:"), d.microchip);
    html += line(QCoreApplication::translate("reports", "Registration number:"), d.registration);
    html += QStringLiteral("</table>");
    html += QCoreApplication::translate("reports", "<h2>Origin</h2><table>");
    html += line(QCoreApplication::translate("reports", "Supplier:"), d.supplier);
    // The day the reports count the dog bought; an entry date that is no date as it stands.
    const QDate acquired =
        records::AcquiredOn(d.acquired, core::EntryDateOf(document.dog.entryDate));
    html +=
        line(QCoreApplication::translate("reports", "Acquired on:"),
             acquired.isValid() ? core::ShortDateText(acquired) : document.dog.entryDate.trimmed());
    html += QStringLiteral("</table>");
    html += QCoreApplication::translate("reports", "<h2>Health</h2>");
    if (d.health.empty()) {
        html += QCoreApplication::translate("reports", "<p>No entries.</p>");
    } else {
        html += QStringLiteral("<ul>");
        for (const records::HealthEntry& entry : d.health) {
            QString text = core::ShortDateText(entry.date) + QLatin1Char(' ') + entry.kind;
            if (!entry.product.isEmpty()) {
                text += QStringLiteral(": ") + entry.product;
            }
            if (entry.nextDue.isValid()) {
                text += QCoreApplication::translate("reports", "; next due ") +
                        core::ShortDateText(entry.nextDue);
            }
            html += QStringLiteral("<li>%1</li>").arg(escaped(text));
        }
        html += QStringLiteral("</ul>");
    }
    html += QCoreApplication::translate("reports", "<h2>Sale</h2><table>");
    // The price in the shop's currency; one that is no amount as it was typed.
    html += line(QCoreApplication::translate("reports", "Price:"),
                 core::MoneyText(document.dog.salePrice, shop.currency));
    html += line(QCoreApplication::translate("reports", "Buyer:"), d.buyer);
    html += line(QCoreApplication::translate("reports", "Buyer address:"), d.buyerAddress);
    html += line(QCoreApplication::translate("reports", "Buyer phone:"), d.buyerPhone);
    html += QStringLiteral("</table>");
    if (!shop.footer.isEmpty()) {
        html += QStringLiteral("<p>%1</p>").arg(escaped(shop.footer));
    }
    html += QCoreApplication::translate("reports",
                                        "<p><br><br>____________________________ Seller"
                                        "<br><br><br>____________________________ Buyer</p>");
    html += QStringLiteral("</body></html>");
    return html;
}

void PrintSaleDocument(const records::SaleDocument& document, const QImage& photo,
                       QPrinter& printer, const std::vector<QImage>& furtherPhotos) {
    QTextDocument text;
    // The picture first, then the further photographs, as many as a document shows.
    std::vector<QImage> shown;
    if (!photo.isNull()) {
        shown.push_back(photo);
    }
    for (const QImage& further : furtherPhotos) {
        if (!further.isNull() && int(shown.size()) < SaleDocumentPhotos) {
            shown.push_back(further);
        }
    }
    // Several fit a square each, so that their row is never taller than one photograph.
    std::vector<QSize> row;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        text.addResource(QTextDocument::ImageResource,
                         QUrl(i == 0 ? QStringLiteral("photo") : QStringLiteral("photo%1").arg(i)),
                         shown[i]);
        row.push_back(shown[i].size().scaled(PhotoSide, PhotoSide, Qt::KeepAspectRatio));
    }
    text.setHtml(
        SaleDocumentHtml(document, !shown.empty(), shown.size() > 1 ? row : std::vector<QSize>{}));
    text.print(&printer);
    if (printer.printerState() == QPrinter::Error) {
        throw Failure(
            err::PathFileAccess,
            QCoreApplication::translate("reports", "The sale document could not be printed on %1")
                .arg(printer.outputFileName().isEmpty()
                         ? printer.printerName()
                         : QDir::toNativeSeparators(printer.outputFileName())));
    }
}

void onSaleDocumentChosen(Form1& form) {
    const app::ShownDog* shown = form.browsePanel().shownDog();
    if (!shown) {
        form.MsgBox(QCoreApplication::translate("core", core::text::ChooseFirst));
        return;
    }
    const app::ShownDog dog = *shown;
    if (dog.record[core::SaleColumn].isEmpty()) {
        form.MsgBox(QCoreApplication::translate("reports", NotSold));
        return;
    }
    bool isNumber = false;
    const qint64 fileNumber = dog.record[core::FileNumberColumn].toLongLong(&isNumber);
    if (isNumber) {
        // The documents given for the dog, the shop, the dog's record and the dogs of its
        // picture, read together; read again for the check when the assistant was asked first
        // which document to print.
        const records::SamePicture samePicture = records::SamePictureFiles(form.App.DataFolder);
        records::SaleDocumentOpening opening =
            records::ReadSaleDocumentOpening(form.App.DataFolder, fileNumber, samePicture);
        const bool asked =
            std::any_of(opening.documents.begin(), opening.documents.end(),
                        [](const records::GivenSaleDocument& given) { return !given.current; });
        const qint64 chosen = chosenDocument(form, opening.documents);
        if (chosen < 0) {
            return;
        }
        if (chosen > 0) {
            reprint(form, chosen, dog.picture);
            return;
        }
        if (asked) {
            opening =
                records::ReadSaleDocumentOpening(form.App.DataFolder, fileNumber, samePicture);
        }
        if (!readyForPaperwork(form, fileNumber, std::move(opening), samePicture)) {
            return;
        }
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QCoreApplication::translate("reports", "Sale document %1").arg(fileNumber));
    if (!form.services().printDialog->Print(&form, printer)) {
        return;
    }
    toolkit::Clock& clock = *form.services().clock;
    const std::optional<records::SaleDocument> document =
        isNumber ? records::ReadSaleDocument(form.App.DataFolder, fileNumber,
                                             QDateTime(clock.Date(), clock.Time()))
                 : std::nullopt;
    if (!document) {
        // Deleted or changed by another till since the report was read.
        form.MsgBox(QCoreApplication::translate("core", core::text::DataChanged));
        return;
    }
    // The further photographs after the picture, as many as the document shows: each read at
    // the size it is printed, the till's copy made the register's first; one that cannot be
    // read is left out.
    const qsizetype wanted = SaleDocumentPhotos - (dog.picture.isNull() ? 0 : 1);
    const QStringList names = document->dog.photos.mid(0, wanted);
    store::RefreshPictures(form.App.DataFolder, names);
    std::vector<QImage> further;
    for (const QString& name : names) {
        try {
            further.push_back(toolkit::LoadPicture(store::PicturePath(form.App.DataFolder, name),
                                                   QSize(PhotoSide, PhotoSide) * 4));
        } catch (const Failure&) {
        }
    }
    PrintSaleDocument(*document, dog.picture, printer, further);
}

} // namespace reports
