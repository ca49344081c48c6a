// Timings of the Reports menu over the register of 100,000 dogs: the stock and profit window, and
// a year's purchases and sales register. Before the first of them the register gets what a shop
// of that size would have beside dogdata: every dog's origin with its date acquired (spread over
// three years up to the clock's day), its identity, and 30,000 sales with their "sold" events
// and buyers.

#include "Reports.h"

#include "LargeRegister.h"
#include "app/Form1.h"
#include "records/DogRecord.h"
#include "reports/SalesRegisterWindow.h"
#include "reports/StockWindow.h"
#include "store/Schema.h"

#include "core/Dates.h"
#include "records/SalesRegister.h"
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <stdexcept>
#include <string>

namespace bench {

namespace {

inline constexpr int SaleCount = 30'000; // every dog whose file number ends in 0, 1 or 2
inline constexpr int DaysOfDogs = 1090;  // the dates acquired: the last three years
inline constexpr int DaysToSell = 7;     // a dog is sold within a week

void run(QSqlDatabase& db, const QString& sql) {
    QSqlQuery query(db);
    if (!query.exec(sql)) {
        throw std::runtime_error(
            (QStringLiteral("Adding sales: ") + query.lastError().text()).toStdString());
    }
}

// The statements that add the full records and the sales, made by the engine itself from
// dogdata: on SQLite and on a server, each with its own date arithmetic.
void addSales(const QString& registerPath, const QDate& today) {
    const QString key = ColumnName(registerPath, 0);
    const QString sale = ColumnName(registerPath, 14);
    const QString entered = ColumnName(registerPath, 12);
    const QDate first = today.addDays(-DaysOfDogs - DaysToSell);
    withRegister(registerPath, [&](QSqlDatabase& db) {
        const bool server = db.driverName() == QLatin1String("QPSQL");
        const QString start = QLatin1Char('\'') + first.toString(Qt::ISODate) + QLatin1Char('\'');
        const QString dayOf = QStringLiteral("(%1 % %2)").arg(key).arg(DaysOfDogs);
        const QString dayOfSale =
            QStringLiteral("(%1 % %2 + %1 % %3)").arg(key).arg(DaysOfDogs).arg(DaysToSell);
        // The day acquired, the moment of sale and the microchip of the dog with that file
        // number, in each engine's own words (built without arg(): they hold % signs).
        const QString acquired =
            server ? QStringLiteral("to_char(date ") + start + QStringLiteral(" + ") + dayOf +
                         QStringLiteral("::int, 'YYYY-MM-DD')")
                   : QStringLiteral("date(") + start + QStringLiteral(", '+' || ") + dayOf +
                         QStringLiteral(" || ' days')");
        const QString soldAt =
            server ? QStringLiteral("to_char(date ") + start + QStringLiteral(" + ") + dayOfSale +
                         QStringLiteral("::int + time '12:00', "
                                        "'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"')")
                   : QStringLiteral("strftime('%Y-%m-%dT12:00:00.000Z', ") + start +
                         QStringLiteral(", '+' || ") + dayOfSale + QStringLiteral(" || ' days')");
        const QString chip =
            server ? QStringLiteral("lpad(") + key + QStringLiteral("::text, 15, '0')")
                   : QStringLiteral("printf('%015d', ") + key + QLatin1Char(')');
        const QString dogs = QString::fromLatin1(store::DogdataTable);
        const QString soldDogs = QStringLiteral(" FROM ") + dogs + QStringLiteral(" WHERE ") + key +
                                 QStringLiteral(" % 10 < 3");
        if (!db.transaction()) {
            throw std::runtime_error("Adding sales: no transaction");
        }
        // The sales the earlier timings made (the last dog, sold again and again at the
        // harness's moment) go, so that the figures are those of the sales made here alone.
        run(db, QStringLiteral("DELETE FROM ") + QString::fromLatin1(store::EventsTable) +
                    QStringLiteral(" WHERE kind = 'sold'"));
        run(db, QStringLiteral("INSERT INTO ") + QString::fromLatin1(store::OriginTable) +
                    QStringLiteral(" (file_num, supplier, supplier_address, supplier_phone, "
                                   "supplier_licence, acquired) SELECT ") +
                    key +
                    QStringLiteral(", 'Hill Farm Kennels', 'Hill Farm, Bath', '01225 000111', "
                                   "'BA-2026-4', ") +
                    acquired + QStringLiteral(" FROM ") + dogs);
        run(db, QStringLiteral("INSERT INTO ") + QString::fromLatin1(store::IdentityTable) +
                    QStringLiteral(" (file_num, sex, born, colour, microchip, registration) "
                                   "SELECT ") +
                    key + QStringLiteral(", 'Female', '2025-01-01', 'Liver and white', ") + chip +
                    QStringLiteral(", '' FROM ") + dogs);
        run(db, QStringLiteral("UPDATE ") + dogs + QStringLiteral(" SET ") + sale +
                    QStringLiteral(" = '650' WHERE ") + key + QStringLiteral(" % 10 < 3"));
        run(db, QStringLiteral("INSERT INTO ") + QString::fromLatin1(store::EventsTable) +
                    QStringLiteral(" (file_num, happened_at, kind, detail) SELECT ") + key +
                    QStringLiteral(", ") + soldAt + QStringLiteral(", 'sold', '650'") + soldDogs);
        run(db, QStringLiteral("INSERT INTO ") + QString::fromLatin1(store::BuyerTable) +
                    QStringLiteral(" (file_num, name, address, phone, email) SELECT ") + key +
                    QStringLiteral(", 'Cara Lee', '2 Low Street, York', '01904 000000', ''") +
                    soldDogs);
        // Entry dates as the entry panel writes them, in the system's short date format: the
        // day acquired.
        run(db, QStringLiteral("CREATE TEMPORARY TABLE entry_days (day INTEGER PRIMARY KEY, "
                               "entered TEXT NOT NULL)"));
        {
            QSqlQuery day(db);
            day.prepare(QStringLiteral("INSERT INTO entry_days (day, entered) VALUES (?, ?)"));
            for (int d = 0; d < DaysOfDogs; ++d) {
                day.bindValue(0, d);
                day.bindValue(1, core::ShortDateText(first.addDays(d)));
                if (!day.exec()) {
                    throw std::runtime_error("Adding sales: " +
                                             day.lastError().text().toStdString());
                }
            }
        }
        run(db, QStringLiteral("UPDATE ") + dogs + QStringLiteral(" SET ") + entered +
                    QStringLiteral(" = (SELECT entered FROM entry_days WHERE day = ") + dayOf +
                    QLatin1Char(')'));
        run(db, QStringLiteral("DROP TABLE entry_days"));
        if (!db.commit()) {
            throw std::runtime_error("Adding sales: the commit failed");
        }
        run(db, QStringLiteral("ANALYZE"));
    });
}

struct Reports {
    Form1* form = nullptr;
    QString registerPath;
    bool filled = false;
};

Reports reportsShop;

void fill() {
    if (!reportsShop.filled) {
        addSales(reportsShop.registerPath, reportsShop.form->services().clock->Date());
        reportsShop.filled = true;
    }
}

// "Stock and Profit...": the window with its figures, tables and chart as of today.
void StockAndProfit(benchmark::State& state) {
    fill();
    Form1& form = *reportsShop.form;
    for (auto _ : state) {
        reports::StockWindow window(form, &form);
        QCoreApplication::processEvents();
        state.PauseTiming();
        state.counters["inStock"] = window.figures().inStock;
        if (window.figures().inStock != RegisterSize - SaleCount) {
            state.SkipWithError(("the figures are not those of the register: " +
                                 std::to_string(window.figures().inStock) + " in stock")
                                    .c_str());
            break;
        }
        state.ResumeTiming();
    }
}

// "Purchases and Sales Register..." for the year up to today, shown in the window.
void SalesRegisterYear(benchmark::State& state) {
    fill();
    Form1& form = *reportsShop.form;
    const QDate today = form.services().clock->Date();
    reports::SalesRegisterWindow window(form, &form);
    for (auto _ : state) {
        window.setPeriod(today.addYears(-1).addDays(1), today);
        QCoreApplication::processEvents();
        state.PauseTiming();
        state.counters["rows"] = double(window.rows().size());
        if (window.rows().size() < size_t(RegisterSize / 4)) {
            state.SkipWithError("the year holds fewer dogs than it should");
            break;
        }
        window.setPeriod(today, today);
        state.ResumeTiming();
    }
}

} // namespace

void RegisterReportBenchmarks(Form1& form, const QString& registerPath) {
    reportsShop.form = &form;
    reportsShop.registerPath = registerPath;
    const auto ms = benchmark::kMillisecond;
    benchmark::RegisterBenchmark("StockAndProfit", StockAndProfit)->Unit(ms)->UseRealTime();
    benchmark::RegisterBenchmark("SalesRegisterYear", SalesRegisterYear)->Unit(ms)->UseRealTime();
}

} // namespace bench
