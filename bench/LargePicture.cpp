// Memory of the picture choice and the report with a photograph of 12,000 x 12,000 pixels,
// driven through the real window on the offscreen platform. The peak resident size of this
// process, which holds nothing but the window and the register, is the program's memory.
// Run by hand (see README.md), never by ctest.

#include "browse/Browse.h"
#include "core/Names.h"
#include "entry/Entry.h"
#include "support/Harness.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sys/resource.h>

namespace {

using testing_support::Harness;

const QSize PictureSize(12000, 12000);
const QString PictureName = QStringLiteral("Big.png");

struct Shop {
    Harness harness;
    QTemporaryDir elsewhere; // where the assistant finds the photograph
    QString source;
    Form1& form() { return *harness.form; }
};

Shop* shop = nullptr;

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// "CHOICE" with the photograph: the picture check, the copy into the picture folder, the
// preview and the picture name box. The copy is removed between iterations, outside the timing.
void ChooseLargePicture(benchmark::State& state) {
    Form1& form = shop->form();
    const QString copy = shop->harness.folder.file(QString::fromLatin1(core::name::PictureFolder) +
                                                   QLatin1Char('/') + PictureName);
    for (auto _ : state) {
        shop->harness.chooser.answers.push_back(shop->source);
        form.entryPanel().chooseButton()->click();
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (form.entryPanel().pictureNameBox()->Text() != PictureName ||
            !form.entryPanel().picturePreview()->HasPicture() ||
            !shop->harness.messageBoxes.shown.empty() || !QFile::remove(copy)) {
            state.SkipWithError("the photograph was not chosen");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["peak_RSS_MB"] = PeakResidentMegabytes();
}

// The report of a dog whose picture is the photograph: the report picture shows it.
void ReportOfLargePicture(benchmark::State& state) {
    Form1& form = shop->form();
    QFile::copy(shop->source,
                shop->harness.folder.file(QString::fromLatin1(core::name::PictureFolder) +
                                          QLatin1Char('/') + PictureName));
    testing_support::addDogs(shop->harness.folder.path(),
                             {testing_support::sampleDog(QStringLiteral("Rex"), PictureName)});
    browse::onAllClicked(form, form.browsePanel());
    for (auto _ : state) {
        browse::ShowDogReport(form, form.browsePanel(), 0);
        QCoreApplication::processEvents();
    }
    if (!form.browsePanel().reportPicture()->HasPicture() ||
        form.browsePanel().reportList()->ListCount() != 18) {
        state.SkipWithError("the report does not show the photograph");
    }
    state.counters["peak_RSS_MB"] = PeakResidentMegabytes();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }

    auto owned = std::make_unique<Shop>();
    shop = owned.get();
    shop->source = QDir::toNativeSeparators(shop->elsewhere.filePath(PictureName));
    testing_support::writeLargePicture(shop->source, QColor(200, 120, 40), PictureSize);
    shop->form().show();
    shop->form().menus().addPanelAction()->trigger();
    QCoreApplication::processEvents();
    std::printf("Before the first choice: peak resident size %.1f MB\n", PeakResidentMegabytes());

    benchmark::RegisterBenchmark("ChooseLargePicture", ChooseLargePicture)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
    benchmark::RegisterBenchmark("ReportOfLargePicture", ReportOfLargePicture)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    owned.reset();
    return 0;
}
