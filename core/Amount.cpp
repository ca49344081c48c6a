/*
 * Reads typed costs as numbers and writes amounts as money text. ReadAmount first strips blanks,
 * currency signs and a leading minus. It then picks a reading by which of comma and full stop
 * appear, and gives no value for anything it cannot place. AmountText writes plain amounts, while
 * MoneyText adds the shop's symbol or the locale's own. The text form of MoneyText falls back to
 * the typed text when it does not read as an amount.
 */
#include "core/Amount.h"

#include <QLocale>

namespace core {

namespace {

// The empty text is not digits, so an empty group or fraction fails: "1,,500" and "12." give no
// amount.
bool allDigits(QStringView text) {
    if (text.isEmpty()) {
        return false;
    }
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    return true;
}

// Digit groups of three after the first (of one to three digits), split at separator.
bool groupedThousands(const QString& whole, QChar separator) {
    // "1,500,000" splits into "1", "500" and "000" and passes. "1500,000" fails on its four-digit
    // first group, and text without the separator fails for having a single group.
    const QStringList groups = whole.split(separator);
    if (groups.size() < 2 || groups.first().size() > 3 || !allDigits(groups.first())) {
        return false;
    }
    for (qsizetype i = 1; i < groups.size(); ++i) {
        if (groups[i].size() != 3 || !allDigits(groups[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<double> ReadAmount(const QString& typed) {
    QString text;
    for (const QChar c : typed) {
        // Blanks and signs anywhere are dropped, so "£ 1 500" reads as 1500.
        if (c.isSpace() || c.category() == QChar::Symbol_Currency) {
            continue;
        }
        text += c;
    }
    bool negative = false;
    // Only a minus at the very front counts; a minus anywhere else later fails the digit check.
    if (text.startsWith(QLatin1Char('-'))) {
        negative = true;
        text.remove(0, 1);
    }
    if (text.isEmpty()) {
        return std::nullopt;
    }
    const qsizetype commas = text.count(QLatin1Char(','));
    const qsizetype dots = text.count(QLatin1Char('.'));
    QString whole = text;
    QString fraction;
    // "1.500,50" has its last comma after its last full stop, so the comma is decimal. The whole
    // part "1.500" is checked as groups, and the text reads as 1500.50. "1,2.5" fails, since "2"
    // is not a group of three.
    if (commas > 0 && dots > 0) {
        // Both: the last one is the decimal separator, the other groups thousands.
        const QChar decimal =
            text.lastIndexOf(QLatin1Char(',')) > text.lastIndexOf(QLatin1Char('.'))
                ? QLatin1Char(',')
                : QLatin1Char('.');
        const QChar grouping = decimal == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
        // A second decimal separator, as in "1.500,5,0", is rejected.
        if (text.count(decimal) != 1) {
            return std::nullopt;
        }
        const qsizetype at = text.indexOf(decimal);
        whole = text.left(at);
        fraction = text.mid(at + 1);
        if (!groupedThousands(whole, grouping) || !allDigits(fraction)) {
            return std::nullopt;
        }
        whole.remove(grouping);
    } else if (commas + dots > 0) {
        const QChar separator = commas > 0 ? QLatin1Char(',') : QLatin1Char('.');
        // Three digits after a single separator read as thousands, so "1,500" is 1500 and never
        // 1.5.
        if (groupedThousands(text, separator)) {
            // "1,500", "1.500", "1.500.000": thousands.
            whole = text;
            whole.remove(separator);
        } else if (commas + dots == 1) {
            const qsizetype at = text.indexOf(separator);
            whole = text.left(at);
            fraction = text.mid(at + 1);
            if (whole.isEmpty()) {
                whole = QStringLiteral("0");
            }
            if (!allDigits(whole) || !allDigits(fraction)) {
                return std::nullopt;
            }
        } else {
            // Several separators that are not thousand groups, such as "1.2.3", give no amount.
            return std::nullopt;
        }
    } else if (!allDigits(text)) {
        return std::nullopt;
    }
    if (!allDigits(whole)) {
        return std::nullopt;
    }
    bool ok = false;
    const QString plain = fraction.isEmpty() ? whole : whole + QLatin1Char('.') + fraction;
    const double amount = plain.toDouble(&ok);
    if (!ok) {
        return std::nullopt;
    }
    return negative ? -amount : amount;
}

QString AmountText(double amount) {
    // This uses the system locale, not the locale MoneyText is given.
    return QLocale::system().toString(amount, 'f', 2);
}

QString CurrencySymbol(const QString& shopSymbol, const QLocale& locale) {
    const QString symbol = shopSymbol.trimmed();
    // A symbol of blanks only counts as none.
    return symbol.isEmpty() ? locale.currencySymbol(QLocale::CurrencySymbol) : symbol;
}

QString MoneyText(double amount, const QString& shopSymbol, const QLocale& locale) {
    const QString symbol = CurrencySymbol(shopSymbol, locale);
    QString text = locale.toCurrencyString(amount, symbol, 2);
    // A symbol that does not end in a currency sign where it meets the digits ("CHF", "Fr.") is
    // kept apart from them by a no-break space, as "£" and "€" need not be.
    const qsizetype at = symbol.isEmpty() ? -1 : text.indexOf(symbol);
    if (at >= 0) {
        const qsizetype after = at + symbol.size();
        const auto plain = [](QChar c) { return c.category() != QChar::Symbol_Currency; };
        if (after < text.size() && text[after].isDigit() && plain(symbol.back())) {
            text.insert(after, QChar(0x00a0));
        } else if (at > 0 && text[at - 1].isDigit() && plain(symbol.front())) {
            text.insert(at, QChar(0x00a0));
        }
    }
    return text;
}

QString MoneyText(const QString& typed, const QString& shopSymbol, const QLocale& locale) {
    const std::optional<double> amount = ReadAmount(typed);
    // An unreadable text comes back exactly as typed, never as "0.00".
    return amount ? MoneyText(*amount, shopSymbol, locale) : typed;
}

} // namespace core
