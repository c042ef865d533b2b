// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/usermessage.h"

#include <optional>

namespace tarvek
{

class Session;

// The chart's run list (`lstboxgraficos`, counted by `graficos`) and the chosen chart kind.
class ChartList
{
public:
    static constexpr int kMaxEntries = 32767; // `graficos` is 16-bit

    // INCLUIR: appends the run chosen in `comboarqgraficos`; the first entry enables plotting.
    static std::optional<UserMessage> include(Session &session);
    // "Remover ensaio.": removes the selected entry; the last one back to the empty state.
    static std::optional<UserMessage> remove(Session &session);
    // An option button: kind 1..8; anything else is ignored.
    static void setKind(Session &session, int kind);
};

} // namespace tarvek
