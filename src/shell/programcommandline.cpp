// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/programcommandline.h"

#include "common/parsercomplaint.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <cerrno>
#include <cstdio>

namespace tarvek
{

namespace
{

// What QGuiApplication and QApplication take out of the arguments themselves, and whether
// each takes a value.
const struct {
    const char *name;
    bool value;
} kQtOptions[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"geometry", true},
    {"qwindowtitle", true},
    {"title", true},
    {"qwindowicon", true},
    {"icon", true},
    {"session", true},
    {"style", true},
    {"stylesheet", true},
    {"display", true},
    {"name", true},
    {"qmljsdebugger", true},
    {"reverse", false},
    {"testability", false},
    {"widgetcount", false},
    {"nograb", false},
    {"dograb", false},
    {"sync", false},
};

// The arguments as typed that name one of `names`, value left off.
QString typedNames(const QStringList &arguments, const QStringList &names)
{
    QStringList typed;
    for (const QString &argument : arguments.mid(1)) {
        if (argument == QLatin1String("--"))
            break;
        if (!argument.startsWith(QLatin1Char('-')) || argument.size() < 2)
            continue;
        const QString option = argument.section(QLatin1Char('='), 0, 0);
        QString name = option;
        while (name.startsWith(QLatin1Char('-')))
            name.remove(0, 1);
        if (names.contains(name) && !typed.contains(option))
            typed << option;
    }
    return typed.join(QStringLiteral(", "));
}

QString complaintOf(const QCommandLineParser &parser, const QStringList &arguments)
{
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty())
        return QStringLiteral("Opção desconhecida: %1.").arg(typedNames(arguments, unknown));
    // QCommandLineParser's other complaints, as Qt words them.
    return ParserComplaint::inPortuguese(parser.errorText());
}

// False when the stream could not take it all, its flush included.
bool put(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    errno = 0;
    return std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream) ==
               static_cast<size_t>(bytes.size()) &&
           std::fflush(stream) == 0;
}

} // namespace

QStringList ProgramCommandLine::fromArgv(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

ProgramCommandLine::Parsed ProgramCommandLine::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    // Qt's options are words after one dash: "-platform offscreen".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Mostra esta ajuda."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Mostra a versão."));
    parser.addOption(help);
    parser.addOption(version);
    for (const auto &qt : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name), QString(),
                                  qt.value ? QStringLiteral("valor") : QString());
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    Parsed parsed;
    if (!parser.parse(arguments)) {
        parsed.action = Action::Usage;
        parsed.complaint = complaintOf(parser, arguments);
    } else if (parser.isSet(help)) {
        parsed.action = Action::Help;
    } else if (parser.isSet(version)) {
        parsed.action = Action::Version;
    } else {
        parsed.file = parser.positionalArguments().value(0);
    }
    return parsed;
}

int ProgramCommandLine::answer(const Parsed &parsed)
{
    if (parsed.action == Action::Usage) {
        put(stderr, QStringLiteral("tarvek: %1\n%2").arg(parsed.complaint, usageText()));
        return 2;
    }
    const QString text = parsed.action == Action::Help ? helpText() : versionText();
    if (put(stdout, text))
        return 0;
    const int code = errno;
    put(stderr, QStringLiteral("tarvek: Erro ao gravar a saída: %1.\n")
                    .arg(code == ENOSPC ? QStringLiteral("o disco está cheio")
                         : code != 0    ? qt_error_string(code)
                                        : QStringLiteral("erro desconhecido")));
    return 1;
}

QString ProgramCommandLine::usageText()
{
    return QStringLiteral("Uso: tarvek [ARQUIVO.dat | ARQUIVO.tarvek]\n"
                          "'tarvek --help' descreve as opções.\n");
}

QString ProgramCommandLine::helpText()
{
    return QStringLiteral(
        "Uso: tarvek [ARQUIVO.dat | ARQUIVO.tarvek]\n"
        "\n"
        "Abre a janela do TARVEK, a análise de ensaios de campo de tratores agrícolas.\n"
        "Um arquivo do datalogger (.dat) é importado assim que a tela de abertura se fecha;\n"
        "uma sessão salva (.tarvek) é aberta. Um nome que começa por '-' vem depois de '--'.\n"
        "\n"
        "Opções:\n"
        "  -h, --help     mostra esta ajuda\n"
        "  -v, --version  mostra a versão\n"
        "\n"
        "As opções do Qt (-platform, -style...) valem como em todo programa Qt.\n"
        "Sem janelas, para scripts: 'tarvek-batch --help'.\n");
}

QString ProgramCommandLine::versionText()
{
    return QStringLiteral("tarvek %1\n").arg(QStringLiteral(TARVEK_VERSION));
}

} // namespace tarvek
