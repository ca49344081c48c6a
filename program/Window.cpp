#include "program/Window.h"

#include "browse/Browse.h"
#include "details/Details.h"
#include "doglist/DogList.h"
#include "importer/Importer.h"
#include "register/Backup.h"
#include "register/Output.h"
#include "reports/Reports.h"
#include "sale/Sale.h"

namespace program {

Window::Window(toolkit::Services& services) : form(services) {
    entry.emplace(form, form.entryPanel());
    browse::Connect(form, form.browsePanel());
    sale::Connect(form, form.browsePanel());
    reg::ConnectOutput(form);
    reg::ConnectBackups(form);
    details::Connect(form);
    doglist::Connect(form);
    importer::Connect(form);
    reports::Connect(form);
}

} // namespace program
