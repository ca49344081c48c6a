/*
 * Builds the paths of the register and of the pictures under a data folder. PicturePath turns a
 * name into a path only when IsPictureName accepts it, and throws otherwise, so no name can reach
 * outside the picture folder.
 */
#include "store/Paths.h"

#include "core/Failure.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

using core::Failure;
namespace err = core::err;

namespace store {

bool IsPictureName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
        return false;
    }
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QChar(u'\0'))) {
        return false;
    }
    // The limit counts bytes in the file system's encoding, not characters: 100 characters of
    // three bytes each make 300 bytes and are refused.
    return QFile::encodeName(name).size() <= 255;
}

QString PictureFolder(const QString& dataFolder) {
    return dataFolder + QDir::separator() + QString::fromLatin1(core::name::PictureFolder);
}

QString PicturePath(const QString& dataFolder, const QString& pictureName) {
    if (!IsPictureName(pictureName)) {
        throw Failure(
            err::FileNotFound,
            QCoreApplication::translate("records", "Not a picture name: \"%1\"").arg(pictureName));
    }
    return PictureFolder(dataFolder) + QDir::separator() + pictureName;
}

QString RegisterPath(const QString& dataFolder) {
    return dataFolder + QDir::separator() + QString::fromLatin1(RegisterFileName);
}

} // namespace store
