// SPDX-License-Identifier: GPL-3.0-or-later
// Importing what is not a plain file, in the window: refused at once, and a reader held in
// the kernel holds neither Cancelar nor the program's end.
#include "common/messagecatcher.h"
#include "model/session.h"
#include "programend.h"
#include "shell/mainwindow.h"
#include "shell/windowkeeper.h"

#include <QAction>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <atomic>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace tarvek;

namespace
{

bool enabled(QWidget *w, const char *name)
{
    if (auto *a = w->findChild<QAction *>(QLatin1String(name)))
        return a->isEnabled();
    auto *b = w->findChild<QWidget *>(QLatin1String(name));
    return b && b->isEnabled();
}

bool makeFifo(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

bool makeSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    if (size_t(native.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// Opens the file itself, past the window's check, as a file system that does not answer
// would hold it: in open() until a writer comes.
struct BlockingReader {
    std::atomic<bool> returned{false};

    ImportJob::Reader reader()
    {
        return [this](const QString &path, const DatalogReader::Progress &progress) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            progress(0, 0, 0);
            returned = true;
            return ImportResult();
        };
    }
};

} // namespace

class TestSpecialImport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void refusedAtOnce_data();
    void refusedAtOnce();
    void cancelFreesTheSession();
    void closingEndsTheProgram();
};

void TestSpecialImport::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void TestSpecialImport::refusedAtOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("pipe nobody writes") << "fifo";
    QTest::newRow("socket") << "socket";
    QTest::newRow("/dev/zero") << "/dev/zero";
    QTest::newRow("/proc file") << "/proc/self/status";
}

void TestSpecialImport::refusedAtOnce()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QString path = kind;
    if (kind == QLatin1String("fifo")) {
        path = dir.filePath(QStringLiteral("cano.dat"));
        QVERIFY(makeFifo(path));
    } else if (kind == QLatin1String("socket")) {
        path = dir.filePath(QStringLiteral("tomada.dat"));
        QVERIFY(makeSocket(path));
    } else if (!QFile::exists(path)) {
        QSKIP("not on this system");
    }
    Session session;
    MainWindow w(session);
    w.resize(1000, 700);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.setImportFileChooser([&](QWidget *) { return path; });
    MessageCatcher catcher;
    QElapsedTimer clock;
    clock.start();
    w.findChild<QToolButton *>(QStringLiteral("cmbimportar"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(!w.importRunning(), 1000);
    QTRY_COMPARE(catcher.texts(), QStringList{QFileInfo(path).fileName() +
                                              QStringLiteral(" não é um arquivo comum.")});
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(session.lstarquivos.isEmpty());
    QVERIFY(enabled(&w, "cmbimportar"));
    QVERIFY(enabled(&w, "cmbnovo"));
}

// Cancelar frees Novo and Importar at once, though the reader is still held.
void TestSpecialImport::cancelFreesTheSession()
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("cano.dat"));
    QVERIFY(makeFifo(fifo));
    BlockingReader blocking;
    {
        Session session;
        MainWindow w(session);
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.setImportFileChooser([&](QWidget *) { return fifo; });
        w.setImportReader(blocking.reader());
        QSignalSpy finished(&w, &MainWindow::importFinished);
        w.findChild<QToolButton *>(QStringLiteral("cmbimportar"))->click();
        QVERIFY(w.importRunning());
        QTRY_VERIFY_WITH_TIMEOUT(w.findChild<QProgressDialog *>() &&
                                     w.findChild<QProgressDialog *>()->isVisible(),
                                 5000);
        auto *cancel = w.findChild<QProgressDialog *>()->findChild<QPushButton *>();
        QVERIFY(cancel);
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(!w.importRunning());
        QVERIFY(clock.elapsed() < 500);
        QCOMPARE(finished.count(), 1);
        QVERIFY(enabled(&w, "cmbimportar"));
        QVERIFY(enabled(&w, "cmbnovo"));
        QVERIFY(!blocking.returned);
    }
    QFile writer(fifo);
    QVERIFY(writer.open(QIODevice::WriteOnly));
    writer.close();
    QTRY_VERIFY(blocking.returned);
}

// Fechar, or closing the window, with the reader held: the program ends in under a second.
void TestSpecialImport::closingEndsTheProgram()
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("cano.dat"));
    QVERIFY(makeFifo(fifo));
    BlockingReader blocking;
    {
        WindowKeeper keeper;
        keeper.setImportFileChooser([&](QWidget *) { return fifo; });
        QPointer<MainWindow> w = keeper.window();
        w->resize(1000, 700);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->setImportReader(blocking.reader());
        w->findChild<QToolButton *>(QStringLiteral("cmbimportar"))->click();
        QVERIFY(w->importRunning());
        QElapsedTimer clock;
        clock.start();
        QVERIFY(programEnds([&] { w->close(); }, 1000));
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!blocking.returned);
    }
    QFile writer(fifo);
    QVERIFY(writer.open(QIODevice::WriteOnly));
    writer.close();
    QTRY_VERIFY(blocking.returned);
}

QTEST_MAIN(TestSpecialImport)
#include "tst_specialimport.moc"
