/*
 * Reads a CSV file's bytes into records: Read decodes the bytes, works out the separator from the
 * decoded text, then splits that text into records. Decode chooses the encoding from a byte-order
 * mark; without one it tries UTF-8 and falls back to Windows-1252. Parse is a single pass that
 * tracks whether it is inside quotes and counts physical lines, so each record knows the line it
 * starts on. RegisterText undoes the apostrophe the writer's CellText adds, and is applied to each
 * cell separately.
 */
#include "csv/Reader.h"

#include "csv/Writer.h"

#include <QStringDecoder>
#include <optional>

namespace csv {

namespace {

// Windows-1252's characters for the bytes 0x80 to 0x9F (the others are Latin-1's); the five
// bytes it leaves unassigned read as their C1 control characters.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The toolkit's codec is used when it exists and decodes without error; otherwise each byte is
// mapped by hand, 0x80 to 0x9F through the table (0x85 becomes Cp1252High[5]) and every other byte
// as the code point of the same value.
QString decodeWindows1252(const QByteArray& bytes) {
    QStringDecoder decoder("Windows-1252");
    if (decoder.isValid()) {
        QString text = decoder.decode(bytes);
        if (!decoder.hasError()) {
            return text;
        }
    }
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text += QChar(b >= 0x80 && b < 0xA0 ? Cp1252High[b - 0x80] : char16_t(b));
    }
    return text;
}

} // namespace

QString Decode(const QByteArray& bytes) {
    QString text;
    const std::optional<QStringConverter::Encoding> marked =
        QStringConverter::encodingForData(bytes);
    if (marked && *marked != QStringConverter::Utf8) {
        // UTF-16 or UTF-32, as a spreadsheet writes "Unicode text": its mark is taken off.
        QStringDecoder decoder(*marked);
        text = decoder.decode(bytes);
    } else {
        // encodingForData is given no fallback here, so marked is set only by a byte-order mark;
        // for UTF-8 the three mark bytes are dropped before decoding.
        const QByteArray body = marked ? bytes.mid(3) : bytes;
        QStringDecoder utf8(QStringDecoder::Utf8);
        text = utf8.decode(body);
        // A single invalid UTF-8 sequence anywhere sends the whole body to Windows-1252, so one
        // file is never decoded with two encodings.
        if (utf8.hasError()) {
            text = decodeWindows1252(body);
        }
    }
    // NUL is no character of any text the register keeps; the export leaves it out as well.
    text.remove(QChar(u'\0'));
    return text;
}

// Only the first line is counted. A doubled quote flips quoted twice and leaves it unchanged. Ties
// go to the comma, and a semicolon beats a tab when their counts are equal: "a;b,c;d" has 2
// semicolons to 1 comma and gives ';'.
QChar SniffSeparator(const QString& text) {
    qsizetype commas = 0;
    qsizetype semicolons = 0;
    qsizetype tabs = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (!quoted && (c == QLatin1Char('\n') || c == QLatin1Char('\r'))) {
            break;
        } else if (!quoted) {
            commas += c == QLatin1Char(',');
            semicolons += c == QLatin1Char(';');
            tabs += c == QLatin1Char('\t');
        }
    }
    if (semicolons > commas && semicolons >= tabs) {
        return QLatin1Char(';');
    }
    if (tabs > commas && tabs > semicolons) {
        return QLatin1Char('\t');
    }
    return QLatin1Char(',');
}

std::vector<Record> Parse(const QString& text, QChar separator) {
    std::vector<Record> records;
    Record record;
    QString field;
    bool quoted = false;
    bool anything = false; // the record holds a field or a separator
    qint64 line = 1;
    record.line = 1;
    // A record is kept only when it saw a field, a separator or a quote, so blank lines add
    // nothing, while a line holding just "" still gives one empty field.
    auto endRecord = [&] {
        if (anything || !field.isEmpty()) {
            record.fields << field;
            records.push_back(std::move(record));
        }
        record = Record{};
        field.clear();
        anything = false;
    };
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < size && text[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // A line break inside quotes stays part of the field but still advances the line
                // count, with CR LF counted once, so the next record's line number stays right.
                if (c == QLatin1Char('\n') ||
                    (c == QLatin1Char('\r') &&
                     (i + 1 >= size || text[i + 1] != QLatin1Char('\n')))) {
                    ++line;
                }
                field += c;
            }
        } else if (c == QLatin1Char('"') && field.isEmpty()) {
            quoted = true;
            anything = true;
        } else if (c == separator) {
            record.fields << field;
            field.clear();
            anything = true;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < size && text[i + 1] == QLatin1Char('\n')) {
                ++i;
            }
            endRecord();
            ++line;
            record.line = line;
        } else {
            field += c;
            anything = true;
        }
    }
    // Flushes a last record that has no line break after it; after a trailing break, nothing is
    // pending and no empty record is added.
    endRecord();
    return records;
}

std::vector<Record> Read(const QByteArray& bytes) {
    const QString text = Decode(bytes);
    return Parse(text, SniffSeparator(text));
}

QString RegisterText(const QString& cell) {
    // The apostrophe comes off only when CellText applied to the rest gives back this cell:
    // "'=Rex" loses it, while "'Quoted' Bella" keeps it.
    if (cell.startsWith(QLatin1Char('\'')) && CellText(cell.mid(1)) == cell) {
        return cell.mid(1);
    }
    return cell;
}

} // namespace csv
