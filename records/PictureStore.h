#pragma once

// Pictures of a register kept on a PostgreSQL server live in its table dogpictures (name,
// bytes, content hash), so every till sees the same photographs; each till keeps a copy of
// them in its own dogpic folder. A register in Rivodi.mdb keeps its pictures as files only, and
// then these do nothing.

#include <QByteArray>
#include <QString>

namespace records {

// The content hash the picture table keeps: SHA-256, in hexadecimal.
QString PictureHash(const QByteArray& bytes);

// Makes the copy in dogpic of the picture named name the register's own: written (by rename)
// when it is missing or its bytes differ. True when the local copy is the register's picture
// afterwards, or when the register keeps no pictures. Never throws: a till that cannot reach
// the server keeps showing its own copy.
bool RefreshPicture(const QString& dataFolder, const QString& name) noexcept;

// Stores the picture in dogpic named name into the register, in a transaction of its own,
// replacing a picture of that name. Failures are thrown as core::Failure 75 naming the picture.
void StorePicture(const QString& dataFolder, const QString& name);

} // namespace records
