// "Dog Details" opened on a dog of the register of 100,000 dogs that has 5 further photographs
// (phone-sized JPEGs of 1600 x 1200, kept in the register on a server as a till keeps them) and
// 50 rows of history: from the call to the dialog shown and drawn, closed again outside the
// timing. Before the first run the dog gets its photographs and its history.
// "Save" of "Dog Details" on the dog before it, which has its identity, origin and two health
// entries: from the press to the dialog closed, one field changed each time.

#include "Details.h"

#include "Far.h"
#include "LargeRegister.h"
#include "app/Form1.h"
#include "details/Details.h"
#include "records/DogRecord.h"
#include "records/DogTable.h"
#include "records/Photos.h"
#include "store/Paths.h"
#include "store/PictureStore.h"
#include "store/Schema.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <stdexcept>
#include <string>

namespace bench {

namespace {

inline constexpr int PhotoCount = 5;
inline constexpr int HistoryRows = 50;

Form1* detailsForm = nullptr;
QString detailsRegister;
qint64 detailsDog = 0;

void prepare() {
    static bool prepared = false;
    if (prepared) {
        return;
    }
    prepared = true;
    const QString folder = detailsForm->App.DataFolder;
    QImage photo(1600, 1200, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        for (int x = 0; x < photo.width(); ++x) {
            photo.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, ((x + y) * 3) % 256));
        }
    }
    QStringList photos;
    for (int i = 1; i <= PhotoCount; ++i) {
        photos << QStringLiteral("details%1.jpg").arg(i);
        if (!photo.save(store::PicturePath(folder, photos.last()), "JPG")) {
            throw std::runtime_error("cannot write " + photos.last().toStdString());
        }
        store::StorePicture(folder, photos.last()); // on a server: into dogpictures
    }
    if (records::SaveDogPhotos(folder, detailsDog, records::ReadDogPhotos(folder, detailsDog),
                               photos) != records::PhotosSaved::Saved) {
        throw std::runtime_error("the photographs were not saved");
    }
    // A picture of its own, as a shop's dog has (every other dog of the register shares one).
    if (!photo.save(store::PicturePath(folder, QStringLiteral("details0.jpg")), "JPG")) {
        throw std::runtime_error("cannot write details0.jpg");
    }
    store::StorePicture(folder, QStringLiteral("details0.jpg"));
    // 49 more rows of history beside the photographs' one, in one statement.
    QStringList rows;
    for (int i = 1; i < HistoryRows; ++i) {
        rows << QStringLiteral("(%1, '2026-01-01T09:%2:00.000Z', 'resaved', '')")
                    .arg(detailsDog)
                    .arg(i, 2, 10, QLatin1Char('0'));
    }
    const QString key = ColumnName(detailsRegister, 0);
    const QString picture = ColumnName(detailsRegister, 6);
    withRegister(detailsRegister, [&](QSqlDatabase& db) {
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("UPDATE dogdata SET %1 = 'details0.jpg' WHERE %2 = %3")
                            .arg(picture, key)
                            .arg(detailsDog))) {
            throw std::runtime_error(query.lastError().text().toStdString());
        }
        if (!query.exec(QStringLiteral("INSERT INTO dog_events (file_num, happened_at, kind, "
                                       "detail) VALUES ") +
                        rows.join(QLatin1Char(',')))) {
            throw std::runtime_error(query.lastError().text().toStdString());
        }
    });
}

void DetailsOpen(benchmark::State& state) {
    prepare();
    TripCount trips(state);
    for (auto _ : state) {
        trips.begin();
        bool shown = false;
        // Looks for the dialog at every turn of its event loop: drawn at once, then closed.
        auto* watch = new QTimer;
        watch->setInterval(0);
        QObject::connect(watch, &QTimer::timeout, [&, watch] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                watch->stop();
                dialog->repaint();
                shown = dialog->objectName() == QStringLiteral("DogDetailsDialog");
                state.PauseTiming();
                trips.end();
                static_cast<QDialog*>(dialog)->done(QDialog::Rejected);
            }
        });
        watch->start();
        details::ShowDetailsOf(*detailsForm, detailsDog);
        delete watch;
        QCoreApplication::processEvents();
        state.ResumeTiming();
        if (!shown) {
            state.SkipWithError("Dog Details did not open");
        }
    }
}

