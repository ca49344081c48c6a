#pragma once

// register.conf: where a data folder's register is when it lives on a PostgreSQL server.

#include "core/Names.h"

#include <QString>
#include <memory>

namespace store {

// The name of the register's settings file in a data folder. A folder that holds it keeps its
// register on a PostgreSQL server; without it, the register is the file Rivodi.mdb.
inline const char* const RegisterConfName = core::name::RegisterConf;

// Where a PostgreSQL register is, as register.conf says ([postgresql] host, port, dbname, user,
// sslmode). Never a password: the client library reads it from the user's ~/.pgpass or
// PGPASSFILE.
struct ServerSettings {
    QString host;
    int port = 5432;
    QString dbname;
    QString user;
    QString sslmode;
    // "shop on the server host:port", for messages.
    QString describe() const;
};

// True when the data folder holds register.conf: its register is on a PostgreSQL server, and a
// Rivodi.mdb beside it is not the register.
bool RegisterOnServer(const QString& dataFolder);

// Reads register.conf in the data folder; null when the folder has none. A file that cannot be
// read, or that names no database, is a failure naming it.
std::unique_ptr<ServerSettings> ReadRegisterConf(const QString& dataFolder);
// Writes register.conf into the data folder.
void WriteRegisterConf(const QString& dataFolder, const ServerSettings& settings);

} // namespace store
