// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/plotcommand.h"

#include "charts/chartimage.h"
#include "charts/gnuplotrunner.h"
#include "charts/plotterfiles.h"
#include "common/workfolder.h"
#include "model/session.h"

std::optional<UserMessage> PlotCommand::run(Session &session, const QString &image,
                                            GnuplotRunner &runner, QString *folder)
{
    if (session.lstboxgraficos.isEmpty())
        return std::nullopt; // PLOTAR is disabled then
    if (session.opcao == 0)
        return UserMessage{QStringLiteral("Escolha um tipo de gráfico para plotar"), QString()};
    const QStringList entries = session.lstboxgraficos;
    session.lstboxgraficosSel = static_cast<int>(entries.size()) - 1;
    session.checksalvar = false;

    const QString plotFolder = WorkFolder::newPlotFolder();
    if (folder)
        *folder = plotFolder;
    if (plotFolder.isEmpty())
        return UserMessage{QStringLiteral("Não foi possível criar a pasta de trabalho do gráfico."),
                           QString()};
    const PlotterCommand command = runner.command(plotFolder, image);
    // Without a plotter the user's file would be deleted for nothing.
    if (command.program.isEmpty())
        return UserMessage{GnuplotRunner::notStartedMessage(), QString()};
    QString error;
    if (!PlotterFiles::write(plotFolder, session.table, entries, session.opcao, image, &error))
        return UserMessage{
            QStringLiteral("Não foi possível gravar os arquivos do gráfico (%1).").arg(error),
            QString()};
    if (!image.isEmpty())
        ChartImage::probe(image);
    if (!runner.start(command))
        return UserMessage{GnuplotRunner::notStartedMessage(), QString()};
    return std::nullopt;
}
