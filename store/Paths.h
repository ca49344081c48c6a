#pragma once

// The places of the register and its pictures in a data folder, and which names may name a
// picture there.

#include "core/Names.h"

#include <QString>

namespace store {

// The register's file name in the data folder.
inline const char* const RegisterFileName = core::name::RegisterFile;
QString RegisterPath(const QString& dataFolder);
// The picture folder "dogpic" of the data folder.
QString PictureFolder(const QString& dataFolder);
// A picture's path in the picture folder, by its bare name. A name that is not a picture name
// (IsPictureName) names no file there: it is thrown as core::Failure FileNotFound, as a missing
// picture, and never becomes a path.
QString PicturePath(const QString& dataFolder, const QString& pictureName);
// True when name can name a picture: a bare file name of at most 255 bytes, without '/', '\',
// NUL, and not "." or "..". A name from the register or the server that fails this is never
// followed, written or read: the picture counts as missing.
bool IsPictureName(const QString& name);

} // namespace store
