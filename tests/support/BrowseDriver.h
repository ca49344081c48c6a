#pragma once

#include "support/Harness.h"

#include <QLineEdit>
#include <memory>

namespace testing_support {

// The browse panel as the browse and sale tests drive it: the real window on a temporary
// program folder whose picture folder holds a red "rex.jpg", shown on screen, and the steps an
// assistant takes on it.
class BrowseDriver {
protected:
    std::unique_ptr<Harness> h;

    // A fresh window and program folder; false when the window never showed.
    bool start();

    QString folder() const { return h->folder.path(); }
    std::vector<qint64> add(const std::vector<DogRow>& dogs) { return addDogs(folder(), dogs); }

    void click(QWidget* button);
    // Replaces the text of a box as the assistant would: select all, delete, type.
    void retype(QLineEdit* box, const QString& text);
    // Types the keyword and presses "Find".
    void find(const QString& keyword);
    // Clicks entry i of the result list where it lies on screen.
    void chooseEntry(int i);
};

// A sample dog with a description of its own, when one is given.
DogRow describedDog(const QString& name, const QString& description = QString());

} // namespace testing_support
