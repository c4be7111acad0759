#include "fixture.h"

#include "platform/Stage.h"
#include "platform/TextField.h"
#include "quiz/CertificatePrinter.h"
#include "quiz/PdfCertificatePrinter.h"
#include "quiz/Quiz.h"
#include "quiz/QuizCertificate.h"
#include "quiz/QuizCompletionCertificate.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using quiz::CertificatePrinter;
using quiz::PdfCertificatePrinter;
using quiz::QuizCertificate;
using quiz::QuizCompletionCertificate;

namespace {

// A printer that keeps the page it is given.
struct FakePrinter : CertificatePrinter
{
    struct Seen
    {
        QImage picture;
        QSizeF points;
        bool started = false;
        bool sent = false;
    };
    std::shared_ptr<Seen> seen;
    bool accept = true;
    QString error;

    bool start() override
    {
        seen->started = true;
        return accept;
    }
    // The drawing is kept as a picture, two pixels a point.
    bool addPage(const Drawing &draw, const QSizeF &points) override
    {
        seen->picture = QImage((points * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
        seen->picture.fill(Qt::transparent);
        QPainter painter(&seen->picture);
        painter.scale(2, 2);
        draw(painter);
        seen->points = points;
        return true;
    }
    bool send() override
    {
        seen->sent = true;
        return true;
    }
    QString errorString() const override { return error; }
};

bool hasInk(const QImage &image)
{
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 0 && c.lightness() < 120)
                return true;
        }
    }
    return false;
}

} // namespace

class TestCertificate : public QObject
{
    Q_OBJECT

    std::unique_ptr<QuizFixture> _fixture;
    std::unique_ptr<platform::View> _host;

private Q_SLOTS:
    void init()
    {
        _fixture = std::make_unique<QuizFixture>();
        _host = std::make_unique<platform::View>();
        _fixture->stage()->addChild(_host.get());
        PdfCertificatePrinter::setOutputFolder(_fixture->courseDir() + QStringLiteral("/out"));
    }
    void cleanup()
    {
        CertificatePrinter::setFactory({});
        PdfCertificatePrinter::setOutputFolder({});
        PdfCertificatePrinter::setOnWritten({});
        _host.reset();
        _fixture.reset();
    }

    void certificateTexts()
    {
        std::unique_ptr<QuizCompletionCertificate> view(QuizCompletionCertificate::create());
        QVERIFY(view);
        view->setResult(QStringLiteral("Safety <first>"), 75);
        QCOMPARE(view->courseField()->text(), QStringLiteral("Safety <first>"));
        QCOMPARE(view->conclusionField()->text(),
                 QStringLiteral("You have participated in the Safety <first> \ne-learning "
                                "programme and achieved a score of 75%"));
    }

    void fileNameStaysInTheFolder_data()
    {
        QTest::addColumn<QString>("course");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << "Workplace Safety"
                               << "Workplace Safety certificate.pdf";
        QTest::newRow("path in the name") << "../../etc/passwd"
                                          << "______etc_passwd certificate.pdf";
        QTest::newRow("no name") << ""
                                 << "Certificate.pdf";
    }

    void fileNameStaysInTheFolder()
    {
        QFETCH(QString, course);
        QFETCH(QString, file);
        const QString path = PdfCertificatePrinter::pathFor(course);
        QCOMPARE(QFileInfo(path).fileName(), file);
        QCOMPARE(QFileInfo(path).absolutePath(), PdfCertificatePrinter::outputFolder());
    }

    void pageIsTheDrawingOfTheCertificate()
    {
        auto seen = std::make_shared<FakePrinter::Seen>();
        CertificatePrinter::setFactory([seen](const QString &) {
            auto printer = std::make_unique<FakePrinter>();
            printer->seen = seen;
            return printer;
        });
        bool done = false;
        QuizCertificate::print(_host.get(), {QStringLiteral("Workplace Safety"), 80, {}, {}},
                               [&done](const QString &) { done = true; });
        QVERIFY(QuizFixture::processUntil([&] { return done; }, 2000));
        QVERIFY(seen->sent);
        QCOMPARE(seen->points, QSizeF(800, 566) * QuizCompletionCertificate::SCALE);
        QVERIFY(hasInk(seen->picture));
        // The view made for the picture is gone again.
        QuizFixture::processUntil([] { return false; }, 5);
        QVERIFY(_fixture->stage()->findChildren<QuizCompletionCertificate *>().isEmpty());
    }

