#pragma once

// Setting up a register on a PostgreSQL server, for the data folder whose register.conf names
// it. Each is one transaction: on failure it throws core::Failure and the database is left as
// it was. Each returns what it did, in a sentence for the person who ran it.

#include <QString>
#include <functional>

namespace store {

// Makes dogdata (the same fifteen columns in the same order as Rivodi.mdb, file numbers from an
// identity column) and the picture table in the empty database register.conf names.
QString InitPostgresRegister(const QString& dataFolder);

// Copies the data folder's Rivodi.mdb, every dog with its file number, and the pictures of its
// dogpic folder into the database register.conf names, making the tables first when the
// database is empty. The database must hold no dog and no deleted dog yet; one that holds
// exactly what the copy would write (a copy made before) is left as it is, and that is what the
// sentence returned says. File numbers given later continue above every number Rivodi.mdb ever
// gave and every number the server gave already: the server's counter is only ever raised.
// Rows go to the server in batches of several hundred; progress, when given, is told after each
// batch of dogs how many are copied out of how many.
using CopyProgress = std::function<void(qint64 copied, qint64 total)>;
QString CopyRegisterToPostgres(const QString& dataFolder, const CopyProgress& progress = {});

} // namespace store
