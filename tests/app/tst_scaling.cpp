// The window on a high-density screen: a 1280x720 logical screen at 200% (QT_SCALE_FACTOR=2, the
// binary's own choice), at 150% (QT_SCALE_FACTOR=1.5) or by the desktop's own setting (a screen
// of 192 dots per inch, ZIDUVO_TEST_SCREEN_DPI=192). Every caption fits its control, the windows
// fit the screen, and the photographs, the chart and the icon are drawn for the screen's pixels.

#include "support/Harness.h"
#include "support/Modal.h"

#include "program/Start.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace testing_support;

namespace {

// The screen every test here runs on, in logical pixels.
constexpr QSize LogicalScreen{1280, 720};

// The scale the screen was set up at, by main().
double ScreenScale = 2;

// A caption as it is drawn: without the mark of its access key.
QString drawn(QString text) {
    text.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
    return text;
}

// Why a control's caption does not fit it; empty when it does.
QString cutCaption(QWidget* w) {
    const QFontMetrics metrics = w->fontMetrics();
    const QRect room = w->contentsRect();
    QString text;
    QRect need;
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        text = drawn(button->text());
        need = QRect(0, 0, metrics.horizontalAdvance(text), metrics.height());
    } else if (auto* frame = qobject_cast<QGroupBox*>(w)) {
        text = drawn(frame->title());
        need = QRect(0, 0, metrics.horizontalAdvance(text), 0);
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        if (!label->pixmap().isNull() || label->text().isEmpty()) {
            return QString();
        }
        text = drawn(label->text());
        need = metrics.boundingRect(
            room, int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0), text);
    } else {
        return QString();
    }
    if (need.width() <= room.width() && need.height() <= room.height()) {
        return QString();
    }
    return QStringLiteral("%1 \"%2\" needs %3x%4, has %5x%6")
        .arg(w->objectName(), text)
        .arg(need.width())
        .arg(need.height())
        .arg(room.width())
        .arg(room.height());
}

// How many 2x2 blocks of device pixels are not all of one colour: a picture drawn for a
// screen of twice the pixels has detail finer than a logical pixel; one drawn for a logical
// pixel and enlarged has none.
int finerThanALogicalPixel(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int blocks = 0;
    for (int y = 0; y + 1 < argb.height(); y += 2) {
        for (int x = 0; x + 1 < argb.width(); x += 2) {
            const QRgb p = argb.pixel(x, y);
            if (argb.pixel(x + 1, y) != p || argb.pixel(x, y + 1) != p ||
                argb.pixel(x + 1, y + 1) != p) {
                ++blocks;
            }
        }
    }
    return blocks;
}

void showAndWait(QWidget& window) {
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

} // namespace

class ScalingTest : public QObject {
    Q_OBJECT

private slots:
    void screenIsAsSetUp() {
        const QScreen* screen = QGuiApplication::primaryScreen();
        QCOMPARE(screen->geometry().size(), LogicalScreen);
        QCOMPARE(screen->devicePixelRatio(), ScreenScale);
    }

    // At the design size and made larger, every label's, button's and frame's caption is whole.
    void everyCaptionFitsItsControl_data() {
        QTest::addColumn<QSize>("grown"); // beyond the design size
        QTest::newRow("design size") << QSize(0, 0);
        QTest::newRow("larger") << QSize(400, 150);
    }
    void everyCaptionFitsItsControl() {
        QFETCH(QSize, grown);
        Harness h;
        Form1& f = *h.form;
        showAndWait(f);
        f.resize(f.size() + grown);
        QCoreApplication::processEvents();
        QStringList cut;
        int measured = 0;
        for (toolkit::Control* c : f.Controls()) {
            const QString why = cutCaption(c->widget());
            if (!why.isEmpty()) {
                cut << why;
            }
            measured += qobject_cast<QLabel*>(c->widget()) ||
                        qobject_cast<QAbstractButton*>(c->widget()) ||
                        qobject_cast<QGroupBox*>(c->widget());
        }
        QVERIFY(measured > 20);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
        // The menus' titles fit the menu bar.
        QMenuBar* bar = f.menuBar();
        for (QAction* menu : bar->actions()) {
            QVERIFY2(bar->rect().contains(bar->actionGeometry(menu)), qPrintable(menu->text()));
        }
    }

    // The window opens on the screen whole, and can never be made larger than it must be.
    void windowFitsTheScreen() {
        Harness h;
        Form1& f = *h.form;
        showAndWait(f);
        const QRect room = f.screen()->availableGeometry();
        QVERIFY(f.minimumSizeHint().width() <= LogicalScreen.width());
        QVERIFY(f.minimumSizeHint().height() <= LogicalScreen.height());
        QVERIFY2(room.contains(f.frameGeometry()),
                 qPrintable(QStringLiteral("%1x%2").arg(f.width()).arg(f.height())));
    }

