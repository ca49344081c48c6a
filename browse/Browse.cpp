#include "browse/Browse.h"

#include "app/Form1.h"
#include "core/Failure.h"
#include "core/Texts.h"
#include "records/DogTable.h"
#include "records/PictureStore.h"

#include <QVarLengthArray>
#include <charconv>
#include <cstring>

using core::Failure;
namespace err = core::err;

using namespace toolkit;
using records::DogTable;

namespace browse {

// ---- Listing ---------------------------------------------------------------------------

void onFindClicked(Form1& form, records::Module1& module) {
    form.browsePanel().allButton()->setEnabled(true);
    form.browsePanel().okButton()->setEnabled(false);
    form.browsePanel().resultList()->Clear();
    ListDogs(form, module, ListMode::Search);
}

void onAllClicked(Form1& form, records::Module1& module) {
    form.browsePanel().resultList()->Clear();
    form.browsePanel().keywordBox()->SetText(QStringLiteral("Show All"));
    form.browsePanel().promptLabel()->SetCaption(QStringLiteral("Choice Show All Data!!"));
    ListDogs(form, module, ListMode::ShowAll);
    form.browsePanel().allButton()->setEnabled(false);
}

namespace {

// Entries wait here and go into the result list in one step, also when the listing stops
// part-way, so the list always holds exactly the entries whose rows are recorded.
class PendingEntries {
public:
    explicit PendingEntries(ListBox* list) : m_list(list) {}
    ~PendingEntries() { flush(); }
    void add(QString entry) { m_entries.push_back(std::move(entry)); }
    void flush() {
        if (!m_entries.isEmpty()) {
            m_list->addItems(m_entries);
            m_entries.clear();
        }
    }

private:
    ListBox* m_list;
    QStringList m_entries;
};

// A dog's entry in the result list: its file number, a full stop and its name, made from the
// name as the store keeps it (UTF-8) with a single conversion and a single allocation.
QString EntryText(qint64 fileNumber, QByteArrayView name) {
    QVarLengthArray<char, 256> bytes(24 + name.size());
    char* end = std::to_chars(bytes.data(), bytes.data() + 24, fileNumber).ptr;
    *end++ = '.';
    if (!name.isEmpty()) {
        std::memcpy(end, name.data(), std::size_t(name.size()));
        end += name.size();
    }
    return QString::fromUtf8(bytes.data(), end - bytes.data());
}

} // namespace

void ListDogs(Form1& form, records::Module1& module, ListMode mode) {
    DogTable table;
    // The listing looks at the file number and the name only: the walk reads no other column.
    records::OpenDogTable(table, form.App.Path, records::NameColumn + 1);
    module.rowPositions.clear();
    {
        PendingEntries entries(form.browsePanel().resultList());
        if (mode == ListMode::Search) {
            // The dogs of that name straight from the store, with their row positions.
            const QString keyword = form.browsePanel().keywordBox()->Text();
            const QByteArray name = keyword.toUtf8();
            module.rowPositions = table.RowsWithText(records::NameColumn, keyword);
            for (const records::RowRef& row : module.rowPositions) {
                entries.add(EntryText(row.fileNumber, name));
            }
        } else {
            qint64 row = 0;
            table.Walk(records::NameColumn, [&](qint64 fileNumber, QByteArrayView name) {
                module.rowPositions.push_back({row++, fileNumber});
                entries.add(EntryText(fileNumber, name));
            });
        }
    }
    form.browsePanel().nextButton()->setEnabled(true);
    form.browsePanel().previousButton()->setEnabled(true);
    form.browsePanel().resultList()->setEnabled(true);
    if (form.browsePanel().resultList()->ListCount() == 0) {
        form.browsePanel().promptLabel()->SetCaption(
            QStringLiteral("Not Find Any Data!!,Check keyword"));
        form.browsePanel().resultList()->AddItem(QStringLiteral("NO data!!"));
        form.browsePanel().nextButton()->setEnabled(false);
        form.browsePanel().previousButton()->setEnabled(false);
        form.browsePanel().resultList()->setEnabled(false);
    }
    records::CloseDogTable(table);
}

// ---- Report ----------------------------------------------------------------------------

void onResultClicked(Form1& form, records::Module1& module) {
    const int index = form.browsePanel().resultList()->ListIndex();
    ShowDogReport(form, module, index);
    form.browsePanel().okButton()->setEnabled(true);
}

void ShowDogReport(Form1& form, records::Module1& module, int index) {
    form.browsePanel().reportList()->Clear();
    try {
        using namespace records; // the column names
        auto& slot = module.detailBuffer;
        {
            DogTable table;
            records::OpenDogTable(table, form.App.Path);
            if (index < 0 || std::size_t(index) >= module.rowPositions.size()) {
                return;
            }
            if (!records::MoveToListedEntry(table, module, index)) {
                records::CloseDogTable(table);
                form.browsePanel().promptLabel()->SetCaption(
                    QString::fromLatin1(core::text::DataChanged));
                return;
            }
            for (int i = 0; i < records::ColumnCount; ++i) {
                slot[std::size_t(i)] = table.FieldText(i);
            }
            records::CloseDogTable(table);
        }

        form.browsePanel().promptLabel()->SetCaption(QStringLiteral("YOU choice:") +
                                                     QString::number(index) +
                                                     QStringLiteral(".\r\n") + slot[NameColumn]);
        ListBox* report = form.browsePanel().reportList();
        report->AddItem(QStringLiteral("File_Number->[") + slot[FileNumberColumn] +
                        QStringLiteral("]"));
        report->AddItem(QStringLiteral("-------DOG_NAME-------------"));
        report->AddItem(QStringLiteral("( ") + slot[NameColumn] + QStringLiteral(" )"));
        report->AddItem(QStringLiteral("===========================-=="));
        report->AddItem(QStringLiteral("PHYSICAL:=>") + slot[SizeClassColumn]);
        report->AddItem(QStringLiteral("DOG_AGE:=>") + slot[AgeColumn]);
        report->AddItem(QStringLiteral("DOG_CLASS:"));
        report->AddItem(QStringLiteral("=>") + slot[BreedColumn]);
        form.browsePanel().reportDescription()->SetText(slot[DescriptionColumn]);

        // A missing picture file, or a dog without one, shows the default picture instead.
        bool missing = slot[PictureColumn].isEmpty();
        if (!missing) {
            records::RefreshPicture(form.App.Path, slot[PictureColumn]);
            try {
                form.browsePanel().reportPicture()->LoadPicture(
                    records::PicturePath(form.App.Path, slot[PictureColumn]));
            } catch (const Failure& failure) {
                if (failure.number() != err::FileNotFound) {
                    throw;
                }
                missing = true;
            }
        }
        if (missing) {
            form.browsePanel().promptLabel()->SetCaption(QStringLiteral("Load picture promblem!!"));
            try {
                form.browsePanel().reportPicture()->LoadPicture(
                    records::PicturePath(form.App.Path, QStringLiteral("snoopy.jpg")));
            } catch (const Failure&) {
                form.browsePanel()
                    .reportPicture()
                    ->ClearPicture(); // no default picture either: show none
            }
        }

        report->AddItem(QStringLiteral("Country=>") + slot[CountryColumn]);
        report->AddItem(QStringLiteral("Height=>") + slot[HeightColumn]);
        report->AddItem(QStringLiteral("Weight=>") + slot[WeightColumn]);
        report->AddItem(QStringLiteral("BUY_COST=>$") + slot[BuyingCostColumn]);
        report->AddItem(QStringLiteral("-----------Kind_OF-------------"));
        report->AddItem(QStringLiteral("==>") + slot[KindColumn]);
        report->AddItem(QStringLiteral("---------Login_date------------"));
        report->AddItem(QStringLiteral("==>") + slot[EntryDateColumn]);
        report->AddItem(QStringLiteral("---------Login_Time------------"));
        report->AddItem(QStringLiteral("==>") + slot[EntryTimeColumn]);
        form.browsePanel().saleStatusLabel()->SetCaption(
            slot[SaleColumn].isEmpty() ? QStringLiteral("NOT SALE!")
                                       : QStringLiteral("Have Sell:$") + slot[SaleColumn]);
    } catch (const Failure&) {
        // The report stops where it is, without a message; the table is closed already.
    }
}

// ---- Stepping --------------------------------------------------------------------------

void onNextClicked(Form1& form) {
    const int count = form.browsePanel().resultList()->ListCount();
    const int index = form.browsePanel().resultList()->ListIndex();
    if (index < count - 1) {
        form.browsePanel().resultList()->SetListIndex(index + 1);
    }
}

void onPreviousClicked(Form1& form) {
    const int index = form.browsePanel().resultList()->ListIndex();
    if (index > 0) {
        form.browsePanel().resultList()->SetListIndex(index - 1);
    }
}

void Connect(Form1& form, records::Module1& module) {
    Form1* f = &form;
    records::Module1* m = &module;
    form.On(form.browsePanel().findButton(), &CommandButton::clicked,
            [f, m] { onFindClicked(*f, *m); });
    form.On(form.browsePanel().allButton(), &CommandButton::clicked,
            [f, m] { onAllClicked(*f, *m); });
    form.On(form.browsePanel().resultList(), &ListBox::Click, [f, m] { onResultClicked(*f, *m); });
    form.On(form.browsePanel().nextButton(), &CommandButton::clicked, [f] { onNextClicked(*f); });
    form.On(form.browsePanel().previousButton(), &CommandButton::clicked,
            [f] { onPreviousClicked(*f); });
}

} // namespace browse
