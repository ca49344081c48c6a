// Saves a picture of the X screen it runs on, or of one window of it given by its id; the
// end-to-end test uses it to keep screenshots of the real program.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s <png file> [window id]\n", argv[0]);
        return 2;
    }
    const WId window = argc == 3 ? WId(QByteArray(argv[2]).toULongLong()) : 0;
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPixmap shot = screen ? screen->grabWindow(window) : QPixmap();
    if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "could not take the screenshot\n");
        return 1;
    }
    return 0;
}
