#include "csv/Writer.h"

#include "core/Failure.h"

#include <QFileDevice>
#include <QIODevice>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>

namespace csv {

namespace {

bool needsQuotes(const QString& value) {
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        if (u == u'"' || u == u',' || u == u'\r' || u == u'\n') {
            return true;
        }
    }
    return false;
}

// A text a spreadsheet would read as a number, a sign in front at most: "-12", "+3.5".
bool isPlainNumber(const QString& value) {
    static const QRegularExpression number(
        QStringLiteral("\\A[+-]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)\\z"));
    return number.match(value).hasMatch();
}

// A spreadsheet runs a cell that begins with one of these as a formula (or, after a tab or a
// carriage return, may strip them and run what follows).
bool startsLikeAFormula(const QString& value) {
    if (value.isEmpty()) {
        return false;
    }
    switch (value.front().unicode()) {
    case u'=':
    case u'+':
    case u'-':
    case u'@':
    case u'\t':
    case u'\r':
        return !isPlainNumber(value);
    default:
        return false;
    }
}

constexpr qsizetype ChunkSize = 1 << 16; // characters gathered before one write

} // namespace

QString CellText(const QString& value) {
    QString text = value;
    text.remove(QChar(u'\0'));
    // A text that begins with an apostrophe gets one more, so that the reader, which takes off
    // the apostrophe in front of formula-like text, gives it back as it was.
    if (startsLikeAFormula(text) || text.startsWith(QLatin1Char('\''))) {
        text.prepend(QLatin1Char('\''));
    }
    return text;
}

void AppendField(QString& line, const QString& value) {
    if (!needsQuotes(value)) {
        line += value;
        return;
    }
    line += QLatin1Char('"');
    for (const QChar c : value) {
        if (c == QLatin1Char('"')) {
            line += QLatin1Char('"');
        }
        line += c;
    }
    line += QLatin1Char('"');
}

Writer::Writer(QIODevice& out, Failed failed) : m_out(out), m_failed(std::move(failed)) {
    m_text.reserve(ChunkSize + 4096);
    m_text += QChar(0xFEFF); // the byte-order mark, so spreadsheet programs read UTF-8
}

void Writer::cell(const QString& value) {
    if (m_rowStarted) {
        m_text += QLatin1Char(',');
    }
    m_rowStarted = true;
    if (!value.isEmpty()) {
        AppendField(m_text, CellText(value));
    }
}

void Writer::row(const QStringList& cells) {
    for (const QString& value : cells) {
        cell(value);
    }
}

void Writer::endRow() {
    m_text += QLatin1String("\r\n");
    m_rowStarted = false;
    if (m_text.size() >= ChunkSize) {
        flush();
    }
}

void Writer::finish() {
    flush();
}

void Writer::flush() {
    const QByteArray bytes = m_text.toUtf8();
    errno = 0;
    if (m_out.write(bytes) != bytes.size()) {
        // A file device keeps the system's reason for a failed write to itself when it is a
        // QSaveFile; errno has it.
        const int code = errno;
        const auto* file = qobject_cast<QFileDevice*>(&m_out);
        const QString why = file && file->error() == QFileDevice::NoError && code != 0
                                ? QString::fromLocal8Bit(std::strerror(code))
                                : m_out.errorString();
        m_failed(why);
        throw core::Failure(core::err::PathFileAccess, why);
    }
    m_text.clear();
}

void WriteTable(QIODevice& out, const QList<QStringList>& rows, const Writer::Failed& failed) {
    Writer writer(out, failed);
    for (const QStringList& row : rows) {
        writer.row(row);
        writer.endRow();
    }
    writer.finish();
}

} // namespace csv
