// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batchio.h"

#include "common/filecheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace tarvek
{

namespace
{

int g_outError = 0; // errno of the first failed write to stdout
bool g_outFailed = false;

void noteOutError()
{
    if (!g_outFailed)
        g_outError = errno;
    g_outFailed = true;
}

QString outCause(int code)
{
    switch (code) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("o disco está cheio");
    case EIO:
        return QStringLiteral("erro de entrada e saída no dispositivo");
    case EBADF:
        return QStringLiteral("a saída padrão está fechada");
    case EPIPE:
        return QStringLiteral("quem lia a saída a fechou");
    default:
        return code != 0 ? qt_error_string(code) : QStringLiteral("erro desconhecido");
    }
}

} // namespace

QString BatchIo::exitHelp()
{
    return QStringLiteral(
        "Saída 0: sucesso.\n"
        "Saída 1: os arquivos ou os dados não permitem o trabalho: um arquivo que não pode ser\n"
        "  lido ou gravado, uma saída que é o próprio arquivo de dados, a sessão lida ou outra\n"
        "  saída do mesmo comando, um ensaio que o arquivo não lista, a saída padrão que não\n"
        "  aceita o que se escreve nela.\n"
        "Saída 2: erro de uso: uma opção que falta ou é desconhecida, um valor malformado ou fora\n"
        "  do intervalo (--ensaios x, --eficiencia 150); a mensagem vem com a linha de uso.\n"
        "As mensagens de erro começam por \"tarvek-batch: \" e nomeiam o arquivo como foi\n"
        "escrito. ARQUIVO.dat \"-\" (ou /dev/stdin) lê a entrada padrão.\n");
}

bool BatchIo::isStandardStream(const QString &path)
{
    return path == QLatin1String("-");
}

void BatchIo::outBytes(const QByteArray &bytes)
{
    if (bytes.isEmpty() || g_outFailed)
        return;
    errno = 0;
    if (std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout) !=
        static_cast<size_t>(bytes.size()))
        noteOutError();
}

void BatchIo::out(const QString &text)
{
    outBytes(text.toUtf8());
}

void BatchIo::err(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
}

void BatchIo::complain(const QString &text)
{
    err(QStringLiteral("tarvek-batch: ") + text + QLatin1Char('\n'));
}

int BatchIo::finish(int exitCode)
{
    errno = 0;
    if (!g_outFailed && std::fflush(stdout) != 0)
        noteOutError();
    errno = 0;
    // Closing is the last chance for a buffered device (NFS, a pipe's reader) to refuse.
    if (std::fclose(stdout) != 0)
        noteOutError();
    if (!g_outFailed)
        return exitCode;
    complain(QStringLiteral("Erro ao gravar a saída: %1.").arg(outCause(g_outError)));
    return exitCode == ExitOk ? ExitInputError : exitCode;
}

namespace
{

bool isStandardInput(const QString &path)
{
    return BatchIo::isStandardStream(path) || path == QLatin1String("/dev/stdin");
}

QString noStandardInput()
{
    return QStringLiteral("Não foi possível ler a entrada padrão.");
}

// Standard input as a path, when it is a plain file ("< ensaio.dat"); empty otherwise.
QString standardInputFile()
{
#ifdef Q_OS_UNIX
    struct stat st {
    };
    if (::fstat(0, &st) == 0 && S_ISREG(st.st_mode))
        return QStringLiteral("/dev/stdin");
#endif
    return QString();
}

} // namespace

ImportResult BatchIo::readData(const QString &path, const DatalogReader::Options &options)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (isStandardInput(path)) {
        QFile in;
        if (!in.open(0, QIODevice::ReadOnly | QIODevice::Unbuffered, QFile::DontCloseHandle)) {
            ImportResult failed;
            failed.ok = false;
            failed.error = noStandardInput();
            return failed;
        }
        return DatalogReader::readDevice(in, shown, {}, options);
    }
    return DatalogReader::readFile(path, {}, options, shown);
}

RunRecords::Result BatchIo::readRun(const QString &path, int run, int entry,
                                    const RunRecords::Sink &sink)
{
    if (!isStandardInput(path))
        return RunRecords::read(path, run, entry, sink);
    QFile in;
    if (!in.open(0, QIODevice::ReadOnly | QIODevice::Unbuffered, QFile::DontCloseHandle)) {
        RunRecords::Result failed;
        failed.ok = false;
        failed.error = noStandardInput();
        return failed;
    }
    return RunRecords::readDevice(in, QDir::toNativeSeparators(path), run, entry, sink);
}

std::optional<QString> BatchIo::clash(const QList<BatchFile> &inputs,
                                      const QList<BatchFile> &outputs)
{
    const auto shown = [](const BatchFile &file) {
        return QDir::toNativeSeparators(file.typed.isEmpty() ? file.path : file.typed);
    };
    for (qsizetype i = 0; i < outputs.size(); ++i) {
        const BatchFile &output = outputs.at(i);
        if (output.path.isEmpty())
            continue;
        for (const BatchFile &input : inputs) {
            // Only what is there can be read; standard input counts when it is a file.
            const QString read = isStandardStream(input.path) ? standardInputFile() : input.path;
            if (read.isEmpty() || !FileCheck::sameFile(output.path, read))
                continue;
            return (input.session ? QStringLiteral("%1 é a própria sessão lida (%2); escolha "
                                                   "outro arquivo de saída.")
                                  : QStringLiteral("%1 é o próprio arquivo de dados (%2); "
                                                   "escolha outro arquivo de saída."))
                .arg(shown(output), shown(input));
        }
        for (qsizetype j = 0; j < i; ++j) {
            const BatchFile &earlier = outputs.at(j);
            if (!FileCheck::samePlace(output.path, earlier.path))
                continue;
            // Writing a device twice loses nothing.
            const QFileInfo target(output.path);
            if (target.exists() && !target.isFile())
                continue;
            return QStringLiteral("%1 e %2 são o mesmo arquivo; escolha um arquivo diferente "
                                  "para cada saída.")
                .arg(shown(earlier), shown(output));
        }
    }
    return std::nullopt;
}

} // namespace tarvek
