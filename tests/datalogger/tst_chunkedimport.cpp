// SPDX-License-Identifier: GPL-3.0-or-later
// The three jobs of a split import on their own: the pieces each own the lines that start
// in them, the queue hands tasks out once each and back in order within its window, the
// merge joins pieces as one pass would.
#include "datalogger/chunkedimport.h"
#include "datalogger/chunksource.h"
#include "datalogger/datalogreader.h"
#include "datalogger/piecemerge.h"
#include "datalogger/piecequeue.h"
#include "datalogger/piecereader.h"
#include "datalogger/readbuffer.h"

#include <QTest>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

using namespace tarvek;

namespace
{

QByteArray record(int run)
{
    return "1,0.2,1,100,2,1.5,60,60,60,60," + QByteArray::number(run) + "\n";
}

using Lines = QList<qint64>;

// What every piece of size `piece` finds, by PieceReader, one DatalogReader per piece.
std::vector<DatalogReader::Piece> readPieces(const QByteArray &data, qint64 piece,
                                             qint64 bufferSize)
{
    ChunkSource source(std::string_view(data.constData(), size_t(data.size())));
    DatalogReader reader;
    ReadBuffer buffer{static_cast<size_t>(bufferSize)};
    const std::atomic<bool> stop{false};
    std::vector<DatalogReader::Piece> pieces;
    for (qint64 begin = 0; begin < data.size() || begin == 0; begin += piece) {
        reader.beginPiece(begin == 0);
        if (!PieceReader::read(source, begin, std::min<qint64>(data.size(), begin + piece), reader,
                               buffer, stop))
            qFatal("memory source failed");
        reader.endInput();
        pieces.emplace_back();
        reader.takePiece(pieces.back());
    }
    return pieces;
}

DatalogReader::Piece piece(std::vector<qint16> runList, int lastRun, qint64 lines = 0,
                           std::vector<qint64> skipped = {})
{
    DatalogReader::Piece p;
    p.runList = std::move(runList);
    p.lastRun = lastRun;
    p.lines = lines;
    p.skippedLines = qint64(skipped.size());
    p.skippedLineNumbers = std::move(skipped);
    return p;
}

} // namespace

Q_DECLARE_METATYPE(std::vector<DatalogReader::Piece>)

class TestChunkedImport : public QObject
{
    Q_OBJECT
private slots:
    void piecesOwnTheLinesThatStartInThem_data();
    void piecesOwnTheLinesThatStartInThem();
    void queueHandsOutEachTaskOnceWithinTheWindow();
    void queueStopWakesWaitingWorkers();
    void mergeRunList_data();
    void mergeRunList();
    void mergeSkippedLineNumbers();
    void readersStayFewWithManyThreads();
};

void TestChunkedImport::piecesOwnTheLinesThatStartInThem_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("records") << QByteArray(record(1) + record(2) + record(2) + record(3));
    QTest::newRow("short and empty lines, no final line end")
        << QByteArray("\n\n" + record(4) + "x\n\n\r\n" + record(5) + "1,2");
    QTest::newRow("BOM") << QByteArray("\xEF\xBB\xBF" + record(6) + record(7));
    QTest::newRow("one long line")
        << QByteArray(record(1) + QByteArray(3000, '7') + "\n" + record(2));
}

// Every piece size, every buffer size: each line read once, by the piece its first byte
// falls in.
void TestChunkedImport::piecesOwnTheLinesThatStartInThem()
{
    QFETCH(QByteArray, data);
    Lines starts{0};
    for (qsizetype i = 0; i + 1 < data.size(); ++i) {
        if (data.at(i) == '\n')
            starts << i + 1;
    }
    for (qint64 size = 1; size <= data.size() + 1; ++size) {
        for (qint64 bufferSize : {qint64(1), qint64(7), qint64(256), qint64(4096)}) {
            const auto pieces = readPieces(data, size, bufferSize);
            for (size_t k = 0; k < pieces.size(); ++k) {
                const qint64 begin = qint64(k) * size;
                const auto owned = std::count_if(starts.begin(), starts.end(), [&](qint64 s) {
                    return s >= begin && s < begin + size;
                });
                if (pieces[k].lines != owned)
                    QFAIL(qPrintable(QStringLiteral("pieces of %1, buffer %2: piece %3 read %4 "
                                                    "lines, owns %5")
                                         .arg(size)
                                         .arg(bufferSize)
                                         .arg(k)
                                         .arg(pieces[k].lines)
                                         .arg(owned)));
            }
        }
    }
}

