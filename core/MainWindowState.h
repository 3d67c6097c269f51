#pragma once
// Values the main window holds for the rest of the program, under the names
// of the main-window objects that hold them (Ajuda1.Hint is the hint of the
// Help menu item). This is their one store: the start-up connection, the
// login, the main window (TFrmPrincipal, UPrincipal.h) and the record forms
// write them here, the shared functions read them from here, and the main
// window's widgets show what is stored (it never keeps a copy of its own).

#include <QDate>
#include <QString>

namespace vemo {

struct MainWindowState {
    struct HintHolder {
        QString Hint;
    };
    struct TagHolder {
        int Tag = 0;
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
    // Tag: id of the client company currently worked on; Hint: its name
    // (written by the client and employee forms, read by forms that need the
    // client as context and by the employee steps of the module dispatcher).
    TagHintHolder LbPesquisarPor;
    // 1: a form changed the module dataset's query, so the next search of the
    // main window rebuilds its statement first (reset after each search).
    TagHolder BtnPesquisa;
    // The working date: the application server's date read at the main
    // window's first show, as text ("dd/mm/yyyy") and as a date. It does not
    // advance while the program runs.
    HintHolder LbCalendario;
    QDate DataTrabalho;
};

// The program's one instance.
inline MainWindowState& mainWindowState()
{
    static MainWindowState state;
    return state;
}

} // namespace vemo
