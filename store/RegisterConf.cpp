#include "store/RegisterConf.h"

#include "core/Failure.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>
#include <iterator>
#include <map>

using core::Failure;
namespace err = core::err;

namespace store {

QString ServerSettings::describe() const {
    const QString server = host.isEmpty() ? QStringLiteral("localhost") : host;
    return QCoreApplication::translate("records", "%1 on the server %2:%3")
        .arg(dbname, server)
        .arg(port);
}

bool RegisterOnServer(const QString& dataFolder) {
    return QFileInfo::exists(dataFolder + QDir::separator() +
                             QString::fromLatin1(RegisterConfName));
}

namespace {

const char* const Section = "postgresql";
// The keys register.conf may give under [postgresql].
const char* const Keys[] = {"host", "port", "dbname", "user", "sslmode"};
const char* const SslModes[] = {"disable", "allow",     "prefer",
                                "require", "verify-ca", "verify-full"};

QString confPath(const QString& dataFolder) {
    return dataFolder + QDir::separator() + QString::fromLatin1(RegisterConfName);
}

// Control characters, and format characters (a zero-width space, a direction mark), which a
// value shows nowhere but the server would take as part of it.
bool hasControl(const QString& value) {
    return std::any_of(value.begin(), value.end(), [](QChar c) {
        return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
    });
}

bool isKey(const QString& key) {
    return std::any_of(std::begin(Keys), std::end(Keys),
                       [&](const char* known) { return key == QLatin1String(known); });
}

// A blank followed by '#' or ';' in a value: a comment written after a value, which would be
// taken as part of it.
bool holdsComment(const QString& value) {
    for (qsizetype i = 1; i < value.size(); ++i) {
        if ((value[i] == QLatin1Char('#') || value[i] == QLatin1Char(';')) &&
            value[i - 1].isSpace()) {
            return true;
        }
    }
    return false;
}

// Why a key of register.conf cannot take value; empty when it can. Every value reaches the
// client library as one quoted option, so a value is never read as more options; what is
// refused here is what the option itself cannot mean.
QString refusal(const QString& key, const QString& value) {
    if (hasControl(value)) {
        return QCoreApplication::translate("records", "a control or format character");
    }
    if (key == QLatin1String("host")) {
        // One host name, address or socket folder; a list of hosts, or quotes and '=' that
        // could only come from options pasted into the value, are not one host. Only a socket
        // folder (a path) may hold blanks.
        static const QString notInHost = QStringLiteral(",;'\"\\=");
        const bool folder = value.startsWith(QLatin1Char('/'));
        for (const QChar c : value) {
            if ((c.isSpace() && !folder) || notInHost.contains(c)) {
                return QCoreApplication::translate(
                           "records", "'%1', which no host name, address or socket folder holds")
                    .arg(c.isSpace() ? QStringLiteral(" ") : QString(c));
            }
        }
    } else if (key == QLatin1String("port")) {
        bool ok = false;
        const int port = value.toInt(&ok);
        const bool digits =
            std::all_of(value.begin(), value.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (!digits || !ok || port <= 0 || port > 65535) {
            return QCoreApplication::translate("records", "no port number");
        }
    } else if (key == QLatin1String("sslmode")) {
        if (std::none_of(std::begin(SslModes), std::end(SslModes),
                         [&](const char* mode) { return value == QLatin1String(mode); })) {
            return QCoreApplication::translate(
                "records", "none of disable, allow, prefer, require, verify-ca, "
                           "verify-full");
        }
    }
    return QString();
}

} // namespace

std::unique_ptr<ServerSettings> ReadRegisterConf(const QString& dataFolder) {
    const QString path = confPath(dataFolder);
    if (!QFileInfo::exists(path)) {
        return nullptr;
    }
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!QFileInfo(path).isReadable() || !file.open(QIODevice::ReadOnly)) {
        throw Failure(err::PathFileAccess, QCoreApplication::translate(
                                               "records", "The register settings %1 cannot be read")
                                               .arg(shown));
    }
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (file.error() != QFileDevice::NoError || utf8.hasError()) {
        throw Failure(err::PathFileAccess,
                      QCoreApplication::translate(
                          "records", "The register settings %1 are not readable settings")
                          .arg(shown));
    }

