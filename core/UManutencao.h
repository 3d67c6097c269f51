#pragma once
// The module dispatcher: the one routine through which the program opens the
// window of a module (pManutencaoModulo), and the registry of the windows it
// opens.
//
// A module id names a module everywhere: the Tag of its dataset of TDM1, the
// ID_Modulo of the rights tables, the current module of the main window and
// the Tag of the search dialog. The dispatcher prepares the module's dataset
// for the action, runs the checks that come before the window (insert right,
// person pre-check, base-catalogue lock, supervisor-only modules), creates
// the module's form, shows it modally and releases it. It never deletes a
// record: records are deactivated inside their forms instead.
//
// Messages to the record forms travel in Tags written before the show:
//   - the Tag of the role flag field of a people module's dataset (for
//     example CdsClientes' Cliente): 0 before the pre-check; 1, or the
//     person's ID_Pessoa for contacts, professionals and employees, when a
//     person already kept is given the role;
//   - the Tag of Tipo_Produto of CdsProdutos (0 on include of module 4, 1 of
//     module 5) and of Tipo_Medida of CdsMed_Controle (0 for module 12, 1 for
//     13, for every action);
//   - the Tag of CdsCli_Funcionarios (1 when the server's employee search
//     found the person linked to the current client, else 0) for 160 and 161;
//   - the Tag of the form's label LbID (the module id, for the generic
//     catalogue forms TFrmCadPadrao and TFrmCadPadraoBasico) and of the label
//     LbModulo of the CNAB window (1 for return files, module 64).
//
// Forms come with the subsystems that build them and register by class name
// in the class registry (platform/packages/ClassRegistry.h), from their
// subsystem's registration function; the module table (UModulos.h) names the
// class each module opens (several modules share one class, and module 17
// opens a chooser and then one of two forms). A module whose form is not
// registered tells the user the installation lacks it
// (fMsgModuloIndisponivel) and nothing is prepared.

#include <QString>

#include <memory>

namespace vemo {

class FormBase;

// Actions of pManutencaoModulo.
enum AcaoModulo : qint16 {
    acIncluir = 0, // include a new record
    acEditar = 1,  // edit the current record of the module's dataset
    acExcluir = 2, // delete (always refused for record modules)
};

// Opens module iModulo's window for the action. Returns when the window was
// shown and closed (whatever its modal result) or when the module id is not
// handled; every refusal, a cancelled pre-check or chooser and a window not
// not registered leave through the silent abort, after their message.
void pManutencaoModulo(qint16 iModulo, qint16 iAcao);

// The refusals of the dispatcher.
QString fMsgOperacaoNaoPermitida(); // "Não é possível efetuar esta operação. ..."
QString fMsgDesativarCadastro();    // "Exclusão não permitida. Voce deve desativar o cadastro."
// The subsystems register their forms by class name when the program starts
// (app/RegistraForms.h); a form of another subsystem is made by that name.
// One that is not registered means an installation without it: the texts
// below tell the user so, naming the module, the register or the window.
QString fMsgModuloIndisponivel(qint16 iModulo);
QString fMsgCadastroIndisponivel(const QString& sCadastro);
QString fMsgTelaIndisponivel(const QString& sTela);
// A module whose provider the application server does not have (a server
// older than the program).
QString fMsgModuloSemServidor(qint16 iModulo);
// The registered form of class sClasse; when it is not registered, the
// matching text above and the silent abort.
std::unique_ptr<FormBase> fCriaCadastro(const QString& sClasse, const QString& sCadastro);
std::unique_ptr<FormBase> fCriaTela(const QString& sClasse, const QString& sTela);
// The module's name as its messages show it; empty for an id not handled.
QString fNomeModulo(qint16 iModulo);

} // namespace vemo