    // The other windows open no larger than the screen.
    void otherWindowsFitTheScreen_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("modal");
        QTest::newRow("Dog List") << "MenDogList" << false;
        QTest::newRow("purchases and sales register") << "MenSalesRegister" << true;
        QTest::newRow("stock and profit") << "MenStock" << true;
        QTest::newRow("vaccinations due") << "MenDue" << true;
        QTest::newRow("shop details") << "MenShop" << true;
    }
    void otherWindowsFitTheScreen() {
        QFETCH(QString, action);
        QFETCH(bool, modal);
        Harness h;
        showAndWait(*h.form);
        const QSize room = h.form->screen()->availableGeometry().size();
        QSize opened;
        QString title;
        if (modal) {
            onNextModal([&](QWidget* d) {
                opened = d->size();
                title = d->windowTitle();
                static_cast<QDialog*>(d)->reject();
            });
        }
        h.form->findChild<QAction*>(action)->trigger();
        if (!modal) {
            QWidget* window = QApplication::activeWindow();
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->isVisible() && w != h.form && w->isWindow()) {
                    window = w;
                }
            }
            QVERIFY(window && window != h.form);
            opened = window->size();
            title = window->windowTitle();
            window->close();
        }
        QVERIFY(!opened.isEmpty());
        QVERIFY2(
            opened.width() <= room.width() && opened.height() <= room.height(),
            qPrintable(
                QStringLiteral("%1: %2x%3").arg(title).arg(opened.width()).arg(opened.height())));
    }

    // A large photograph is read at the size of the box in the screen's pixels, not in logical
    // pixels, so it is shown as sharp as the screen allows.
    void photographsAreReadForTheScreensPixels() {
        Harness h;
        Form1& f = *h.form;
        showAndWait(f);
        const QString big = h.folder.file(QStringLiteral("big.png"));
        writeLargePicture(big, Qt::blue, QSize(4000, 3000));
        toolkit::Image* box = f.browsePanel().reportPicture();
        QCOMPARE(box->size(), QSize(212, 280));
        const QImage read = box->ReadPicture(big);
        const QSize screenPixels(qRound(212 * ScreenScale), qRound(280 * ScreenScale));
        QCOMPARE(read.size(),
                 QSize(4000, 3000).scaled(screenPixels, Qt::KeepAspectRatioByExpanding));
        QVERIFY(read.width() > 2 * 212 * 0.75 && read.height() >= screenPixels.height());
    }

    // The chart is drawn for the screen's pixels: its picture has the screen's pixel ratio and
    // detail finer than a logical pixel.
    void chartIsDrawnForTheScreensPixels() {
        Harness h;
        showAndWait(*h.form);
        QImage chart;
        qreal ratio = 0;
        QSize logical;
        onNextModal([&](QWidget* d) {
            QWidget* view = d->findChild<QWidget*>(QStringLiteral("MonthsChart"));
            if (view) {
                const QPixmap drawn = view->grab();
                ratio = drawn.devicePixelRatio();
                chart = drawn.toImage();
                logical = view->size();
            }
            static_cast<QDialog*>(d)->reject();
        });
        h.form->findChild<QAction*>(QStringLiteral("MenStock"))->trigger();
        QVERIFY(!chart.isNull());
        QCOMPARE(ratio, ScreenScale);
        QVERIFY(std::abs(chart.width() - logical.width() * ScreenScale) <= 1);
        if (ScreenScale == 2) {
            QVERIFY(finerThanALogicalPixel(chart) > 0);
        }
    }

    // The icon carries a drawing of as many pixels as a title bar's icon has on this screen.
    void iconIsDrawnForTheScreensPixels() {
        const QIcon icon = program::ProgramIcon();
        const QPixmap shown = icon.pixmap(QSize(24, 24), ScreenScale);
        QCOMPARE(shown.devicePixelRatio(), ScreenScale);
        QCOMPARE(shown.size(), QSize(qRound(24 * ScreenScale), qRound(24 * ScreenScale)));
        if (ScreenScale == 2) {
            QVERIFY(finerThanALogicalPixel(shown.toImage()) > 0);
        }
    }
};

int main(int argc, char* argv[]) {
    // A screen of 1280x720 logical pixels: at the scale QT_SCALE_FACTOR asks (200% when it is
    // not set), or, with ZIDUVO_TEST_SCREEN_DPI, at the scale a screen of that density gives.
    const QByteArray dpi = qgetenv("ZIDUVO_TEST_SCREEN_DPI");
    int logicalDpi = 96;
    if (!dpi.isEmpty()) {
        logicalDpi = dpi.toInt();
        ScreenScale = logicalDpi / 96.0;
        qunsetenv("QT_SCALE_FACTOR");
    } else {
        if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) {
            qputenv("QT_SCALE_FACTOR", "2");
        }
        ScreenScale = qgetenv("QT_SCALE_FACTOR").toDouble();
    }
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) {
        return 2;
    }
    file.write(QStringLiteral(R"({"screens": [{"name": "wide", "x": 0, "y": 0,
        "width": %1, "height": %2, "logicalDpi": %3, "logicalBaseDpi": 96}]})")
                   .arg(qRound(LogicalScreen.width() * ScreenScale))
                   .arg(qRound(LogicalScreen.height() * ScreenScale))
                   .arg(logicalDpi)
                   .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    QApplication app(argc, argv);
    ScalingTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_scaling.moc"
