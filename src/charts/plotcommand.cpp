// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/plotcommand.h"

#include "charts/chartimage.h"
#include "charts/gnuplotrunner.h"
#include "charts/gnuplotstring.h"
#include "charts/plotterfiles.h"
#include "common/workfolder.h"
#include "model/session.h"

#include <QFileInfo>

namespace tarvek
{

std::optional<UserMessage> PlotCommand::run(Session &session, const QString &chosen,
                                            GnuplotRunner &runner, QString *folder)
{
    if (session.lstboxgraficos.isEmpty())
        return std::nullopt; // PLOTAR is disabled then
    if (session.opcao == 0)
        return UserMessage{QStringLiteral("Escolha um tipo de gráfico para plotar"), QString()};
    // gnuplot runs in the plot folder: a relative name must not move there with it.
    const QString image = chosen.isEmpty() ? QString() : QFileInfo(chosen).absoluteFilePath();
    const QString refused = GnuplotString::refusedCharacter(image);
    if (!refused.isEmpty())
        return UserMessage{GnuplotString::refusalMessage(refused), QString()};
    const QStringList entries = session.lstboxgraficos;
    session.lstboxgraficosSel = static_cast<int>(entries.size()) - 1;
    session.checksalvar = false;

    const QString plotFolder = WorkFolder::newPlotFolder();
    if (folder)
        *folder = plotFolder;
    if (plotFolder.isEmpty())
        return UserMessage{QStringLiteral("Não foi possível criar a pasta de trabalho do gráfico."),
                           QString()};
    PlotterCommand command = runner.command(plotFolder, image);
    if (command.program.isEmpty())
        return UserMessage{GnuplotRunner::notStartedMessage(), QString()};
    if (!image.isEmpty()) {
        QString cause;
        command.drawn = ChartImage::makeDrawingFile(image, &cause);
        if (command.drawn.isEmpty())
            return UserMessage{GnuplotRunner::imageNotWrittenMessage(image, cause), QString()};
    }
    QString error;
    if (!PlotterFiles::write(plotFolder, session.table, entries, session.opcao, image, &error,
                             command.drawn)) {
        ChartImage::discard(command.drawn);
        return UserMessage{
            QStringLiteral("Não foi possível gravar os arquivos do gráfico (%1).").arg(error),
            QString()};
    }
    if (!runner.start(command))
        return UserMessage{GnuplotRunner::notStartedMessage(), QString()};
    return std::nullopt;
}

} // namespace tarvek