    void declinedOrFailedJobs()
    {
        auto seen = std::make_shared<FakePrinter::Seen>();
        QString error;
        CertificatePrinter::setFactory([seen, &error](const QString &) {
            auto printer = std::make_unique<FakePrinter>();
            printer->seen = seen;
            printer->accept = false;
            printer->error = error;
            return printer;
        });
        QuizCertificate::print(_host.get(), {QStringLiteral("C"), 80, {}, {}});
        QVERIFY(seen->started);
        QVERIFY(!seen->sent);
        QVERIFY(QuizFixture::log().filter(QStringLiteral("QuizCertificate")).isEmpty());
        error = QStringLiteral("no paper");
        QuizCertificate::print(_host.get(), {QStringLiteral("C"), 80, {}, {}});
        QCOMPARE(QuizFixture::log().filter(QStringLiteral("no paper")).size(), 1);
    }

    // The PDF's texts are text: the course, the learner's name and the day can be selected and
    // searched (pdftotext reads them back).
    void writtenAsAOnePagePdfOfText()
    {
        QString written;
        PdfCertificatePrinter::setOnWritten([&written](const QString &path) { written = path; });
        QString path;
        QuizCertificate::print(_host.get(),
                               {QStringLiteral("Workplace Safety"), 90,
                                QStringLiteral("Ada Lovelace"), QDate(2025, 3, 17)},
                               [&path](const QString &p) { path = p; });
        QVERIFY(QuizFixture::processUntil([&] { return !path.isEmpty(); }, 2000));
        QCOMPARE(written, path);
        QCOMPARE(path, PdfCertificatePrinter::pathFor(QStringLiteral("Workplace Safety")));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray pdf = file.readAll();
        QVERIFY(pdf.startsWith("%PDF-"));
        static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
        QCOMPARE(QString::fromLatin1(pdf).count(page), 1);
        // A4 landscape.
        QVERIFY(pdf.contains("/MediaBox [0 0 841") || pdf.contains("/MediaBox [0 0 842"));
        QProcess text;
        text.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), path, QStringLiteral("-")});
        QVERIFY2(text.waitForFinished(10000), "pdftotext (poppler-utils) did not run");
        const QString words = QString::fromUtf8(text.readAllStandardOutput()).simplified();
        for (const char *expected : {"CERTIFICATE", "Ada Lovelace", "Workplace Safety",
                                     "achieved a score of 90%", "17 March 2025"})
            QVERIFY2(words.contains(QLatin1String(expected)), qPrintable(words));
    }

    void withoutANameTheLineStaysHidden()
    {
        std::unique_ptr<QuizCompletionCertificate> view(QuizCompletionCertificate::create());
        QVERIFY(view);
        view->setLearnerName({});
        QVERIFY(!view->learnerField()->isVisible());
        view->setLearnerName(QStringLiteral("Ada"));
        QVERIFY(view->learnerField()->isVisible());
        view->setDate(QDate(2025, 1, 5));
        QCOMPARE(view->dateField()->text(), QStringLiteral("5 January 2025"));
    }

    void unwritableFolderIsAnError()
    {
        _fixture->writeFile("blocked", "a file, not a folder");
        PdfCertificatePrinter::setOutputFolder(_fixture->courseDir() + QStringLiteral("/blocked"));
        QuizCertificate::print(_host.get(), {QStringLiteral("C"), 80, {}, {}});
        QuizFixture::processUntil([] { return false; }, 20);
        QCOMPARE(QuizFixture::log().filter(QStringLiteral("cannot write")).size(), 1);
    }
};

int runCertificateTests(int argc, char **argv)
{
    TestCertificate test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_certificate.moc"
