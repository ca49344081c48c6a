#include "program/Startup.h"

#include "program/Language.h"
#include "program/Start.h"
#include "register/Backup.h"

#include <QApplication>
#include <QBuffer>
#include <QFontMetrics>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QWindow>
#include <cstdio>
#include <dlfcn.h>
#include <optional>
#include <thread>

namespace program {

namespace {

// The system's font configuration, the largest single part of the start (its files are parsed
// anew by every program), read on a thread of its own while the window system is reached: the
// window's first caption needs it. The fonts' library is Qt's own, already loaded; without it
// Qt finds its fonts otherwise and nothing is read ahead.
class FontConfigurationAhead {
public:
    FontConfigurationAhead() {
        using Init = int (*)();
        if (auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit"))) {
            m_thread = std::thread(init);
        }
    }
    ~FontConfigurationAhead() { wait(); }
    FontConfigurationAhead(const FontConfigurationAhead&) = delete;
    FontConfigurationAhead& operator=(const FontConfigurationAhead&) = delete;
    // Until the configuration is read; Qt then finds it ready.
    void wait() {
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

private:
    std::thread m_thread;
};

// What the window's first frame needs that a thread of its own can ready while the window is
// built: the font database, read from the font configuration, with the matching of the
// application's font against it (kept for every thread), then the picture formats' plugins. The
// style draws the first frame's group boxes from a picture of its own, and finding the reader of
// any picture loads every picture format's plugin (and the libraries they need) to ask it.
class FirstFrameAhead {
public:
    FirstFrameAhead()
        : m_thread([] {
              QFontMetrics(QGuiApplication::font()).height();
              QByteArray nothing;
              QBuffer device(&nothing);
              QImageReader(&device, "png").canRead();
          }) {}
    ~FirstFrameAhead() { m_thread.join(); }
    FirstFrameAhead(const FirstFrameAhead&) = delete;
    FirstFrameAhead& operator=(const FirstFrameAhead&) = delete;

private:
    std::thread m_thread;
};

// Runs work once, right after the window's first frame: queued behind the exposure that draws
// the frame and hands it to the window system.
class AfterFirstFrame : public QObject {
public:
    AfterFirstFrame(QWindow* window, std::function<void()> work)
        : QObject(window), m_work(std::move(work)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(object)->isExposed()) {
            object->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    const std::function<void()> work = std::move(m_work);
                    deleteLater();
                    work();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> m_work;
};

void RunAfterFirstFrame(QWidget& window, std::function<void()> work) {
    window.winId(); // the window system's window, not yet on screen, to watch
    new AfterFirstFrame(window.windowHandle(), std::move(work));
}

// A picture of the style's own, read the first time it is drawn or measured.
class StylePictureWhenUsed : public QIconEngine {
public:
    StylePictureWhenUsed(const QStyle* style, QStyle::StandardPixmap which, const QWidget* widget)
        : m_style(style), m_which(which), m_widget(const_cast<QWidget*>(widget)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("ziduvo-style-picture"); }
    QIconEngine* clone() const override { return new StylePictureWhenUsed(*this); }

private:
    const QIcon& icon() {
        if (!m_read) {
            m_icon = m_style ? m_style->standardIcon(m_which, nullptr, m_widget) : QIcon();
            m_read = true;
        }
        return m_icon;
    }

