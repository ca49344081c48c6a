#include "register/Output.h"

#include "app/Form1.h"
#include "register/DogSheet.h"
#include "register/Export.h"
#include "register/Recover.h"

namespace reg {

void ConnectOutput(Form1& form, records::Module1& module) {
    Form1* f = &form;
    records::Module1* m = &module;
    form.On(form.menus().recoverAction(), &QAction::triggered, [f] { onRecoverChosen(*f); });
    form.On(form.menus().exportAction(), &QAction::triggered, [f] { onExportChosen(*f); });
    form.On(form.menus().printAction(), &QAction::triggered, [f, m] { onPrintChosen(*f, *m); });
}

} // namespace reg
