#pragma once

class Form1;
namespace app {
class BrowsePanel;
}

namespace browse {

// What a listing takes: the dogs named as the keyword box says, or every dog.
enum class ListMode { Search, ShowAll };

// Handlers of the find frame.
void onFindClicked(Form1& form, app::BrowsePanel& panel);
void onAllClicked(Form1& form, app::BrowsePanel& panel);
void onResultClicked(Form1& form, app::BrowsePanel& panel);
void onNextClicked(app::BrowsePanel& panel);
void onPreviousClicked(app::BrowsePanel& panel);

// Record procedures: the listing into the result list, with the row behind each entry kept by
// the panel, and the report of one entry, which becomes the panel's shown dog.
void ListDogs(Form1& form, app::BrowsePanel& panel, ListMode mode);
void ShowDogReport(Form1& form, app::BrowsePanel& panel, int index);

// Connects the find frame's events to their handlers.
void Connect(Form1& form, app::BrowsePanel& panel);

} // namespace browse
