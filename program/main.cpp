// Ziduvo: the register of a small shop that buys and sells pet dogs.
#include "app/Form1.h"
#include "browse/Browse.h"
#include "core/Failure.h"
#include "entry/Entry.h"
#include "records/PostgresAdmin.h"
#include "records/Record.h"
#include "sale/Sale.h"

#include <QApplication>
#include <QStyleFactory>
#include <cstdio>

namespace {

// Sets up the server register that register.conf in the program folder names, without a
// window: prints what was done, or the failure (then nothing was changed) and exits non-zero.
int SetUpServerRegister(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QString folder = toolkit::ExecutableFolder();
    try {
        const QString done = args.contains(QStringLiteral("--init-postgresql"))
                                 ? records::InitPostgresRegister(folder)
                                 : records::CopyRegisterToPostgres(folder);
        std::printf("%s\n", qPrintable(done));
        return 0;
    } catch (const core::Failure& failure) {
        std::fprintf(stderr, "ziduvo: error %d: %s\n", failure.number(),
                     qPrintable(failure.description()));
        return 1;
    }
}

} // namespace

int main(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--init-postgresql" || arg == "--copy-register-to-postgresql") {
            return SetUpServerRegister(argc, argv);
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ziduvo"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    toolkit::QtMessageBoxes messageBoxes;
    toolkit::QtFileChooser fileChooser;
    toolkit::HelpWindowViewer helpViewer;
    toolkit::SystemClock clock;
    toolkit::Services services{&messageBoxes, &fileChooser, &helpViewer, &clock,
                               toolkit::ExecutableFolder()};

    records::Module1 module;
    Form1 form(services);
    entry::Connect(form, module);
    browse::Connect(form, module);
    sale::Connect(form, module);
    form.show();
    return QApplication::exec();
}
