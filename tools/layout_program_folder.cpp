// Lays out Ziduvo's program folder: the picture folder with the default picture, the help
// document and an empty register. The register and the pictures already there are left exactly
// as they are, so building or installing again never touches a shop's register or pictures; the
// help document is brought up to date unless the shop has edited it.
#include "records/DogTable.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <cstdio>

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

QByteArray fingerprint(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

bool writeWhole(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// Installs the help document. A newer document replaces the one there only while that is
// exactly the one laid out last time (its fingerprint is kept beside it): a document the shop
// has edited is never replaced.
bool layOutHelp(const QString& source, const QString& destination) {
    const QString stamp = destination + QStringLiteral(".laid-out");
    const QByteArray shipped = contents(source);
    if (shipped.isEmpty()) {
        return false;
    }
    if (QFileInfo::exists(destination)) {
        const QByteArray present = contents(destination);
        if (present == shipped || fingerprint(present) != contents(stamp).trimmed()) {
            return true;
        }
    }
    return writeWhole(destination, shipped) && writeWhole(stamp, fingerprint(shipped) + '\n');
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <program folder> <help document>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString help = QString::fromLocal8Bit(argv[2]);
    const QDir dir(folder);

    if (!dir.mkpath(QStringLiteral("dogpic"))) {
        std::fprintf(stderr, "cannot make the picture folder in %s\n", argv[1]);
        return 1;
    }
    const QString snoopy = dir.filePath(QStringLiteral("dogpic/snoopy.jpg"));
    if (!QFileInfo::exists(snoopy) && !drawDefaultDog().save(snoopy, "JPG", 90)) {
        std::fprintf(stderr, "cannot write the default picture %s\n", qPrintable(snoopy));
        return 1;
    }
    if (!layOutHelp(help, dir.filePath(QStringLiteral("zezezereze.html")))) {
        std::fprintf(stderr, "cannot copy the help document into %s\n", argv[1]);
        return 1;
    }
    try {
        records::CreateRegister(records::RegisterPath(QDir::toNativeSeparators(folder)));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
