#include "reports/SaleDocument.h"

#include "app/Form1.h"
#include "app/ShownDog.h"
#include "core/Failure.h"
#include "core/Texts.h"

#include <QDir>
#include <QPrinter>
#include <QTextDocument>
#include <QUrl>

using core::Failure;
namespace err = core::err;

namespace reports {

namespace {

const char* const NotSold = "This dog is not sold yet!!";

QString escaped(const QString& text) {
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

QString line(const QString& caption, const QString& value) {
    return QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(escaped(caption), escaped(value));
}

} // namespace

QString SaleDocumentHtml(const records::SaleDocument& document, bool withPhoto) {
    const records::DogDetails& d = document.dog.details;
    QString html = QStringLiteral("<html><body>");
    html += QStringLiteral("<h1>Sale Document No. %1</h1>").arg(document.number);
    const records::ShopDetails& shop = document.shop;
    html += QStringLiteral("<p><b>%1</b><br>%2<br>Phone: %3<br>Licence number: %4</p>")
                .arg(escaped(shop.name), escaped(shop.address), escaped(shop.phone),
                     escaped(shop.licence));
    const QString soldOn = document.dog.soldAt.isValid()
                               ? records::ShortDateText(document.dog.soldAt.date())
                               : QString();
    html += QStringLiteral("<p>Date of sale: %1</p>").arg(escaped(soldOn));
    html += QStringLiteral("<h2>The dog</h2>");
    if (withPhoto) {
        html += QStringLiteral("<p><img src=\"photo\" width=\"240\"></p>");
    }
    html += QStringLiteral("<table>");
    html += line(QStringLiteral("File No.:"), QString::number(document.dog.fileNumber));
    html += line(QStringLiteral("Name:"), document.dog.name);
    html += line(QStringLiteral("Breed:"), document.breed);
    html += line(QStringLiteral("Sex:"), d.sex);
    html += line(QStringLiteral("Date of birth:"), records::ShortDateText(d.born));
    html += line(QStringLiteral("Colour and markings:"), d.colour);
    html += line(QStringLiteral("Microchip:"), d.microchip);
    html += line(QStringLiteral("Registration number:"), d.registration);
    html += QStringLiteral("</table>");
    html += QStringLiteral("<h2>Origin</h2><table>");
    html += line(QStringLiteral("Supplier:"), d.supplier);
    // The day the reports count the dog bought; an entry date that is no date as it stands.
    const QDate acquired =
        records::AcquiredOn(d.acquired, records::EntryDateOf(document.dog.entryDate));
    html +=
        line(QStringLiteral("Acquired on:"), acquired.isValid() ? records::ShortDateText(acquired)
                                                                : document.dog.entryDate.trimmed());
    html += QStringLiteral("</table>");
    html += QStringLiteral("<h2>Health</h2>");
    if (d.health.empty()) {
        html += QStringLiteral("<p>No entries.</p>");
    } else {
        html += QStringLiteral("<ul>");
        for (const records::HealthEntry& entry : d.health) {
            QString text = records::ShortDateText(entry.date) + QLatin1Char(' ') + entry.kind;
            if (!entry.product.isEmpty()) {
                text += QStringLiteral(": ") + entry.product;
            }
            if (entry.nextDue.isValid()) {
                text += QStringLiteral("; next due ") + records::ShortDateText(entry.nextDue);
            }
            html += QStringLiteral("<li>%1</li>").arg(escaped(text));
        }
        html += QStringLiteral("</ul>");
    }
    html += QStringLiteral("<h2>Sale</h2><table>");
    html += line(QStringLiteral("Price:"), document.dog.salePrice);
    html += line(QStringLiteral("Buyer:"), d.buyer);
    html += line(QStringLiteral("Buyer address:"), d.buyerAddress);
    html += line(QStringLiteral("Buyer phone:"), d.buyerPhone);
    html += QStringLiteral("</table>");
    if (!shop.footer.isEmpty()) {
        html += QStringLiteral("<p>%1</p>").arg(escaped(shop.footer));
    }
    html += QStringLiteral("<p><br><br>____________________________ Seller"
                           "<br><br><br>____________________________ Buyer</p>");
    html += QStringLiteral("</body></html>");
    return html;
}

void PrintSaleDocument(const records::SaleDocument& document, const QImage& photo,
                       QPrinter& printer) {
    QTextDocument text;
    if (!photo.isNull()) {
        text.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("photo")), photo);
    }
    text.setHtml(SaleDocumentHtml(document, !photo.isNull()));
    text.print(&printer);
    if (printer.printerState() == QPrinter::Error) {
        throw Failure(err::PathFileAccess,
                      QStringLiteral("The sale document could not be printed on %1")
                          .arg(printer.outputFileName().isEmpty()
                                   ? printer.printerName()
                                   : QDir::toNativeSeparators(printer.outputFileName())));
    }
}

void onSaleDocumentChosen(Form1& form) {
    const app::ShownDog* shown = form.browsePanel().shownDog();
    if (!shown) {
        form.MsgBox(QString::fromLatin1(core::text::ChooseFirst));
        return;
    }
    const app::ShownDog dog = *shown;
    if (dog.record[core::SaleColumn].isEmpty()) {
        form.MsgBox(QString::fromLatin1(NotSold));
        return;
    }
    bool isNumber = false;
    const qint64 fileNumber = dog.record[core::FileNumberColumn].toLongLong(&isNumber);
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Sale document %1").arg(fileNumber));
    if (!form.services().printDialog->Print(&form, printer)) {
        return;
    }
    toolkit::Clock& clock = *form.services().clock;
    const std::optional<records::SaleDocument> document =
        isNumber ? records::ReadSaleDocument(form.App.Path, fileNumber,
                                             QDateTime(clock.Date(), clock.Time()))
                 : std::nullopt;
    if (!document) {
        // Deleted or changed by another till since the report was read.
        form.MsgBox(QString::fromLatin1(core::text::DataChanged));
        return;
    }
    PrintSaleDocument(*document, dog.picture, printer);
}

} // namespace reports
