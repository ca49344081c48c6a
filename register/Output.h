#pragma once

class Form1;

namespace reg {

// Wires "Recover Deleted Dog...", "Export to CSV...", "Print Dog Sheet..." and "Print Cage
// Card..." of the Register menu to their handlers.
void ConnectOutput(Form1& form);

} // namespace reg