    // Lines "key=value" under "[postgresql]", each value taken whole as it stands (blanks at
    // its ends dropped): no quoting, no escapes and no lists, so what the file shows is what
    // reaches the server.
    std::map<QString, QString> values;
    QString section;
    int lineNumber = 0;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        ++lineNumber;
        QString line = raw;
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')) ||
            trimmed.startsWith(QLatin1Char(';'))) {
            continue;
        }
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            section = trimmed.mid(1, trimmed.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
        if (equals <= 0) {
            throw Failure(err::PathFileAccess,
                          QCoreApplication::translate(
                              "records", "The register settings %1 are not readable settings: "
                                         "line %2 is no key=value")
                              .arg(shown)
                              .arg(lineNumber));
        }
        const QString key = trimmed.left(equals).trimmed();
        const QString value = trimmed.mid(equals + 1).trimmed();
        if (key == QLatin1String("password")) {
            throw Failure(err::PathFileAccess,
                          QCoreApplication::translate(
                              "records", "The register settings %1 hold a password: keep it in "
                                         "~/.pgpass instead, and remove it from the file")
                              .arg(shown));
        }
        // A key the program does not know (a misspelt one, another case, an option of the
        // client library it does not pass on), or one outside [postgresql], would be left
        // unused without a word and the till would connect elsewhere.
        if (section != QLatin1String(Section) || !isKey(key)) {
            throw Failure(err::PathFileAccess,
                          QCoreApplication::translate(
                              "records", "The register settings %1 are not readable settings: "
                                         "line %2 gives \"%3\", which is none of the settings "
                                         "host, port, dbname, user and sslmode under "
                                         "[postgresql]")
                              .arg(shown)
                              .arg(lineNumber)
                              .arg(key));
        }
        if (!values.emplace(key, value).second) {
            throw Failure(err::PathFileAccess,
                          QCoreApplication::translate(
                              "records", "The register settings %1 give %2 twice (line %3): "
                                         "keep one")
                              .arg(shown, key)
                              .arg(lineNumber));
        }
        if (holdsComment(value)) {
            throw Failure(err::PathFileAccess,
                          QCoreApplication::translate(
                              "records", "The register settings %1 give %2 a value with a "
                                         "comment after it (line %3): comments go on lines of "
                                         "their own, starting with # or ;")
                              .arg(shown, key)
                              .arg(lineNumber));
        }
        const QString why = refusal(key, value);
        if (!why.isEmpty()) {
            throw Failure(err::PathFileAccess,
                          QCoreApplication::translate(
                              "records", "The register settings %1 give %2 a value it cannot "
                                         "take: %3 holds %4")
                              .arg(shown, key, value, why));
        }
    }

    auto settings = std::make_unique<ServerSettings>();
    const auto value = [&](const char* key) {
        const auto found = values.find(QString::fromLatin1(key));
        return found == values.end() ? QString() : found->second;
    };
    settings->host = value("host");
    settings->dbname = value("dbname");
    settings->user = value("user");
    settings->sslmode = value("sslmode");
    if (const QString port = value("port"); !port.isEmpty()) {
        settings->port = port.toInt();
    }
    if (settings->dbname.isEmpty()) {
        throw Failure(err::PathFileAccess,
                      QCoreApplication::translate(
                          "records", "The register settings %1 name no database (dbname in "
                                     "[postgresql])")
                          .arg(shown));
    }
    return settings;
}

void WriteRegisterConf(const QString& dataFolder, const ServerSettings& settings) {
    const QString path = confPath(dataFolder);
    const QString shown = QDir::toNativeSeparators(path);
    QString text = QStringLiteral("[%1]\n").arg(QLatin1String(Section));
    const auto add = [&](const char* key, const QString& value) {
        const QString name = QString::fromLatin1(key);
        const QString why = refusal(name, value);
        if (!why.isEmpty() || holdsComment(value) || value != value.trimmed()) {
            throw Failure(err::PathFileAccess,
                          QCoreApplication::translate(
                              "records", "Cannot write the register settings %1: %2 cannot "
                                         "take %3")
                              .arg(shown, name, value));
        }
        text += name + QLatin1Char('=') + value + QLatin1Char('\n');
    };
    add("host", settings.host);
    add("port", QString::number(settings.port));
    add("dbname", settings.dbname);
    add("user", settings.user);
    if (!settings.sslmode.isEmpty()) {
        add("sslmode", settings.sslmode);
    }
    QSaveFile file(path);
    const QByteArray bytes = text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw Failure(err::PathFileAccess, QCoreApplication::translate(
                                               "records", "Cannot write the register settings %1")
                                               .arg(shown));
    }
}

} // namespace store
