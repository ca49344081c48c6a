#pragma once

// Setting up a register on a PostgreSQL server, for the data folder whose register.conf names
// it. Each is one transaction: on failure it throws core::Failure and the database is left as
// it was. Each returns what it did, in a sentence for the person who ran it.

#include <QString>

namespace records {

// Makes dogdata (the same fifteen columns in the same order as Rivodi.mdb, file numbers from an
// identity column) and the picture table in the empty database register.conf names.
QString InitPostgresRegister(const QString& dataFolder);

// Copies the data folder's Rivodi.mdb, every dog with its file number, and the pictures of its
// dogpic folder into the database register.conf names, making the tables first when the
// database is empty. The database must hold no dog yet. File numbers given later continue
// above every number Rivodi.mdb ever gave.
QString CopyRegisterToPostgres(const QString& dataFolder);

} // namespace records
