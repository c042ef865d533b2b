// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/sessionfields.h"

#include "model/runcolumns.h"
#include "model/sessionfile.h"

namespace tarvek
{

const std::vector<SessionFields::List> &SessionFields::lists()
{
    static const std::vector<List> all = {
        {"lstarquivos", &Session::lstarquivos, &Session::lstarquivosSel,
         SessionFile::kMaxImportListEntries},
        {"lstboxflags", &Session::lstboxflags, &Session::lstboxflagsSel,
         SessionFile::kMaxListEntries},
        {"comboarq", &Session::comboarq, &Session::comboarqSel, SessionFile::kMaxListEntries},
        {"comboarqgraficos", &Session::comboarqgraficos, &Session::comboarqgraficosSel,
         SessionFile::kMaxListEntries},
        {"lstrelatorio", &Session::lstrelatorio, &Session::lstrelatorioSel,
         SessionFile::kMaxListEntries},
        {"lstboxgraficos", &Session::lstboxgraficos, &Session::lstboxgraficosSel,
         SessionFile::kMaxListEntries},
    };
    return all;
}

const std::vector<SessionFields::Counter> &SessionFields::counters()
{
    static const std::vector<Counter> all = {
        {"posicao", &Session::posicao, 32767},   {"svoltar", &Session::svoltar, 32767},
        {"flags", &Session::flags, 32767},       {"graficos", &Session::graficos, 32767},
        {"ativabotao", &Session::ativabotao, 1}, {"opcao", &Session::opcao, 8},
    };
    return all;
}

const std::vector<SessionFields::Extra> &SessionFields::extras()
{
    static const std::vector<Extra> all = {
        {"densidade", &ExtraParameters::densidade},
        {"massa", &ExtraParameters::massa},
        {"precocombustivel", &ExtraParameters::precocombustivel},
    };
    return all;
}

const std::vector<SessionFields::Description> &SessionFields::descriptions()
{
    static const std::vector<Description> all = {
        {"txttrator", &ReportDescription::txttrator},
        {"txtrotacao", &ReportDescription::txtrotacao},
        {"txtmarcha", &ReportDescription::txtmarcha},
        {"txtimplemento", &ReportDescription::txtimplemento},
        {"txtobservacao", &ReportDescription::txtobservacao},
    };
    return all;
}

const std::vector<SessionFields::PanelText> &SessionFields::panelTexts()
{
    static const std::vector<PanelText> all = {
        {"txtflag", &PanelTexts::txtflag},
        {"txttempo", &PanelTexts::txttempo},
        {"lblcapop", &PanelTexts::lblcapop},
        {"lblritmo", &PanelTexts::lblritmo},
        {"lblvelmin", &PanelTexts::lblvelmin},
        {"velmedia", &PanelTexts::velmedia},
        {"lblvel", &PanelTexts::lblvel},
        {"lblconsarea", &PanelTexts::lblconsarea},
        {"txtcons", &PanelTexts::txtcons},
        {"lblforcamin", &PanelTexts::lblforcamin},
        {"forcamedia", &PanelTexts::forcamedia},
        {"lblforca", &PanelTexts::lblforca},
        {"lblpotmin", &PanelTexts::lblpotmin},
        {"lblpotmed", &PanelTexts::lblpotmed},
        {"lblpotmax", &PanelTexts::lblpotmax},
        {"lblpotminTip", &PanelTexts::lblpotminTip},
        {"lblpotmedTip", &PanelTexts::lblpotmedTip},
        {"lblpotmaxTip", &PanelTexts::lblpotmaxTip},
    };
    return all;
}

const std::vector<SessionFields::Column> &SessionFields::columns()
{
    static const std::vector<Column> all = [] {
        std::vector<Column> list;
        for (const RunColumn *c : RunColumns::stored())
            list.push_back({c->name, c->field});
        return list;
    }();
    return all;
}

const char *SessionFields::lampName(int lamp)
{
    static const char *const names[kLampCount] = {"nenhuma", "amarela", "verde", "vermelha"};
    return names[lamp];
}

} // namespace tarvek
