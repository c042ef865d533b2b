// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/sessionbatch.h"

#include "batch/batchcommandline.h"
#include "batch/batchio.h"
#include "batch/batchsession.h"
#include "model/session.h"

namespace tarvek
{

namespace
{

const char kSynopsis[] = "Uso: tarvek-batch sessao ARQUIVO.tarvek\n";

QString helpText()
{
    return QString::fromUtf8(kSynopsis) +
           QStringLiteral(
               "\n"
               "Lê uma sessão salva (Arquivo > Salvar sessão, ou --gravar-sessao) e escreve um\n"
               "resumo: o arquivo importado, os ensaios a analisar, as análises na ordem, as\n"
               "entradas do relatório, a lista do gráfico e a regressão escolhida, se há\n"
               "uma. Uma sessão que não pode ser lida dá a mensagem que diz por quê.\n"
               "ARQUIVO.tarvek \"-\" (ou /dev/stdin) lê a sessão da entrada padrão.\n"
               "\n"
               "Opções:\n"
               "  -h, --help\n"
               "      Mostra esta ajuda.\n"
               "\n"
               "Saída 0: sucesso; 1: sessão que não pode ser lida; 2: erro de uso.\n");
}

// "3: 1, 3, 2"
QString counted(const QStringList &runs)
{
    if (runs.isEmpty())
        return QStringLiteral("0");
    return QStringLiteral("%1: %2").arg(runs.size()).arg(runs.join(QStringLiteral(", ")));
}

} // namespace

QString sessionSummary(const Session &s)
{
    QString text;
    if (s.importedFromStandardInput) {
        text += QStringLiteral("Arquivo importado: entrada padrão (os registros não podem ser "
                               "lidos de novo)\n");
    } else if (s.importedFile.isEmpty()) {
        text += QStringLiteral("Arquivo importado: nenhum\n");
    } else {
        text += QStringLiteral("Arquivo importado: %1\n").arg(s.importedFile);
        text += QStringLiteral("Tamanho: %1 bytes\n").arg(s.importedFileSize);
        text +=
            QStringLiteral("SHA-256: %1\n")
                .arg(s.importedFileSha256.isEmpty() ? QStringLiteral("não calculado")
                                                    : QString::fromLatin1(s.importedFileSha256));
    }
    text += QStringLiteral("Ensaios a analisar: %1\n").arg(counted(s.lstarquivos));
    text += QStringLiteral("Análises: %1\n").arg(counted(s.lstboxflags));
    text += QStringLiteral("Entradas do relatório: %1\n").arg(counted(s.lstrelatorio));
    text += QStringLiteral("Relatório gerado: %1\n")
                .arg(s.txtcabecalho.isEmpty()
                         ? QStringLiteral("não")
                         : (s.reportTime.isValid() ? s.reportTime.toString(Qt::ISODate)
                                                   : QStringLiteral("sim")));
    text += QStringLiteral("Gráfico: %1\n").arg(counted(s.lstboxgraficos));
    text += QStringLiteral("Tipo de gráfico: %1\n")
                .arg(s.opcao == 0 ? QStringLiteral("nenhum") : QString::number(s.opcao));
    if (s.regressao)
        text += QStringLiteral("Regressão: %1 em função de %2, grau %3\n")
                    .arg(QString::fromLatin1(s.regressao->y), QString::fromLatin1(s.regressao->x))
                    .arg(s.regressao->grau);
    return text;
}

int runSessionBatch(const QStringList &arguments)
{
    BatchCommandLine line(QStringLiteral("sessao"), QString::fromUtf8(kSynopsis), helpText());
    line.expectSessionFile();
    if (const auto done = line.parse(arguments))
        return *done;
    Session session;
    QString error;
    // The summary never shows the report: it is not built.
    if (!BatchSession::readSession(line.file(), &session, &error, false))
        return line.inputError(error);
    BatchIo::out(sessionSummary(session));
    return ExitOk;
}

} // namespace tarvek
