// SPDX-License-Identifier: GPL-3.0-or-later
// The run view's exports: the plots as an image and the records as CSV, each written whole or
// not at all.
#include "signals/gui/signalwindow.h"

#include "ui_signalwindow.h"

#include "common/filecheck.h"
#include "common/wholefile.h"
#include "signals/gui/signalchartview.h"
#include "signals/gui/signaljob.h"
#include "signals/recordpipe.h"
#include "signals/signalcsv.h"
#include "widgets/messagebox.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

namespace tarvek
{

namespace
{

// A name from the file's as the user may see it: no control characters, nor (in a file
// name) a separator that would put it in another folder.
QString printable(QString text, bool asFileName)
{
    for (QChar &c : text) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph ||
            (asFileName && (c == QLatin1Char('/') || c == QLatin1Char('\\'))))
            c = QLatin1Char('_');
    }
    return text;
}

} // namespace

QString SignalWindow::suggestedName(const QString &extension) const
{
    const QFileInfo file(m_source.path);
    QString base = printable(file.completeBaseName(), true);
    if (base.isEmpty())
        base = QStringLiteral("sinais");
    // The image says what it is; the CSV keeps its name.
    const QString kind = extension == QLatin1String("csv") ? QString() : QStringLiteral("-sinais");
    const QString tail = QStringLiteral("-ensaio-%1%2.%3").arg(m_source.run).arg(kind, extension);
    // A long file name leaves no room for the tail within the 255 bytes a name may have: the
    // base gives way, a whole character at a time.
    constexpr qsizetype kNameBytes = 255;
    while (base.size() > 1 && QFile::encodeName(base + tail).size() > kNameBytes)
        base.chop(base.at(base.size() - 1).isLowSurrogate() ? 2 : 1);
    return file.dir().filePath(base + tail);
}

std::optional<QString> SignalWindow::refusedTarget(const QString &path) const
{
    if (const auto same = FileCheck::sameAsData(path, m_source.path))
        return same;
    const QString session = m_source.sessionFile ? m_source.sessionFile() : QString();
    if (!session.isEmpty() && FileCheck::samePlace(path, session))
        return QStringLiteral("%1 é o arquivo da sessão; escolha outro arquivo de saída.")
            .arg(QDir::toNativeSeparators(path));
    return std::nullopt;
}

QString SignalWindow::imageTitle() const
{
    return QStringLiteral("%1 – %2").arg(windowTitle(),
                                         printable(QFileInfo(m_source.path).fileName(), false));
}

void SignalWindow::chooseImage()
{
    if (!m_loaded)
        return;
    const QString png = QStringLiteral("Imagem PNG (*.png)");
    const QString svg = QStringLiteral("Imagem SVG (*.svg)");
    QString filter = png;
    QString path =
        chooseSaveFile(this, QStringLiteral("Salvar imagem"), suggestedName(QStringLiteral("png")),
                       png + QStringLiteral(";;") + svg, &filter);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += filter == svg ? QStringLiteral(".svg") : QStringLiteral(".png");
    saveImage(path);
}

bool SignalWindow::saveImage(const QString &path)
{
    if (!m_loaded)
        return false;
    if (const auto refused = refusedTarget(path)) {
        showUserMessage(this, UserMessage{*refused, QString()});
        return false;
    }
    QWidget *plots = m_ui->graficos;
    // The image shows every plot, also those out of sight.
    for (int k = 0; k < SignalKinds::kCount; ++k) {
        if (m_plots[static_cast<size_t>(k)].stale)
            redrawPlot(SignalKinds::at(k));
    }
    // A line above the plots names the file and the run, as the window's title does.
    QFont font = this->font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int titleHeight = metrics.height() * 2;
    const QSize size(plots->width(), plots->height() + titleHeight);
    const auto paint = [&](QPainter &painter) {
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QRect line(metrics.height() / 2, 0, size.width() - metrics.height(), titleHeight);
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(imageTitle(), Qt::ElideMiddle, line.width()));
        plots->render(&painter, QPoint(0, titleHeight));
    };
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(imageTitle());
        QPainter painter(&svg);
        paint(painter);
    } else {
        QImage image(size * 2, QImage::Format_RGB32);
        image.setDevicePixelRatio(2);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            paint(painter);
        }
        image.save(&buffer, "PNG");
    }
    QString reason;
    if (WholeFile::write(path, bytes, &reason))
        return true;
    showUserMessage(this, UserMessage{QStringLiteral("Não foi possível salvar a imagem em %1: %2.")
                                          .arg(QDir::toNativeSeparators(path), reason),
                                      QString()});
    return false;
}

void SignalWindow::chooseExport(bool wholeRun)
{
    if (!m_loaded)
        return;
    QString filter = QStringLiteral("Arquivo CSV (*.csv)");
    QString path = chooseSaveFile(this, QStringLiteral("Exportar sinais (CSV)"),
                                  suggestedName(QStringLiteral("csv")), filter, &filter);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    exportSignals(path, wholeRun);
}

bool SignalWindow::exportSignals(const QString &path, bool wholeRun)
{
    if (!m_loaded)
        return false;
    if (const auto refused = refusedTarget(path)) {
        showUserMessage(this, UserMessage{*refused, QString()});
        return false;
    }
    const qint64 first = wholeRun ? 0 : firstVisibleRecord();
    const qint64 last = wholeRun ? -1 : lastVisibleRecord();
    RunRecords::Result read;
    bool written = false;
    QString reason;
    // Read again from the file, so that the numbers are the logged ones, not the plotted.
    SignalJob job([&, first, last](const SignalJob::Progress &progress) {
        SignalCsv csv(m_source.parameters, first, last);
        read = RunRecords::read(
            m_source.path, m_source.run, RunRecords::kAllEntries,
            [&csv](const double(&fields)[11]) { csv.add(fields); }, progress, m_shownFile);
        if (read.ok)
            written = WholeFile::write(path, csv.take(), &reason);
    });
    QEventLoop loop;
    connect(&job, &SignalJob::finished, &loop, &QEventLoop::quit);
    setCursor(Qt::BusyCursor);
    job.start();
    loop.exec();
    unsetCursor();
    if (!read.ok) {
        showUserMessage(this, UserMessage{read.error, QString()});
        return false;
    }
    if (!written) {
        showUserMessage(this,
                        UserMessage{QStringLiteral("Não foi possível salvar os sinais em %1: %2.")
                                        .arg(QDir::toNativeSeparators(path), reason),
                                    QString()});
        return false;
    }
    return true;
}

} // namespace tarvek
