// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/session.h"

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
