// Feeds arbitrary bytes to the shell as the hosting server's answer to the learner's course list,
// and follows what it does with them: the request's verdict, the grid's rows and every cell the
// grid shows, and the web player address that a row's launch opens.
// The network is a stand-in that answers every request with status 200.
#include "ServerStandIn.h"

#include "platform/HttpLoader.h"
#include "platform/Log.h"
#include "shell/Addresses.h"
#include "shell/CoursesModel.h"
#include "shell/CoursesRequest.h"

#include <QCoreApplication>
#include <QUrlQuery>

#include <cstdint>
#include <cstdlib>

namespace {

using shell::CoursesModel;
using shell::CoursesRequest;

const QString PROJECT = QStringLiteral("https://learn.invalid/demo");

void require(bool condition)
{
    if (!condition)
        std::abort();
}

AnswerNetwork *g_network = nullptr;

// Every cell and header of the grid, in every role it answers.
void readAll(const QAbstractTableModel &model)
{
    const QList<int> roles = model.roleNames().keys();
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column) {
            const QModelIndex index = model.index(row, column);
            require(index.isValid());
            for (int role : roles)
                (void)model.data(index, role);
        }
    }
    for (int column = 0; column < model.columnCount(); ++column)
        (void)model.headerData(column, Qt::Horizontal);
    // Outside the grid there is nothing.
    require(!model.data(model.index(model.rowCount(), 0)).isValid());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Never deleted: its end would run the clock's clean-up after the statics it uses are gone.
    new QCoreApplication(*argc, *argv);
    platform::setLogSink([](const QString &) {});
    g_network = new AnswerNetwork;
    platform::HttpLoader::setNetwork(g_network);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray answer(reinterpret_cast<const char *>(data), qsizetype(size));
    g_network->getAnswer = answer;

    CoursesRequest request;
    request.address = [] {
        return QUrl(shell::Addresses::coursesUrl(PROJECT, QStringLiteral("fuzz&session")));
    };
    int loads = 0;
    int failures = 0;
    QVariantList list;
    QObject::connect(&request, &CoursesRequest::loaded, [&](const QVariantList &courses) {
        ++loads;
        list = courses;
    });
    QObject::connect(&request, &CoursesRequest::failed, [&failures](const QString &why) {
        require(!why.isEmpty());
        ++failures;
    });
    request.load();
    for (int round = 0; round < 1000 && request.isLoading(); ++round)
        QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    require(!request.isLoading() && loads + failures == 1);

    // The verdict is the reader's, whichever way the answer came.
    QVariantList parsed;
    QString why;
    require(CoursesRequest::parse(answer, &parsed, &why) == (loads == 1));
    if (loads == 0)
        return 0;
    require(parsed == list);

    CoursesModel model;
    model.setCourses(list);
    int courses = 0;
    for (const QVariant &entry : list)
        courses += entry.typeId() == QMetaType::QVariantMap ? 1 : 0;
    require(model.rowCount() == courses && model.columnCount() == CoursesModel::COLUMN_COUNT);
    readAll(model);
    for (int row = 0; row < model.rowCount(); ++row) {
        const CoursesModel::Row &entry = model.rows()[size_t(row)];
        require(entry.texts[CoursesModel::SR] == QString::number(row + 1));
        require(entry.texts[CoursesModel::LAUNCH] == QLatin1String(CoursesModel::LAUNCH_TEXT));
        if (entry.courseId.isEmpty())
            continue;
        // Whatever id the server gives, its launch opens the project's own web player, for that id
        // (as UTF-8 carries it: a lone surrogate, which JSON can name, is no text there).
        const QString id = QString::fromUtf8(entry.courseId.toUtf8());
        const QUrl player(shell::Addresses::webAccessUrl(PROJECT, entry.courseId));
        require(player.isValid() && player.host() == QLatin1String("learn.invalid"));
        require(player.path() == QLatin1String("/demo/scorm/play_scorm.php"));
        const QUrlQuery query(player);
        require(query.queryItemValue(QStringLiteral("a"), QUrl::FullyDecoded) == id);
        require(query.queryItemValue(QStringLiteral("scoid"), QUrl::FullyDecoded) == id);
    }
    // A second list replaces the first whole.
    model.setCourses({});
    require(model.rowCount() == 0);
    return 0;
}
