/*
 * Connects the recover, export, dog sheet and cage card actions of the Register menu to their
 * handlers. Each lambda keeps the window's address and calls its handler when the action is
 * triggered.
 */
#include "register/Output.h"

#include "app/Form1.h"
#include "register/CageCard.h"
#include "register/DogSheet.h"
#include "register/Export.h"
#include "register/Recover.h"

namespace reg {

void ConnectOutput(Form1& form) {
    Form1* f = &form;
    form.On(form.menus().recoverAction(), &QAction::triggered, [f] { onRecoverChosen(*f); });
    form.On(form.menus().exportAction(), &QAction::triggered, [f] { onExportChosen(*f); });
    form.On(form.menus().printAction(), &QAction::triggered, [f] { onPrintChosen(*f); });
    form.On(form.menus().cageCardAction(), &QAction::triggered, [f] { onCageCardChosen(*f); });
}

} // namespace reg
