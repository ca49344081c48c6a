#pragma once

#include "store/PictureStore.h"
#include "store/Record.h"

#include <QStringList>
#include <vector>

class Form1;
namespace records {
class DogTable;
}
namespace app {
class EntryPanel;
}

namespace entry {

// The breeds the breed box offers for each size class, in the order shown.
QStringList BreedsOfSize(int sizeIndex);

// The filter of the picture chooser.
inline const char* const PictureFilter = store::PictureFilter;

// The entry panel's handlers, and the record they read from the panel last. Made with the
// window, it connects the panel's events to its handlers.
class EntryHandler {
public:
    EntryHandler(Form1& window, app::EntryPanel& panel);
    EntryHandler(const EntryHandler&) = delete;
    EntryHandler& operator=(const EntryHandler&) = delete;

    // The record the last Save or ReS read from the panel; empty after New.
    const store::RecordBuffer& recordBuffer() const { return m_recordBuffer; }

    void onSizeClassClicked();
    void onChooseClicked();
    void onPictureNameChanged();
    void onPictureNameLeft();
    void onSaveClicked();
    void onResaveClicked();
    void onNewClicked();

    // Record procedures: a new dog from the panel, the dog the panel saved last rewritten
    // from it, the panel emptied.
    void saveNewDog();
    void resaveLastDog();
    void clearPanel();

private:
    void noteSaved(const records::DogTable& table);
    bool stillAsSaved(const records::DogTable& table) const;

    Form1& m_window;
    app::EntryPanel& m_panel;
    store::RecordBuffer m_recordBuffer;
    // The saved dog's file number and entry columns as its last Save or "ReS" stored them: "ReS"
    // rewrites the row only while it still holds them, so never another dog that has come to
    // carry the number.
    store::RecordBuffer m_savedColumns;
};

// Copies a chosen picture into the picture folder through a temporary file, so an
// interrupted copy never leaves half a picture. Returns false when the assistant declines
// to replace a different picture of the same name; a copy that cannot be made throws a
// Failure whose description names the file and the picture folder.
bool CopyPicture(Form1& form, const QString& source, const QString& destination);

} // namespace entry