// The dog whose details are saved: the one before detailsDog, given its identity, its origin and
// two health entries before the first run.
qint64 savedDog() {
    const qint64 dog = detailsDog - 1;
    static bool prepared = false;
    if (prepared) {
        return dog;
    }
    prepared = true;
    const QString folder = detailsForm->App.DataFolder;
    const std::optional<records::DogRecord> record = records::ReadDogRecord(folder, dog);
    if (!record) {
        throw std::runtime_error("no dog for Dog Details' save");
    }
    records::DogDetails details = record->details;
    details.sex = QStringLiteral("Female");
    details.born = QDate(2025, 11, 2);
    details.colour = QStringLiteral("White, liver spots");
    details.microchip = QStringLiteral("985112003456789");
    details.supplier = QStringLiteral("Hill Farm Kennels");
    details.supplierAddress = QStringLiteral("1 Hill Road, Leeds");
    details.acquired = QDate(2026, 1, 20);
    details.health = {
        {QDate(2026, 1, 22), QStringLiteral("Flea treatment"), QStringLiteral("Frontline"),
         QStringLiteral("Ben"), QDate(2026, 2, 22), QStringLiteral("Small dose")},
        {QDate(2026, 2, 1), QStringLiteral("Vaccination"), QStringLiteral("Nobivac DHPPi"),
         QStringLiteral("Dr Moss"), QDate(2027, 2, 1), QStringLiteral("First of two")}};
    if (records::SaveDogDetails(folder, dog, record->details, details).outcome !=
        records::DetailsSaved::Saved) {
        throw std::runtime_error("the details to save were not saved");
    }
    return dog;
}

void DetailsSave(benchmark::State& state) {
    const qint64 dog = savedDog();
    TripCount trips(state);
    int saves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bool saved = false;
        // Once the dialog is shown: a field changed, then "Save" pressed, timed until the
        // dialog has closed.
        auto* watch = new QTimer;
        watch->setInterval(0);
        QObject::connect(watch, &QTimer::timeout, [&, watch] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                return;
            }
            watch->stop();
            auto* colour = dialog->findChild<QLineEdit*>(QStringLiteral("Colour"));
            QPushButton* save = nullptr;
            for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                if (button->text().remove(QLatin1Char('&')) == QStringLiteral("Save")) {
                    save = button;
                }
            }
            if (!colour || !save) {
                dialog->done(QDialog::Rejected);
                return;
            }
            colour->setText(++saves % 2 ? QStringLiteral("Black") : QStringLiteral("White"));
            state.ResumeTiming();
            trips.begin();
            save->click();
            trips.end();
            state.PauseTiming();
            saved = dialog->isHidden() && dialog->result() == QDialog::Accepted;
            if (!dialog->isHidden()) {
                dialog->done(QDialog::Rejected);
            }
        });
        watch->start();
        details::ShowDetailsOf(*detailsForm, dog);
        delete watch;
        QCoreApplication::processEvents();
        state.ResumeTiming();
        if (!saved) {
            state.SkipWithError("Dog Details did not save");
            break;
        }
    }
}

} // namespace

void RegisterDetailsBenchmarks(Form1& form, const QString& registerPath, qint64 fileNumber) {
    detailsForm = &form;
    detailsRegister = registerPath;
    detailsDog = fileNumber;
    benchmark::RegisterBenchmark("DetailsOpen", DetailsOpen)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("DetailsSave", DetailsSave)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

} // namespace bench
