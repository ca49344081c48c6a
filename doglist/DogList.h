#pragma once

#include <QString>

class Form1;

namespace doglist {

class DogListWindow;

// "Dog List...": opens the list window beside the main window, or brings it forward.
DogListWindow* onDogListChosen(Form1& form);

// Shows the dog on the browse panel as if the assistant had found it: "Show", "Find" for its
// exact name, and the entry with its file number chosen. False, said in a message, when it is
// no longer there to find.
bool ShowDogFound(Form1& form, qint64 fileNumber, const QString& name);

// Wires "Dog List..." into the window.
void Connect(Form1& form);

} // namespace doglist
