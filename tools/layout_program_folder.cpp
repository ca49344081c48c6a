// Lays out Ziduvo's program folder at build time: the picture folder with the default picture,
// the help document and an empty register. The register and the pictures already there are left
// exactly as they are, so building again never touches a shop's register or pictures; the help
// document is brought up to date unless the shop has edited it.
#include "core/Failure.h"
#include "datafolder/Layout.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <program folder> <help document>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make the folder %s\n", argv[1]);
        return 1;
    }
    try {
        datafolder::LayOut(folder,
                           datafolder::LayoutSources{QString::fromLocal8Bit(argv[2]), {}, {}});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
