#include "register/Output.h"

#include "app/Form1.h"
#include "register/DogSheet.h"
#include "register/Export.h"
#include "register/Recover.h"

namespace reg {

void ConnectOutput(Form1& form, records::Module1& module) {
    Form1* f = &form;
    records::Module1* m = &module;
    form.On(form.MenRecover, &QAction::triggered, [f] { MenRecover_Click(*f); });
    form.On(form.MenExport, &QAction::triggered, [f] { MenExport_Click(*f); });
    form.On(form.MenPrint, &QAction::triggered, [f, m] { MenPrint_Click(*f, *m); });
}

} // namespace reg