void TestChunkedImport::queueHandsOutEachTaskOnceWithinTheWindow()
{
    constexpr qint64 tasks = 2000;
    constexpr qint64 window = 3;
    PieceQueue queue(tasks, window);
    std::mutex mutex;
    std::vector<int> handedOut(tasks, 0);
    std::atomic<qint64> collected{0};
    std::atomic<bool> aheadOfWindow{false};
    std::vector<std::thread> workers;
    for (int i = 0; i < 5; ++i) {
        workers.emplace_back([&] {
            while (const auto task = queue.take()) {
                // `collected` trails the queue's own count by at most one.
                if (*task >= collected.load() + window + 1)
                    aheadOfWindow = true;
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    ++handedOut[size_t(*task)];
                }
                PieceBatch batch;
                batch.pieces.push_back(piece({qint16(*task % 5000)}, 0));
                queue.deliver(*task, std::move(batch));
            }
        });
    }
    for (qint64 k = 0; k < tasks; ++k) {
        const PieceBatch batch = queue.collect(k);
        QCOMPARE(batch.pieces.size(), size_t(1));
        QCOMPARE(batch.pieces.front().runList.front(), qint16(k));
        collected = k + 1;
    }
    for (std::thread &t : workers)
        t.join();
    QVERIFY(std::all_of(handedOut.begin(), handedOut.end(), [](int n) { return n == 1; }));
    QVERIFY(!aheadOfWindow);
}

void TestChunkedImport::queueStopWakesWaitingWorkers()
{
    PieceQueue queue(100, 2);
    QCOMPARE(queue.take(), std::optional<qint64>(0));
    QCOMPARE(queue.take(), std::optional<qint64>(1));
    // The window is full: this one waits until stop().
    std::atomic<bool> woken{false};
    std::optional<qint64> third = 99;
    std::thread worker([&] {
        third = queue.take();
        woken = true;
    });
    QTest::qWait(50);
    QVERIFY(!woken);
    queue.stop();
    worker.join();
    QCOMPARE(third, std::nullopt);
    QVERIFY(queue.stopped());
}

void TestChunkedImport::mergeRunList_data()
{
    QTest::addColumn<std::vector<DatalogReader::Piece>>("pieces");
    QTest::addColumn<std::vector<qint16>>("runList");
    using P = std::vector<DatalogReader::Piece>;
    QTest::newRow("a run across a cut is one entry")
        << P{piece({1, 3}, 3), piece({3, 4}, 4)} << std::vector<qint16>{1, 3, 4};
    QTest::newRow("a run that comes back is two")
        << P{piece({3}, 3), piece({4}, 4), piece({3}, 3)} << std::vector<qint16>{3, 4, 3};
    QTest::newRow("a piece without records between")
        << P{piece({3}, 3), piece({}, -1), piece({3, 5}, 5)} << std::vector<qint16>{3, 5};
    QTest::newRow("leading run 0 is no boundary")
        << P{piece({0}, 0), piece({0, 2}, 2)} << std::vector<qint16>{2};
    QTest::newRow("run 0 after another run is one")
        << P{piece({0, 1}, 1), piece({0}, 0)} << std::vector<qint16>{1, 0};
}

void TestChunkedImport::mergeRunList()
{
    QFETCH(std::vector<DatalogReader::Piece>, pieces);
    QFETCH(std::vector<qint16>, runList);
    PieceMerge merge;
    for (const DatalogReader::Piece &p : pieces)
        merge.add(p);
    QCOMPARE(merge.take(0).runList, runList);
}

// Counted from the file start, the first ten kept.
void TestChunkedImport::mergeSkippedLineNumbers()
{
    PieceMerge merge;
    merge.add(piece({}, -1, 5, {2, 5}));
    merge.add(piece({}, -1, 0, {}));
    merge.add(piece({}, -1, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9}));
    const ImportResult result = merge.take(0);
    QCOMPARE(result.skippedLineNumbers, (std::vector<qint64>{2, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    QCOMPARE(result.skippedLines, qint64(11));
}

// The import's memory follows its workers, one source, buffer and reader each: 64 threads
// asked for read with a fixed few, and still give one pass's result.
void TestChunkedImport::readersStayFewWithManyThreads()
{
    // One piece a task (pieces of 256 KiB), so that there is work for every thread.
    constexpr qint64 piece = 256 * 1024;
    QByteArray data;
    for (int i = 0; data.size() < 80 * piece; ++i)
        data += record(1 + (i / 700) % 4999);
    const std::string_view view(data.constData(), size_t(data.size()));
    std::atomic<int> opened{0};
    const ImportResult split = ChunkedImport::run(
        [&] {
            ++opened;
            return std::make_unique<ChunkSource>(view);
        },
        data.size(), 64, piece, {});
    QVERIFY(split.ok);
    QVERIFY2(opened.load() <= 16, qPrintable(QString::number(opened.load())));
    const ImportResult onePass = DatalogReader::readBytes(view, {1, piece});
    QCOMPARE(split.records, onePass.records);
    QCOMPARE(split.runList, onePass.runList);
}

QTEST_GUILESS_MAIN(TestChunkedImport)
#include "tst_chunkedimport.moc"
