// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <array>

namespace tarvek
{

// Which of a wheel's three lamps is lit.
enum class Lamp { None, Yellow, Green, Red };

// Wheels in the order the panel writes them.
enum class Wheel { Rtd, Rte, Rdd, Rde };

// Everything the results panel shows for one run, named after its controls.
struct PanelTexts {
    QString txtflag;
    QString txttempo;
    QString lblcapop;
    QString lblritmo;
    QString lblvelmin;
    QString velmedia;
    QString lblvel;
    QString lblconsarea;
    QString txtcons;
    QString lblforcamin;
    QString forcamedia;
    QString lblforca;
    QString lblpotmin;
    QString lblpotmed;
    QString lblpotmax;
    // tooltips of lblpotmin, lblpotmed, lblpotmax, in cv
    QString lblpotminTip;
    QString lblpotmedTip;
    QString lblpotmaxTip;
    // slip boxes and lamps, indexed by Wheel
    std::array<QString, 4> slip;
    std::array<Lamp, 4> lamp{Lamp::None, Lamp::None, Lamp::None, Lamp::None};
    // Not part of the designed panel: the band the lamps follow and the slip against the
    // radar, one tooltip per wheel; a front wheel the band says is not driven.
    std::array<QString, 4> lampTip;
    std::array<bool, 4> notDriven{false, false, false, false};
    // "Faixa de patinagem: de 7 a 15 %".
    QString faixa;
};

} // namespace tarvek
