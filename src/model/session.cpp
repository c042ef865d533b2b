// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/session.h"

namespace tarvek
{

Session::Session()
    : blococaracterizacao(TestTable::kRunCount), blocoparcial(TestTable::kRunCount),
      blocoresultados(TestTable::kRunCount), reportDescriptions(TestTable::kRunCount)
{
}

void Session::novo()
{
    Session fresh;
    fresh.opcao = opcao;
    fresh.blococaracterizacao.swap(blococaracterizacao);
    fresh.blocoparcial.swap(blocoparcial);
    fresh.blocoresultados.swap(blocoresultados);
    fresh.reportDescriptions.swap(reportDescriptions);
    *this = std::move(fresh);
}

QString Session::standardInputText()
{
    return QStringLiteral("Os dados desta sessão vieram da entrada padrão: os registros não "
                          "podem ser lidos de novo.");
}

qint64 Session::reportBodyLength() const
{
    qint64 length = 0;
    for (const QString &entry : lstrelatorio) {
        bool ok = false;
        const int run = entry.toInt(&ok);
        if (!ok || !TestTable::isValidRun(run))
            continue;
        const auto index = static_cast<size_t>(run);
        length += blococaracterizacao[index].size() + blocoresultados[index].size() + 4;
    }
    return length;
}

QString Session::reportBody() const
{
    const QString lineEnd = QStringLiteral("\r\n");
    QString text;
    text.reserve(reportBodyLength());
    for (const QString &entry : lstrelatorio) {
        bool ok = false;
        const int run = entry.toInt(&ok);
        if (!ok || !TestTable::isValidRun(run))
            continue;
        const auto index = static_cast<size_t>(run);
        text += blococaracterizacao[index] + lineEnd + blocoresultados[index] + lineEnd;
    }
    return text;
}

} // namespace tarvek
