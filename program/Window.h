#pragma once

#include "app/Form1.h"
#include "entry/Entry.h"
#include "toolkit/Services.h"

#include <functional>
#include <optional>

namespace program {

// The window wired to every handler: the entry handler on the entry panel, browse and sale on
// the browse panel, the Register menu with Dog Details. The program shows this window on the
// real services; the tests build the very same one on scripted services, so the wiring they
// drive is the program's own. whileEmpty, when given, is handed the window before its panels
// and menus are built: the program puts it on screen there.
struct Window {
    explicit Window(toolkit::Services& services,
                    const std::function<void(Form1&)>& whileEmpty = {});
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Form1 form;
    std::optional<entry::EntryHandler> entry;
};

} // namespace program
