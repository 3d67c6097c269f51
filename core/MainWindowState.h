#pragma once
// Values the main window holds for the rest of the program, under the names
// of the main-window objects that hold them (Ajuda1.Hint is the hint of the
// Help menu item). The start-up connection and the main window write them;
// the shared functions read them from here.

#include <QString>

namespace vemo {

struct MainWindowState {
    struct HintHolder {
        QString Hint;
    };
    struct TagHintHolder {
        int Tag = 0;
        QString Hint;
    };
    struct MenuItemHolder {
        QString Caption;
        QString Hint;
    };

    HintHolder FrmPrincipal;  // the program folder
    HintHolder Ajuda1;        // the release gateway's host, from the connection file
    MenuItemHolder Empresa1;    // Caption: the logged company's name; Hint: the installation's client id at the gateway
    MenuItemHolder MinhaConta1; // Caption: "Olá " and the user's name; Hint: the contract sent to the gateway
    TagHintHolder CpgModulos; // Tag: the current module id (0: start page); Hint: owner data of the next apply
    HintHolder Panel_Central; // the temporary folder, read once (fDirTemp)
};

// The program's one instance.
inline MainWindowState& mainWindowState()
{
    static MainWindowState state;
    return state;
}

} // namespace vemo
