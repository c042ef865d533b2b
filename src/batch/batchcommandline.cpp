// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batchcommandline.h"

#include "batch/batchio.h"
#include "batch/batchsession.h"
#include "common/wholefile.h"

#include <QDir>

namespace tarvek
{

BatchCommandLine::BatchCommandLine(const QString &subcommand, const QString &synopsis,
                                   const QString &help)
    : m_helpOption({QStringLiteral("h"), QStringLiteral("help")},
                   QStringLiteral("Mostra esta ajuda.")),
      m_synopsis(synopsis), m_help(help)
{
    // Not addHelpOption(): that brings Qt's English --help-all along.
    m_parser.addOption(m_helpOption);
    m_parser.addPositionalArgument(subcommand, QStringLiteral("Subcomando."));
    m_parser.addPositionalArgument(QStringLiteral("ARQUIVO.dat"),
                                   QStringLiteral("Arquivo do datalogger."));
}

void BatchCommandLine::allowSessionInstead(const QCommandLineOption &option)
{
    m_parser.addOption(option);
    m_sessionOptionName = option.names().first();
}

std::optional<int> BatchCommandLine::parse(const QStringList &arguments)
{
    if (!m_parser.parse(arguments))
        return usage(BatchSession::usageError(m_parser));
    if (m_parser.isSet(m_helpOption)) {
        BatchIo::out(m_help);
        return ExitOk;
    }
    // The first is the subcommand itself.
    const QStringList positional = m_parser.positionalArguments();
    if (!m_sessionOptionName.isEmpty() && m_parser.isSet(m_sessionOptionName)) {
        m_session = m_parser.value(m_sessionOptionName);
        if (m_session.isEmpty())
            return usage(QStringLiteral("Falta o valor da opção --%1.").arg(m_sessionOptionName));
        if (positional.size() > 1)
            return usage(QStringLiteral("Com --%1 o trabalho vem da sessão: não se nomeia o "
                                        "arquivo do datalogger (%2).")
                             .arg(m_sessionOptionName, positional.at(1)));
        return std::nullopt;
    }
    if (positional.size() < 2)
        return usage(m_sessionFile ? QStringLiteral("Falta o arquivo da sessão.")
                                   : QStringLiteral("Falta o arquivo do datalogger."));
    if (positional.size() > 2)
        return usage(QStringLiteral("Argumento a mais: %1").arg(positional.at(2)));
    m_file = positional.at(1);
    return std::nullopt;
}

std::optional<int> BatchCommandLine::outputFile(const QCommandLineOption &option,
                                                QString *path) const
{
    const QString value = m_parser.value(option);
    if (m_parser.isSet(option) && value.isEmpty())
        return usage(
            QStringLiteral("Falta o valor da opção --%1.").arg(option.names().constFirst()));
    *path = BatchIo::isStandardStream(value) ? QString() : value;
    return std::nullopt;
}

int BatchCommandLine::writeOutput(const QString &path, const QByteArray &bytes)
{
    if (path.isEmpty()) {
        BatchIo::outBytes(bytes);
        return ExitOk;
    }
    QString error;
    if (!WholeFile::write(path, bytes, &error))
        return inputError(QStringLiteral("Não foi possível gravar %1: %2.")
                              .arg(QDir::toNativeSeparators(path), error));
    return ExitOk;
}

int BatchCommandLine::usage(const QString &complaint) const
{
    BatchIo::complain(complaint);
    BatchIo::err(m_synopsis);
    return ExitUsage;
}

int BatchCommandLine::inputError(const QString &complaint)
{
    BatchIo::complain(complaint);
    return ExitInputError;
}

int BatchCommandLine::fail(const BatchSession::Failure &failure) const
{
    return failure.usage ? usage(failure.text) : inputError(failure.text);
}

} // namespace tarvek
