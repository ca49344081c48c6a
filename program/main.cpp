// Ziduvo: the register of a small shop that buys and sells pet dogs.
#include "program/Startup.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    program::SetUpApplication(app);
    program::Shop shop(toolkit::ExecutableFolder());
    shop.form.show();
    return QApplication::exec();
}
