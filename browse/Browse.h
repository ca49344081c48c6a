#pragma once

#include "records/Record.h"

class Form1;

namespace browse {

// What a listing takes: the dogs named as the keyword box says, or every dog.
enum class ListMode { Search, ShowAll };

// Handlers of the find frame.
void onFindClicked(Form1& form, records::Module1& module);
void onAllClicked(Form1& form, records::Module1& module);
void onResultClicked(Form1& form, records::Module1& module);
void onNextClicked(Form1& form);
void onPreviousClicked(Form1& form);

// Record procedures: the listing into the result list and the report of one entry.
void ListDogs(Form1& form, records::Module1& module, ListMode mode);
void ShowDogReport(Form1& form, records::Module1& module, int index);

void Connect(Form1& form, records::Module1& module);

} // namespace browse
