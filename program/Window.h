#pragma once

#include "app/Form1.h"
#include "entry/Entry.h"
#include "toolkit/Services.h"

#include <optional>

namespace program {

// The window wired to every handler: the entry handler on the entry panel, browse and sale on
// the browse panel, the Register menu with Dog Details. The program shows this window on the
// real services; the tests build the very same one on scripted services, so the wiring they
// drive is the program's own.
struct Window {
    explicit Window(toolkit::Services& services);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Form1 form;
    std::optional<entry::EntryHandler> entry;
};

} // namespace program