    QPointer<const QStyle> m_style;
    QStyle::StandardPixmap m_which;
    QPointer<QWidget> m_widget;
    QIcon m_icon;
    bool m_read = false;
};

// The Fusion style. The menu bar's button for menus that do not fit, seldom shown, reads its
// picture when it is first drawn: read when the menu bar is made, finding the reader of its
// pictures loaded every picture format's plugin there, in the middle of building the window.
class ProgramStyle : public QProxyStyle {
public:
    ProgramStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (which == SP_ToolBarHorizontalExtensionButton && !option) {
            return QIcon(new StylePictureWhenUsed(baseStyle(), which, widget));
        }
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

} // namespace

void SetUpApplication(QApplication& app) {
    Q_UNUSED(app);
    QApplication::setApplicationName(QStringLiteral("Ziduvo"));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(DesktopId));
    QApplication::setWindowIcon(ProgramIcon());
    QApplication::setStyle(new ProgramStyle);
}

Shop::Shop(const QString& dataFolder)
    : backupChooser(&windowPlaces), services{&messageBoxes, &fileChooser,  &helpViewer,
                                             &clock,        dataFolder,    &saveChooser,
                                             &rowChooser,   &printDialog,  &backupChooser,
                                             &progress,     &windowPlaces, &textAsker},
      window(services) {}

int Main(int argc, char* argv[], const std::function<void(QWidget*)>& shown) {
    QCoreApplication::setApplicationName(QStringLiteral("Ziduvo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZIDUVO_VERSION));

    // The command line is read before the window system is reached, so --help, --version and
    // a mistyped option need no display.
    CommandLine commandLine;
    {
        QCoreApplication early(argc, argv);
        commandLine = ParseCommandLine(QCoreApplication::arguments());
        // Setting up a server register needs no window either.
        if (commandLine.action == CommandLine::Action::InitPostgresql ||
            commandLine.action == CommandLine::Action::CopyRegisterToPostgresql) {
            return RunRegisterCommand(commandLine, toolkit::ExecutableFolder());
        }
    }
    switch (commandLine.action) {
    case CommandLine::Action::ShowHelp:
    case CommandLine::Action::ShowVersion:
        std::fputs(qUtf8Printable(commandLine.output), stdout);
        return 0;
    case CommandLine::Action::Refuse:
        std::fputs(qUtf8Printable(commandLine.output), stderr);
        return 2;
    case CommandLine::Action::Run:
    case CommandLine::Action::InitPostgresql:
    case CommandLine::Action::CopyRegisterToPostgresql:
        break;
    }

    FontConfigurationAhead fonts;
    QApplication app(argc, argv);
    SetUpApplication(app);
    fonts.wait();
    const FirstFrameAhead firstFrame;
    LoadLanguage(toolkit::ExecutableFolder());

    toolkit::QtMessageBoxes messageBoxes;
    const QString dataFolder =
        OpenDataFolder(RequestedDataFolder(commandLine), toolkit::ExecutableFolder(), messageBoxes);
    if (dataFolder.isEmpty()) {
        return 1; // the assistant was told why
    }
    toolkit::SystemClock clock;
    return ShowWindow(dataFolder, messageBoxes, clock, shown);
}

int ShowWindow(const QString& dataFolder, toolkit::MessageBoxes& messageBoxes,
               toolkit::Clock& clock, const std::function<void(QWidget*)>& shown) {
    // A register of an older schema version is brought up to date before anything reads it.
    MissingAtStart missing;
    const RegisterAtStart atStart = UpgradeRegister(dataFolder, messageBoxes, clock, &missing);
    if (atStart == RegisterAtStart::End) {
        return 1; // the assistant was told why, or chose to end
    }

    // The register's shape is read while the window is built, for the check once it is drawn.
    std::optional<RegisterShapeAhead> shapeAhead;
    if (atStart == RegisterAtStart::ToCheck) {
        shapeAhead.emplace(dataFolder);
    }
    // The window is built whole before it goes on screen: its first frame is the finished
    // window, with no empty frame before it.
    Shop shop(dataFolder);
    Form1& form = shop.window.form;
    // What may wait until the window is drawn, and is done before it takes input: the check of
    // a register of the program's version (which may mend its search index, or tell what is
    // damaged), then the day's first backup of the register and pictures, of the register as
    // the check left it.
    RunAfterFirstFrame(form, [&dataFolder, &messageBoxes, &clock, &form, &shapeAhead, &missing] {
        if (shapeAhead &&
            !CheckRegister(dataFolder, messageBoxes, clock, &*shapeAhead, std::move(missing))) {
            QCoreApplication::exit(1); // the assistant was told why
            return;
        }
        reg::BackUpAtStart(form);
    });
    form.show();
    if (shown) {
        shown(&form);
    }
    return QApplication::exec();
}

} // namespace program
