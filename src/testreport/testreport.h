// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datalogger/filefingerprint.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

class QPagedPaintDevice;

namespace tarvek
{

class Session;

// What goes into the test report.
struct TestReportOptions {
    enum Section : unsigned {
        Title = 1 << 0,      // title page: the header, the datalogger file, the contents
        Conditions = 1 << 1, // the analysis parameters and the runs' descriptions
        Results = 1 << 2,    // the table of the analysed runs
        Checks = 1 << 3,     // the warnings of each run
        Comparison = 1 << 4, // the treatments compared, where the session has a design
        Charts = 1 << 5,     // the charts of the chart list
        AllSections = (1 << 6) - 1,
    };
    unsigned sections = AllSections;
    // Columns of the results table by name, in order; empty: defaultColumns().
    QList<QByteArray> columns;
    // Indices compared; empty: the comparison's defaults (the results panel's indices).
    QList<QByteArray> indices;
    // The date and time of the header and of the PDF; not valid: SOURCE_DATE_EPOCH, else now.
    QDateTime dateTime;
    // Numbers, dates and times as the panel shows them.
    QLocale locale = QLocale(QLocale::Portuguese, QLocale::Brazil);
    // The significance level of the comparison.
    double alpha = 0.05;
    // Analysed runs whose signals the charts section draws after the chart list's charts (with
    // or without those), in this order, read again from the datalogger file.
    QList<int> signalRuns;
    // The datalogger file as the import read it, which the file must still be for its records
    // to be drawn; not valid: the session's (its size and SHA-256, when known).
    FileFingerprint importedFingerprint;
};

// The test report of a session as an A4 PDF: the same session and options give the same
// bytes, from the window or from tarvek-batch.
class TestReport
{
public:
    // The run's number and the results panel's indices, in the panel's order.
    static QList<QByteArray> defaultColumns();
    // The column names the results table may print (every table column but the warnings).
    static QList<QByteArray> printableColumns();

    // The whole PDF; empty with *error (Portuguese) when it could not be made.
    static QByteArray pdf(const Session &session, const TestReportOptions &options,
                          QString *error = nullptr);

    // The same pages painted on `device` (a printer, a print preview): no bookmarks or links.
    static bool paint(const Session &session, const TestReportOptions &options,
                      QPagedPaintDevice *device);

    // The date and time the options give, SOURCE_DATE_EPOCH or now resolved.
    static QDateTime dateTimeOf(const TestReportOptions &options);
};

} // namespace tarvek
