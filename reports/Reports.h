#pragma once

class Form1;

namespace reports {

// Wires the Reports menu into the window.
void Connect(Form1& form);

} // namespace reports
