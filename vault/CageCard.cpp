/*
 * Lays out a cage card as a list of text and photo items placed in millimetres, for whoever draws
 * a CageCard. LayOutCageCard works down the page from the top margin: name, photo box, breed, sex,
 * birth date, microchip, price, then vaccinations newest first, as many as fit above the bottom
 * margin. Sizes are set for A6 and scaled by the page width, so an A5 card is the same layout
 * about 1.41 times larger.
 */
#include "vault/CageCard.h"

#include "core/Amount.h"
#include "core/Dates.h"

#include <QCoreApplication>
#include <algorithm>

namespace vault {

namespace {

// The height of a line of letters of that size, in millimetres (a point is 1/72 inch).
qreal lineHeight(qreal points) {
    // A point is 25.4/72 mm, and 1.3 adds room between lines: 10 pt gives about 4.59 mm.
    return points * 25.4 / 72.0 * 1.3;
}

// The asking price as the card says it.
QString priceLine(const QString& asking, const QString& currency) {
    // An empty or unreadable amount gives "Price on request".
    const std::optional<double> amount = core::ReadAmount(asking.trimmed());
    return amount ? QCoreApplication::translate("vault", "Price: %1")
                        .arg(core::MoneyText(*amount, currency))
                  : QCoreApplication::translate("vault", "Price on request");
}

QString vaccinationLine(const records::HealthEntry& entry) {
    QString line = core::ShortDateText(entry.date);
    if (!entry.product.isEmpty()) {
        // The space is added only when there is date text before the product.
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + entry.product;
    }
    if (entry.nextDue.isValid()) {
        line += QCoreApplication::translate("vault", "; next due %1")
                    .arg(core::ShortDateText(entry.nextDue));
    }
    return line;
}

} // namespace

QSizeF CardPage(CardSize size) {
    // Any size other than A5 gets the A6 page.
    return size == CardSize::A5 ? QSizeF(148, 210) : QSizeF(105, 148);
}

QStringList CardSizeNames() {
    return {QCoreApplication::translate("vault", "A6 (105 \u00d7 148 mm)"),
            QCoreApplication::translate("vault", "A5 (148 \u00d7 210 mm)")};
}

QStringList CageCard::texts() const {
    QStringList lines;
    for (const CardItem& item : items) {
        if (item.kind == CardItem::Text) {
            lines << item.text;
        }
    }
    return lines;
}

// The sexes as stored, shown on the card in the language shown.
[[maybe_unused]] const char* const CardSexes[] = {QT_TRANSLATE_NOOP("vault", "Male"),
                                                  QT_TRANSLATE_NOOP("vault", "Female")};

CageCard LayOutCageCard(const QString& name, const QString& breed,
                        const records::DogDetails& details, CardSize size,
                        const QString& currency) {
    CageCard card;
    card.size = size;
    card.page = CardPage(size);
    // Everything is drawn for A6 and grows with the page.
    const qreal scale = card.page.width() / CardPage(CardSize::A6).width();
    const qreal margin = 6 * scale;
    const qreal gap = 2 * scale;
    const qreal width = card.page.width() - 2 * margin;
    const qreal bottom = card.page.height() - margin;
    qreal top = margin;
    // Each line takes the full width between the margins at the current top, then moves top down
    // by its own height.
    const auto line = [&](const QString& text, qreal points, bool bold, bool centred = false) {
        const qreal height = lineHeight(points * scale);
        card.items.push_back({CardItem::Text, QRectF(margin, top, width, height), text,
                              points * scale, bold, centred});
        top += height;
    };

    line(name, 20, true, true);
    top += gap;
    // The photo box is 0.34 of the page height: about 50.3 mm on A6.
    const qreal photoHeight = card.page.height() * 0.34;
    card.items.push_back(
        {CardItem::Photo, QRectF(margin, top, width, photoHeight), QString(), 0, false, true});
    top += photoHeight + gap;

    const auto field = [](const char* caption, const QString& value) {
        return QCoreApplication::translate("vault", caption) + QLatin1Char(' ') + value;
    };
    line(field(QT_TRANSLATE_NOOP("vault", "Breed:"), breed), 10, false);
    line(field(QT_TRANSLATE_NOOP("vault", "Sex:"),
               details.sex.isEmpty()
                   ? QString()
                   : QCoreApplication::translate("vault", details.sex.toUtf8().constData())),
         10, false);
    line(field(QT_TRANSLATE_NOOP("vault", "Born:"), core::ShortDateText(details.born)), 10, false);
    line(field(QT_TRANSLATE_NOOP("vault", "Microchip:"), details.microchip), 10, false);
    top += gap;
    line(priceLine(details.askingPrice, currency), 16, true);
    top += gap;

    line(QCoreApplication::translate("vault", "Vaccinations"), 10, true);
    std::vector<records::HealthEntry> vaccinations;
    for (const records::HealthEntry& entry : details.health) {
        if (entry.kind == QLatin1String("Vaccination")) {
            vaccinations.push_back(entry);
        }
    }
    // Newest first; an entry without a date last.
    std::stable_sort(vaccinations.begin(), vaccinations.end(),
                     [](const records::HealthEntry& a, const records::HealthEntry& b) {
                         // Dated entries come before undated ones and newer before older; the
                         // stable sort keeps record order among equals.
                         return a.date.isValid() && (!b.date.isValid() || a.date > b.date);
                     });
    if (vaccinations.empty()) {
        line(QCoreApplication::translate("vault", "None recorded"), 8.5, false);
        return card;
    }
    const qreal entryHeight = lineHeight(8.5 * scale);
    // Whole lines left between top and the bottom margin; the 1e-6 keeps an exact fit from
    // rounding down.
    const auto room = [&] { return qsizetype((bottom - top + 1e-6) / entryHeight); };
    const qsizetype count = qsizetype(vaccinations.size());
    // All of them when they fit; else as many as fit with a line saying how many more there are.
    const qsizetype shown = count <= room() ? count : std::max<qsizetype>(0, room() - 1);
    for (qsizetype i = 0; i < shown; ++i) {
        line(vaccinationLine(vaccinations[std::size_t(i)]), 8.5, false);
    }
    // After room()-1 lines, one line is still free; only when nothing at all fits is the count
    // line left out too.
    if (shown < count && room() > 0) {
        line(QCoreApplication::translate("vault", "and %1 earlier").arg(count - shown), 8.5, false);
    }
    return card;
}

} // namespace vault
