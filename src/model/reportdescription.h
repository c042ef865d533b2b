// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tarvek
{

// The five free texts that describe a run in the report, as typed on the entry screen.
struct ReportDescription {
    QString txttrator;
    QString txtrotacao;
    QString txtmarcha;
    QString txtimplemento;
    QString txtobservacao;

    bool operator==(const ReportDescription &o) const
    {
        return txttrator == o.txttrator && txtrotacao == o.txtrotacao && txtmarcha == o.txtmarcha &&
               txtimplemento == o.txtimplemento && txtobservacao == o.txtobservacao;
    }
};

} // namespace tarvek
