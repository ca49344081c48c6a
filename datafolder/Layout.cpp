// Lays out a folder Ziduvo runs on: the picture folder with the default picture, the help
// document and an empty register. What is already there is kept, so laying out again never
// touches a shop's register or pictures.
#include "datafolder/Layout.h"

#include "core/Failure.h"
#include "records/DogTable.h"
#include "store/Paths.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>

namespace datafolder {

using core::Failure;
namespace err = core::err;

namespace {

// The default picture: a friendly cartoon dog, drawn here rather than taken from anywhere.
QImage drawDefaultDog() {
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(QColor(0xd8, 0xec, 0xf7));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x9c, 0xc9, 0x6b));
    p.drawRect(0, 190, 320, 50); // grass

    const QColor coat(0xf4, 0xf1, 0xea);
    const QColor patch(0x3a, 0x30, 0x2b);
    const QPen outline(QColor(0x2a, 0x22, 0x1e), 3);

    p.setPen(outline);
    p.setBrush(coat);
    p.drawEllipse(QRectF(120, 120, 150, 85));          // body
    p.drawRoundedRect(QRectF(140, 180, 22, 35), 8, 8); // legs
    p.drawRoundedRect(QRectF(230, 180, 22, 35), 8, 8);
    QPainterPath tail;
    tail.moveTo(265, 150);
    tail.cubicTo(300, 130, 295, 95, 285, 90);
    p.setBrush(Qt::NoBrush);
    p.drawPath(tail);

    p.setBrush(coat);
    p.drawEllipse(QRectF(60, 50, 110, 100)); // head
    p.setBrush(patch);
    p.drawEllipse(QRectF(50, 60, 34, 70)); // ears
    p.drawEllipse(QRectF(146, 60, 34, 70));
    p.drawEllipse(QRectF(170, 130, 40, 30)); // patch on the back
    p.setBrush(patch);
    p.drawEllipse(QRectF(90, 85, 10, 12)); // eyes
    p.drawEllipse(QRectF(130, 85, 10, 12));
    p.drawEllipse(QRectF(104, 108, 22, 14)); // nose
    p.setBrush(QColor(0xe8, 0x6f, 0x7c));
    p.drawEllipse(QRectF(108, 128, 14, 14)); // tongue
    p.setBrush(QColor(0xd2, 0x3b, 0x3b));
    p.drawRect(QRectF(82, 142, 66, 8)); // collar
    p.end();
    return image;
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The whole of a file that must be there and must not be empty.
QByteArray requiredContents(const QString& path, const QString& what) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw Failure(err::FileNotFound,
                      QCoreApplication::translate("datafolder", "Cannot read %1 %2: %3")
                          .arg(what, QDir::toNativeSeparators(path), file.errorString()));
    }
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty()) {
        throw Failure(err::FileNotFound, QCoreApplication::translate("datafolder", "%1 %2 is empty")
                                             .arg(what, QDir::toNativeSeparators(path)));
    }
    return bytes;
}

QByteArray fingerprint(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Writes a whole file under a temporary name and renames it into place, so a file is there
// either whole or not at all. A new file gets the permissions the account's umask allows.
void writeWhole(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw Failure(err::PathFileAccess,
                      QCoreApplication::translate("datafolder", "Cannot write %1: %2")
                          .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
}

void layOutDefaultPicture(const QString& source, const QString& destination) {
    if (QFileInfo::exists(destination)) {
        return;
    }
    if (!source.isEmpty()) {
        const QByteArray bytes = requiredContents(
            source, QCoreApplication::translate("datafolder", "the default picture"));
        writeWhole(destination, bytes);
        return;
    }
    QSaveFile file(destination);
    if (!file.open(QIODevice::WriteOnly) || !drawDefaultDog().save(&file, "JPG", 90) ||
        !file.commit()) {
        throw Failure(err::PathFileAccess, QCoreApplication::translate(
                                               "datafolder", "Cannot write the default picture %1")
                                               .arg(QDir::toNativeSeparators(destination)));
    }
}

void layOutRegister(const QString& source, const QString& destination) {
    if (QFileInfo::exists(destination)) {
        return;
    }
    if (source.isEmpty()) {
        records::CreateRegister(destination);
    } else {
        writeWhole(destination, requiredContents(source, QCoreApplication::translate(
                                                             "datafolder", "the empty register")));
    }
}

} // namespace

// Installs the help document. A newer document replaces the one there only while that is
// exactly the one laid out last time (its fingerprint is kept beside it): a document the shop
// has edited is never replaced.
void LayOutHelp(const QString& source, const QString& destination) {
    const QString stamp = destination + QStringLiteral(".laid-out");
    const QByteArray shipped =
        requiredContents(source, QCoreApplication::translate("datafolder", "the help document"));
    if (QFileInfo::exists(destination)) {
        const QByteArray present = contents(destination);
        if (present == shipped || fingerprint(present) != contents(stamp).trimmed()) {
            return;
        }
    }
    writeWhole(destination, shipped);
    writeWhole(stamp, fingerprint(shipped) + '\n');
}

void LayOut(const QString& folder, const LayoutSources& sources) {
    const QDir dir(folder);
    if (!dir.exists()) {
        throw Failure(err::PathNotFound,
                      QCoreApplication::translate("datafolder", "The folder %1 does not exist")
                          .arg(QDir::toNativeSeparators(folder)));
    }
    const QString pictures = QString::fromLatin1(PictureFolderName);
    if (!dir.mkpath(pictures)) {
        throw Failure(err::PathFileAccess, QCoreApplication::translate(
                                               "datafolder", "Cannot make the picture folder in %1")
                                               .arg(QDir::toNativeSeparators(folder)));
    }
    layOutDefaultPicture(
        sources.defaultPicture,
        dir.filePath(pictures + QLatin1Char('/') + QString::fromLatin1(DefaultPictureName)));
    LayOutHelp(sources.helpDocument, dir.filePath(QString::fromLatin1(HelpFileName)));
    layOutRegister(sources.emptyRegister,
                   dir.filePath(QString::fromLatin1(store::RegisterFileName)));
}

LayoutSources SourcesIn(const QString& laidOutFolder) {
    const QDir dir(laidOutFolder);
    return LayoutSources{dir.filePath(QString::fromLatin1(HelpFileName)),
                         dir.filePath(QString::fromLatin1(PictureFolderName) + QLatin1Char('/') +
                                      QString::fromLatin1(DefaultPictureName)),
                         dir.filePath(QString::fromLatin1(store::RegisterFileName))};
}

} // namespace datafolder
