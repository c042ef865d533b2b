// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QJsonObject;

namespace tarvek
{

class Session;
class SessionValueReader;

// What a saved session keeps of the main window: the parameters typed in it ("largura",
// "eficiencia", "extras", "txtflag"), its panel ("painel") and the state of its commands
// ("comandos"). Each returns false, with the reader's error, at the first thing wrong.
class SessionWindowReader
{
public:
    static bool parameters(SessionValueReader &r, const QJsonObject &root, Session &s);
    static bool panel(SessionValueReader &r, const QJsonObject &root, Session &s);
    static bool commands(SessionValueReader &r, const QJsonObject &root, Session &s);
};

} // namespace tarvek
