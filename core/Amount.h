#pragma once

// An amount of money as the assistant typed it into a cost or a price, read as a number by
// every part that adds amounts up (the dog list's stock value, the reports). Currency signs and
// blanks are left out; "." and "," may each be the decimal or the thousands separator:
// "1,500", "1.500" and "1500" are 1500, "1500.50", "1.500,50" and "1,500.50" are 1500.5. A
// separator that comes once, followed by exactly three digits, separates thousands. A text that
// is no amount ("", "ask", "1,50,0") gives nullopt, never 0.

#include <QString>
#include <QStringList>
#include <algorithm>
#include <optional>

namespace core {

namespace amount_detail {

// Digits in groups of three after the first of one to three: "1.500.000" as "1500000".
inline std::optional<QString> groupedDigits(const QString& text, QChar separator) {
    const QStringList groups = text.split(separator);
    QString digits;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const qsizetype length = groups[i].size();
        if ((i == 0 && (length < 1 || length > 3)) || (i > 0 && length != 3)) {
            return std::nullopt;
        }
        digits += groups[i];
    }
    return digits;
}

} // namespace amount_detail

inline std::optional<double> ReadAmount(const QString& typed) {
    QString text;
    for (const QChar c : typed) {
        if (c.isSpace() || c.category() == QChar::Symbol_Currency) {
            continue;
        }
        text += c;
    }
    bool negative = false;
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))) {
        negative = text.front() == QLatin1Char('-');
        text.remove(0, 1);
    }
    for (const QChar c : text) {
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != QLatin1Char('.') &&
            c != QLatin1Char(',')) {
            return std::nullopt;
        }
    }
    const qsizetype lastDot = text.lastIndexOf(QLatin1Char('.'));
    const qsizetype lastComma = text.lastIndexOf(QLatin1Char(','));
    QString whole = text;
    QString fraction;
    if (lastDot >= 0 && lastComma >= 0) {
        // Both: the last one written is the decimal separator, the other separates thousands.
        const qsizetype decimal = std::max(lastDot, lastComma);
        const QChar thousands = lastDot > lastComma ? QLatin1Char(',') : QLatin1Char('.');
        fraction = text.mid(decimal + 1);
        const auto digits = amount_detail::groupedDigits(text.left(decimal), thousands);
        if (!digits) {
            return std::nullopt;
        }
        whole = *digits;
    } else if (lastDot >= 0 || lastComma >= 0) {
        const QChar separator = lastDot >= 0 ? QLatin1Char('.') : QLatin1Char(',');
        const qsizetype first = text.indexOf(separator);
        const qsizetype last = std::max(lastDot, lastComma);
        if (first != last || text.size() - last - 1 == 3) {
            // More than once, or once before exactly three digits: thousands.
            const auto digits = amount_detail::groupedDigits(text, separator);
            if (!digits) {
                return std::nullopt;
            }
            whole = *digits;
        } else {
            whole = text.left(last);
            fraction = text.mid(last + 1);
        }
    }
    if (fraction.contains(QLatin1Char('.')) || fraction.contains(QLatin1Char(',')) ||
        (whole.isEmpty() && fraction.isEmpty())) {
        return std::nullopt;
    }
    bool ok = false;
    const double value = QString(whole.isEmpty() ? QStringLiteral("0") : whole)
                             .append(fraction.isEmpty() ? QString() : QLatin1Char('.') + fraction)
                             .toDouble(&ok);
    if (!ok) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

} // namespace core
