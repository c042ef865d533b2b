// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>

class QPrinter;

namespace tarvek
{

// The printed report: plain text in Times 12 pt on A4, one inch from every edge,
// continued on as many pages as it takes.
class ReportPrinter
{
public:
    // A4 portrait, one-inch margins.
    static void setUp(QPrinter &printer);
    // Times New Roman 12 pt, or its metric twin where it is not installed.
    static QFont font();
    // Header, three empty lines, body, as the saved file has them (without the closing
    // empty lines, which would only add a blank page).
    static QString printText(const QString &header, const QString &body);
    // Lays the text out on the printer's pages and prints them all. False when the
    // printer could not be started.
    static bool print(QPrinter &printer, const QString &header, const QString &body);
};

} // namespace tarvek
