#include "csv/RecordColumns.h"

#include <QRegularExpression>
#include <functional>

namespace csv {

namespace {

// The labels of a health entry's parts after its head.
const QString GivenByLabel = QStringLiteral("given by ");
const QString NextDueLabel = QStringLiteral("next due ");

// A text of a health entry as the cell holds it: a backslash, a semicolon and the line breaks
// written with a backslash in front.
QString escapedHealthText(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u';':
            out += QLatin1String("\\;");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The escapes of a cell's text taken out: "\\", "\;", "\n", "\r" and "\ ". A backslash before
// anything else is a backslash, as an earlier export wrote it.
QString unescapedHealthText(const QString& text) {
    if (!text.contains(QLatin1Char('\\'))) {
        return text;
    }
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const char16_t next = text[i + 1].unicode();
            const char16_t plain = next == u'n'                                    ? u'\n'
                                   : next == u'r'                                  ? u'\r'
                                   : next == u'\\' || next == u';' || next == u' ' ? next
                                                                                   : u'\0';
            if (plain != u'\0') {
                out += QChar(plain);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// One line of a cell cut into its parts at each "; " whose semicolon has no backslash in front.
QStringList healthParts(const QString& line) {
    QStringList parts;
    QString part;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == QLatin1Char('\\') && i + 1 < line.size()) {
            part += c;
            part += line[++i];
        } else if (c == QLatin1Char(';') && i + 1 < line.size() &&
                   line[i + 1] == QLatin1Char(' ')) {
            parts << part;
            part.clear();
            ++i;
        } else {
            part += c;
        }
    }
    parts << part;
    return parts;
}

QString healthCellLine(const core::HealthEntry& e) {
    // The head: the date, the kind, and the product after ": " (also without a kind, so that a
    // product is never taken for a kind or a date).
    QString head = DateCell(e.date);
    if (!e.kind.isEmpty()) {
        head += (head.isEmpty() ? QString() : QStringLiteral(" ")) + escapedHealthText(e.kind);
    }
    if (!e.product.isEmpty()) {
        head += QStringLiteral(": ") + escapedHealthText(e.product);
    }
    QStringList parts;
    if (!head.isEmpty() || (e.givenBy.isEmpty() && !e.nextDue.isValid())) {
        // Empty before a note alone, so that the note is not read as the head.
        parts << head;
    }
    if (!e.givenBy.isEmpty()) {
        parts << GivenByLabel + escapedHealthText(e.givenBy);
    }
    if (e.nextDue.isValid()) {
        parts << NextDueLabel + DateCell(e.nextDue);
    }
    if (!e.note.isEmpty() || parts == QStringList{QString()}) {
        QString note = escapedHealthText(e.note);
        for (const QString& label : {GivenByLabel, NextDueLabel}) {
            if (note.startsWith(label)) {
                const qsizetype blank = label.indexOf(QLatin1Char(' '));
                note.replace(blank, 1, QStringLiteral("\\ "));
            }
        }
        parts << note;
    }
    return parts.join(QStringLiteral("; "));
}

// The head of a line: "<date> <kind>: <product>", each part only when given.
void readHealthHead(const QString& head, core::HealthEntry& entry,
                    const std::function<QDate(const QString&)>& dateOf) {
    static const QRegularExpression leadingDate(QStringLiteral("\\A(\\d{4}-\\d{1,2}-\\d{1,2})"));
    QString rest = head;
    const QRegularExpressionMatch date = leadingDate.match(rest);
    if (date.hasMatch()) {
        entry.date = dateOf(date.captured(1));
        rest = rest.mid(date.capturedLength(1));
        if (rest.startsWith(QLatin1Char(' '))) {
            rest = rest.mid(1);
        }
    }
    const qsizetype colon = rest.indexOf(QStringLiteral(": "));
    if (colon >= 0) {
        const QString kind = unescapedHealthText(rest.left(colon)).trimmed();
        if (kind.isEmpty() || core::HealthKinds().contains(kind)) {
            entry.kind = kind;
            entry.product = unescapedHealthText(rest.mid(colon + 2));
            return;
        }
    }
    const QString whole = unescapedHealthText(rest);
    if (core::HealthKinds().contains(whole.trimmed())) {
        entry.kind = whole.trimmed();
    } else {
        // A product without a kind, as an earlier export or a spreadsheet writes it.
        entry.product = date.hasMatch() ? whole.trimmed() : whole;
    }
}

} // namespace

QString HealthCell(const std::vector<core::HealthEntry>& entries) {
    QStringList lines;
    for (const core::HealthEntry& entry : entries) {
        lines << healthCellLine(entry);
    }
    return lines.join(QLatin1Char('\n'));
}

std::vector<core::HealthEntry> ReadHealthCell(const QString& cell, QString* badDate) {
    std::vector<core::HealthEntry> entries;
    if (cell.trimmed().isEmpty()) {
        return entries;
    }
    const auto dateOf = [&](const QString& text) {
        const QDate date = ReadDateCell(text);
        if (!date.isValid() && badDate->isEmpty()) {
            *badDate = text.trimmed();
        }
        return date;
    };
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\n|\\r"));
    for (const QString& line : cell.split(lineBreak, Qt::SkipEmptyParts)) {
        if (line.trimmed().isEmpty()) {
            continue;
        }
        core::HealthEntry entry;
        bool givenBy = false;
        bool nextDue = false;
        QStringList notes;
        const QStringList parts = healthParts(line);
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const QString& part = parts[i];
            if (part.startsWith(GivenByLabel) && !givenBy && notes.isEmpty()) {
                givenBy = true;
                entry.givenBy = unescapedHealthText(part.mid(GivenByLabel.size()));
            } else if (part.startsWith(NextDueLabel) && !nextDue && notes.isEmpty()) {
                nextDue = true;
                entry.nextDue = dateOf(part.mid(NextDueLabel.size()));
            } else if (i == 0) {
                readHealthHead(part, entry, dateOf);
            } else {
                notes << unescapedHealthText(part);
            }
        }
        // An earlier export wrote a note's own "; " as it stood.
        entry.note = notes.join(QStringLiteral("; "));
        entries.push_back(entry);
    }
    return entries;
}

} // namespace csv
