#pragma once

// Pictures of a register kept on a PostgreSQL server live in its table dogpictures (name,
// bytes, content hash), so every till sees the same photographs; each till keeps a copy of
// them in its own dogpic folder. A register in Rivodi.mdb keeps its pictures as files only, and
// then these do nothing.

#include "store/Paths.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace store {

// The filter of the chooser of a picture or photograph.
inline const char* const PictureFilter = "DOGPICTURE (*.JPG) |*.JPG";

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

// The pictures of those names in dogpic made the register's own, as RefreshPicture makes one,
// asking the server in two statements whatever their number. Never throws.
void RefreshPictures(const QString& dataFolder, const QStringList& names) noexcept;

// Of the register's pictures, by name with the content hash it keeps, the names whose copy in
// dogpic is missing or holds other bytes, each once; a name that is no picture's name
// (store::IsPictureName) is never one of them. For a read that asks for the hashes with its own
// statement and then for the bytes of these.
QStringList StalePictureCopies(const QString& dataFolder,
                               const std::vector<std::pair<QString, QString>>& hashes);
// Makes bytes, the register's picture named name, the till's copy in dogpic, as RefreshPicture
// writes it; false when it cannot be written or name is no picture's name.
bool KeepPictureCopy(const QString& dataFolder, const QString& name, const QByteArray& bytes);

// Copies a chosen picture into the picture folder through a temporary file, so an interrupted
// copy never leaves half a picture. A different picture of the same name is replaced only when
// mayReplace, asked with the name, says so: false is returned when it does not. A copy that cannot
// be made (a symbolic link or a folder of that name, a read-only namesake, no picture folder, no
// source) throws a core::Failure whose description names the file and the picture folder.
bool CopyPicture(const QString& source, const QString& destination,
                 const std::function<bool(const QString&)>& mayReplace);

// The question before a different picture of that name is replaced.
QString ReplacePictureQuestion(const QString& name);

// Places the chosen picture file source in the picture folder of dataFolder under name, as the
// entry panel's "CHOICE" does: the name must be a picture's name (else failure 75, naming the
// file and the folder); on a server the register's picture of that name comes first (so the
// question is about it), then the file is copied (CopyPicture) unless it is that very file, and
// stored in the register (StorePicture, failure 75). False when mayReplace kept the other
// picture of that name. Whether the file is a picture at all is the caller's to check first.
bool PlaceChosenPicture(const QString& dataFolder, const QString& source, const QString& name,
                        const std::function<bool(const QString&)>& mayReplace);

} // namespace store
