// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <array>

namespace tarvek
{

// Every command whose enabled state changes while the program runs: the menu entries, the
// toolbar buttons that follow them, and the screens' own buttons. Each is named after the
// objectName of the menu entry or button that carries it.
// clang-format off
enum class Cmd {
    // menu "Arquivo"
    cmbnovom, cmbimportarm, cmbsalvarm, cmbimprimirm, cmbfecharm, cmbexportarcsvm,
    // menu "Processos"
    cmbcalcularm, cmbinserirm, cmbincluirarqgraficom, cmbrelatoriom, cmbcriarrelatoriom,
    cmbtabelam,
    // menu "Eventos"
    cmbanalisarm, cmbrelatorio, cmbgraficom, cmbexibirrelatoriom,
    // menu "Ajuda"
    cmbajudam, cmbrevblib, cmbcreditos,
    // screen buttons
    cmbcalcular, cmbvoltar, cmbavancar, cmbokdados, cmbexcuirrelatorio, cmbokrelatorio,
    cmbincluirarqgrafico, cmbnovografico, cmbgerargrafico,
    Count
};
// clang-format on

constexpr int kCmdCount = static_cast<int>(Cmd::Count);

// The objectName of the menu entry (a QAction) or screen button that carries the command.
QString cmdName(Cmd cmd);
// The objectName of the toolbar button that follows the command's menu entry; empty when it
// has none.
QString cmdToolButtonName(Cmd cmd);

// The four screens of the left pane, topmost first as they are stacked.
enum class Screen { Framegraficos, framerelatorio, frmrelatorio, Frame1, Count };

constexpr int kScreenCount = static_cast<int>(Screen::Count);

QString screenName(Screen screen);

// The four screen commands of the toolbar and the "Eventos" menu.
enum class ScreenCommand { Analisar, GerarRelatorio, Graficos, Relatorio };

// Enabled flags of every command and visibility of every screen, as data the
// window applies in one place.
class CommandState
{
public:
    CommandState(); // the start-up state

    bool enabled(Cmd cmd) const { return m_enabled[static_cast<size_t>(cmd)]; }
    void setEnabled(Cmd cmd, bool on) { m_enabled[static_cast<size_t>(cmd)] = on; }
    void enable(std::initializer_list<Cmd> cmds);
    void disable(std::initializer_list<Cmd> cmds);

    bool visible(Screen screen) const { return m_visible[static_cast<size_t>(screen)]; }
    void setVisible(Screen screen, bool on) { m_visible[static_cast<size_t>(screen)] = on; }
    // What the user sees: the topmost visible screen.
    Screen shownScreen() const;

    // Shows the command's screen, hides the others and sets the enabled states of its
    // table row; with reportGenerated, the first three also enable "Relátorio".
    void applyScreenCommand(ScreenCommand command, bool reportGenerated);

    bool operator==(const CommandState &other) const
    {
        return m_enabled == other.m_enabled && m_visible == other.m_visible;
    }
    bool operator!=(const CommandState &other) const { return !(*this == other); }

private:
    std::array<bool, kCmdCount> m_enabled{};
    std::array<bool, kScreenCount> m_visible{};
};

} // namespace tarvek
