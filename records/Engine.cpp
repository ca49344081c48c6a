/*
 * Reads and writes the register settings, an INI file in the data folder whose [postgresql] group
 * names a server, and picks the engine from it. EngineFor uses PostgreSQL when that file exists
 * and SQLite at the register path otherwise. RowReader::text hands out UTF-8 views of stored
 * values.
 */
#include "records/Engine.h"

#include "records/DogTable.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

using core::Failure;
namespace err = core::err;

namespace records {

QByteArrayView RowReader::text(int ordinal) const {
    const QVariant stored = value(ordinal);
    if (stored.isNull()) {
        return QByteArrayView();
    }
    // The bytes are kept in m_text so the view outlives this call; the next call to text()
    // replaces them and so ends the last view.
    m_text = stored.toString().toUtf8();
    // A stored empty string gives a non-null view of "", so callers can tell it from the null view
    // returned for a null value.
    return QByteArrayView(m_text.isNull() ? "" : m_text.constData(), m_text.size());
}

QString ServerSettings::describe() const {
    // An empty host is shown as localhost, e.g. "shop on the server localhost:5432".
    const QString server = host.isEmpty() ? QStringLiteral("localhost") : host;
    return QStringLiteral("%1 on the server %2:%3").arg(dbname, server).arg(port);
}

bool RegisterOnServer(const QString& dataFolder) {
    return QFileInfo::exists(dataFolder + QDir::separator() +
                             QString::fromLatin1(RegisterConfName));
}

std::unique_ptr<ServerSettings> ReadRegisterConf(const QString& dataFolder) {
    const QString path = dataFolder + QDir::separator() + QString::fromLatin1(RegisterConfName);
    // No file means no server: EngineFor falls back to SQLite.
    if (!QFileInfo::exists(path)) {
        return nullptr;
    }
    const QString shown = QDir::toNativeSeparators(path);
    if (!QFileInfo(path).isReadable()) {
        throw Failure(err::PathFileAccess,
                      QStringLiteral("The register settings %1 cannot be read").arg(shown));
    }
    QSettings conf(path, QSettings::IniFormat);
    if (conf.status() != QSettings::NoError) {
        throw Failure(
            err::PathFileAccess,
            QStringLiteral("The register settings %1 are not readable settings").arg(shown));
    }
    conf.beginGroup(QStringLiteral("postgresql"));
    auto settings = std::make_unique<ServerSettings>();
    settings->host = conf.value(QStringLiteral("host")).toString();
    settings->dbname = conf.value(QStringLiteral("dbname")).toString();
    settings->user = conf.value(QStringLiteral("user")).toString();
    settings->sslmode = conf.value(QStringLiteral("sslmode")).toString();
    const QVariant port = conf.value(QStringLiteral("port"));
    // An absent port leaves the port the settings were made with; one such as "54x" or 70000
    // throws.
    if (port.isValid()) {
        bool ok = false;
        settings->port = port.toString().toInt(&ok);
        if (!ok || settings->port <= 0 || settings->port > 65535) {
            throw Failure(err::PathFileAccess,
                          QStringLiteral("The register settings %1 give no port number: %2")
                              .arg(shown, port.toString()));
        }
    }
    // contains() looks inside the [postgresql] group opened above, so only a password there is
    // refused.
    if (conf.contains(QStringLiteral("password"))) {
        throw Failure(err::PathFileAccess,
                      QStringLiteral("The register settings %1 hold a password: keep it in "
                                     "~/.pgpass instead, and remove it from the file")
                          .arg(shown));
    }
    if (settings->dbname.isEmpty()) {
        throw Failure(err::PathFileAccess,
                      QStringLiteral("The register settings %1 name no database (dbname in "
                                     "[postgresql])")
                          .arg(shown));
    }
    return settings;
}

void WriteRegisterConf(const QString& dataFolder, const ServerSettings& settings) {
    const QString path = dataFolder + QDir::separator() + QString::fromLatin1(RegisterConfName);
    QSettings conf(path, QSettings::IniFormat);
    conf.beginGroup(QStringLiteral("postgresql"));
    conf.setValue(QStringLiteral("host"), settings.host);
    conf.setValue(QStringLiteral("port"), settings.port);
    conf.setValue(QStringLiteral("dbname"), settings.dbname);
    conf.setValue(QStringLiteral("user"), settings.user);
    // sslmode is left out when empty, while port is always written.
    if (!settings.sslmode.isEmpty()) {
        conf.setValue(QStringLiteral("sslmode"), settings.sslmode);
    }
    conf.endGroup();
    // sync() writes the file now, so status() reports a failed write here.
    conf.sync();
    if (conf.status() != QSettings::NoError) {
        throw Failure(err::PathFileAccess, QStringLiteral("Cannot write the register settings %1")
                                               .arg(QDir::toNativeSeparators(path)));
    }
}

std::unique_ptr<Engine> EngineFor(const QString& dataFolder) {
    // A settings file that exists but is faulty throws from ReadRegisterConf and never falls back
    // to SQLite.
    if (const auto settings = ReadRegisterConf(dataFolder)) {
        return PostgresEngineFor(*settings);
    }
    return SqliteEngineFor(RegisterPath(dataFolder));
}

} // namespace records
