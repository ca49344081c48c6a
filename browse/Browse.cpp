#include "browse/Browse.h"

#include "app/BrowsePanel.h"
#include "app/Form1.h"
#include "core/Failure.h"
#include "core/Names.h"
#include "core/Texts.h"
#include "records/DogTable.h"
#include "store/Paths.h"
#include "store/PictureStore.h"

#include <QCoreApplication>
#include <charconv>
#include <cstring>

using core::Failure;
namespace err = core::err;

using namespace toolkit;
using records::DogTable;

namespace browse {

// ---- Listing ---------------------------------------------------------------------------

void onFindClicked(Form1& form, app::BrowsePanel& panel) {
    panel.allButton()->setEnabled(true);
    panel.okButton()->setEnabled(false);
    panel.resultList()->Clear();
    ListDogs(form, panel, ListMode::Search);
}

void onAllClicked(Form1& form, app::BrowsePanel& panel) {
    panel.resultList()->Clear();
    panel.keywordBox()->SetText(QCoreApplication::translate("browse", "Show All"));
    panel.promptLabel()->SetCaption(
        QCoreApplication::translate("browse", "Choice Show All Data!!"));
    ListDogs(form, panel, ListMode::ShowAll);
    panel.allButton()->setEnabled(false);
}

namespace {

// Entries wait here and go into the result list in one step, also when the listing stops
// part-way, so the list always holds exactly the entries whose rows are recorded. Each entry is
// its file number, a full stop and its name, made from the name as the store keeps it (UTF-8)
// straight into the list's own text.
class PendingEntries {
public:
    explicit PendingEntries(ListBox* list) : m_list(list) {}
    ~PendingEntries() { flush(); }
    void reserve(qsizetype entries) { m_entries.reserve(entries, entries * 16); }
    void add(qint64 fileNumber, QByteArrayView name) {
        char* const begin = m_entries.extend(24 + name.size());
        char* end = std::to_chars(begin, begin + 24, fileNumber).ptr;
        *end++ = '.';
        if (!name.isEmpty()) {
            std::memcpy(end, name.data(), std::size_t(name.size()));
            end += name.size();
        }
        m_entries.commit(end);
    }
    void flush() {
        if (!m_entries.isEmpty()) {
            m_list->AddItems(std::move(m_entries));
            m_entries.clear();
        }
    }

private:
    ListBox* m_list;
    ListEntries m_entries;
};

} // namespace

void ListDogs(Form1& form, app::BrowsePanel& panel, ListMode mode) {
    DogTable table;
    // The listing looks at the file number and the name only: the walk reads no other column.
    records::OpenDogTable(table, form.App.DataFolder, store::NameColumn + 1);
    panel.setRows({});
    {
        PendingEntries entries(panel.resultList());
        if (mode == ListMode::Search) {
            // The dogs of that name straight from the store, with their row positions.
            const QString keyword = panel.keywordBox()->Text();
            const QByteArray name = keyword.toUtf8();
            panel.setRows(table.RowsWithText(store::NameColumn, keyword));
            for (const store::RowRef& row : panel.rows()) {
                entries.add(row.fileNumber, name);
            }
        } else {
            qint64 row = 0;
            table.Walk(store::NameColumn, [&](qint64 fileNumber, QByteArrayView name) {
                panel.addRow({row++, fileNumber});
                entries.add(fileNumber, name);
            });
        }
    }
    panel.nextButton()->setEnabled(true);
    panel.previousButton()->setEnabled(true);
    panel.resultList()->setEnabled(true);
    if (panel.resultList()->ListCount() == 0) {
        panel.promptLabel()->SetCaption(
            QCoreApplication::translate("browse", "Not Find Any Data!!,Check keyword"));
        panel.resultList()->AddItem(QCoreApplication::translate("browse", "NO data!!"));
        panel.nextButton()->setEnabled(false);
        panel.previousButton()->setEnabled(false);
        panel.resultList()->setEnabled(false);
    }
    records::CloseDogTable(table);
}

// ---- Report ----------------------------------------------------------------------------

void onResultClicked(Form1& form, app::BrowsePanel& panel) {
    const int index = panel.resultList()->ListIndex();
    ShowDogReport(form, panel, index);
    panel.okButton()->setEnabled(true);
}

void ShowDogReport(Form1& form, app::BrowsePanel& panel, int index) {
    panel.clearReport();
    try {
        using namespace store; // the column names
        RecordBuffer slot;
        {
            const std::optional<RowRef> row = panel.rowOf(index);
            if (!row) {
                return;
            }
            DogTable table;
            if (!table.OpenAtListedRow(form.App.DataFolder, *row)) {
                records::CloseDogTable(table);
                panel.setPrompt(QCoreApplication::translate("core", core::text::DataChanged));
                return;
            }
            for (int i = 0; i < store::ColumnCount; ++i) {
                slot[std::size_t(i)] = table.FieldText(i);
            }
            records::CloseDogTable(table);
        }
        panel.setShownDog(slot);

        panel.setPrompt(QCoreApplication::translate("browse", "YOU choice:") +
                        QString::number(index) + QStringLiteral(".\r\n") + slot[NameColumn]);
        // The report's lines up to the breed, then the description and the picture, then the
        // rest: a picture that cannot be shown stops the report after the breed.
        const QStringList lines = app::ReportLines(slot);
        constexpr int LinesBeforePicture = 8;
        ListBox* report = panel.reportList();
        for (int i = 0; i < LinesBeforePicture; ++i) {
            report->AddItem(lines[i]);
        }
        panel.reportDescription()->SetText(slot[DescriptionColumn]);

        // A missing picture file, or a dog without one, shows the default picture instead; so
        // does a name that is not a picture's (one reaching outside the picture folder): it is
        // never followed.
        QString picture;
        bool missing = !store::IsPictureName(slot[PictureColumn]);
        if (!missing) {
            store::RefreshPicture(form.App.DataFolder, slot[PictureColumn]);
            picture = store::PicturePath(form.App.DataFolder, slot[PictureColumn]);
            try {
                panel.reportPicture()->LoadPicture(picture);
            } catch (const Failure& failure) {
                if (failure.number() != err::FileNotFound) {
                    throw;
                }
                missing = true;
            }
        }
        if (missing) {
            panel.setPrompt(QCoreApplication::translate("browse", "Load picture promblem!!"));
            picture = store::PicturePath(form.App.DataFolder,
                                         QString::fromLatin1(core::name::DefaultPicture));
            try {
                panel.reportPicture()->LoadPicture(picture);
            } catch (const Failure&) {
                panel.reportPicture()->ClearPicture(); // no default picture either: show none
                picture.clear();
            }
        }
        panel.setShownPicture(picture);

        for (qsizetype i = LinesBeforePicture; i < lines.size(); ++i) {
            report->AddItem(lines[i]);
        }
        panel.setSaleStatus(app::SaleStatus(slot));
    } catch (const Failure&) {
        // The report stops where it is, without a message; the table is closed already.
    }
}

// ---- Stepping --------------------------------------------------------------------------

void onNextClicked(app::BrowsePanel& panel) {
    const int count = panel.resultList()->ListCount();
    const int index = panel.resultList()->ListIndex();
    if (index < count - 1) {
        panel.resultList()->SetListIndex(index + 1);
    }
}

void onPreviousClicked(app::BrowsePanel& panel) {
    const int index = panel.resultList()->ListIndex();
    if (index > 0) {
        panel.resultList()->SetListIndex(index - 1);
    }
}

void Connect(Form1& form, app::BrowsePanel& panel) {
    Form1* f = &form;
    app::BrowsePanel* p = &panel;
    form.On(panel.findButton(), &CommandButton::clicked, [f, p] { onFindClicked(*f, *p); });
    form.On(panel.allButton(), &CommandButton::clicked, [f, p] { onAllClicked(*f, *p); });
    form.On(panel.resultList(), &ListBox::Click, [f, p] { onResultClicked(*f, *p); });
    form.On(panel.nextButton(), &CommandButton::clicked, [p] { onNextClicked(*p); });
    form.On(panel.previousButton(), &CommandButton::clicked, [p] { onPreviousClicked(*p); });
}

} // namespace browse
