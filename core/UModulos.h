#pragma once
// The module table: everything the program knows of a module, in one row
// per module id. The shared data module creates its module datasets from it
// (name, Tag, provider, server data module, rights rule, owner data), the
// dispatcher opens a module's form by it (kind, form class, LbID Tag,
// person pre-check), pSetDMModulo points a module's provider through it
// (server data module and dataset number), and the main window takes a
// module entry's dataset, default search field and rights from it. The
// searches are the server's (server/methods/PesquisaModulos): it keeps each
// module's condition and searched columns.
//
// A module id names a module everywhere: the Tag of its dataset of TDM1, the
// ID_Modulo of the rights tables, the current module of the main window and
// the Tag of the search dialog. Several modules share a dataset (4, 5 and 17
// CdsProdutos; 12 and 13 CdsMed_Controle; 160 and 161 CdsFuncionarios): the
// dataset is defined on one row and named by the others. Datasets of TDM1
// that no module opens have rows of module id 0.
//
// The server keeps the other half of a module: each provider definition
// lists the module ids (dataset numbers) it serves (server/core/Registry.h);
// a test holds the two tables against each other.

#include "UDM1.h"

#include <QList>
#include <QPair>
#include <QString>

namespace vemo {

// What the dispatcher does with a module.
enum class TipoModulo : quint8 {
    Conjunto, // a dataset or a provider of the module table only: the dispatcher ignores it
    Catalogo, // include appends a row, edit opens on the current row, delete refused
    Pessoas,  // include runs the person pre-check first
    Janela,   // a working window: the action is ignored
    Pacote,   // a tool of a run-time package
    Produtos, // module 17: a chooser, then the product or the package form
    Base,     // module 2: every action refused
    Riscos,   // module 14: include and delete refused
};

// How a module dataset's insert, edit and delete are checked.
enum class RegraDireitos : quint8 {
    Direitos,         // the rights of its menu group (edit only while its Tag is positive)
    Nenhuma,          // no check
    CadastroBase,     // every change refused (base and legal catalogue)
    Enq_Legais,       // insert and delete only for the maintenance user
    SupervisorInclui, // insert only by a supervisor
    Compromissos,     // the rights of its menu group, only while its Tag is positive
};

// The arguments of a server data module's SetSQL method.
enum class FormaSetSQL : quint8 {
    Nenhuma,                // the module has no SetSQL method
    Condicao,               // (sSQL)
    ConjuntoCondicao,       // (iSQLDataSet, sSQL)
    ConjuntoCondicaoJuncao, // (iSQLDataSet, sSQL, sJoin)
    Produtos,               // (iID_Empresa, iID_TabPreco, iSQLDataSet, sSQL)
};

// A server data module of the application server and TDM1's provider
// connection to it.
struct DataModuleServidor {
    RemoteProviderConnection* TDM1::*conexao;
    const char* componente; // "DMCadastros"
    const char* classe;     // "TDMCadastros"
    const char* setSQL;     // "SetSQLCadastros"; null: none
    FormaSetSQL forma;
};

// Every server data module, in TDM1's order.
const QList<DataModuleServidor>& fDataModulesServidor();
// The server data module of a provider connection of TDM1; null when none.
const DataModuleServidor* fDataModuleServidor(RemoteProviderConnection* TDM1::*conexao);

// A dataset of TDM1 (member and object name).
struct ConjuntoTDM1 {
    ClientDataSet* TDM1::*membro = nullptr;
    const char* nome = nullptr;
};

// The definition of a module dataset, on the row that defines it.
struct DefinicaoConjunto {
    const char* provedor = nullptr; // "DspFon_Geradoras"; null: the row defines no dataset
    int tag = 0;                    // the dataset's Tag (0: no module; the main window sets some)
    int grupo = 0;                  // menu group of its rights check
    RegraDireitos regra = RegraDireitos::Direitos;
    bool ownerData = false;         // its apply sends the module panel's hint
    bool reconcilia = true;         // a reconcile error raises the server's message
};

// The rights check of a module's entry in the main window.
struct DireitoEntrada {
    qint16 menu = 1; // menu group (1: "Cadastros")
    qint16 id = 0;   // 0: the module id
    qint16 recurso = 0;
    qint16 operacao = 1; // view
};

// What a people module's include writes.
enum class ValorPapel : quint8 {
    Um,       // 1 in the role field's Tag, only when the person lacked the role
    IdPessoa, // the person's ID_Pessoa, always
};
enum class DocumentoPessoa : quint8 {
    Sempre,          // Nro_Docto written even when empty
    SeDigitado,      // written only when typed
    SeDigitadoObrig, // written only when typed, with NroDocto_Obrig 0 (1 when not typed)
};
struct PessoaModulo {
    const char* papel = nullptr; // the role flag field (a column of Pessoas)
    int tipoPreCadastro = -1;    // the pre-check's Tag; -1 leaves the form's default
    ValorPapel valor = ValorPapel::Um;
    DocumentoPessoa documento = DocumentoPessoa::Sempre;
};

struct Modulo {
    qint16 id = 0;
    const char* nome = ""; // the module's name in lists and messages
    TipoModulo tipo = TipoModulo::Conjunto;
    ConjuntoTDM1 cds;      // its dataset of TDM1
    DefinicaoConjunto conjunto;
    // The server data module of its provider, and the dataset number its
    // SetSQL method names (-1: the module's provider is not pointed).
    RemoteProviderConnection* TDM1::*dm = nullptr;
    qint16 numero = -1;
    bool juncao = true;          // the SetSQL method takes the caller's join text
    const char* chave = nullptr; // key field of its rows
    const char* classe = nullptr; // its form's class (for 17: the chooser)
    int lbID = 0;                // Tag written into the form's label LbID
    const char* campoPadrao = ""; // label of the default search field
    DireitoEntrada entrada;
    PessoaModulo pessoa;
    // The modules of the rights tables whose windows pick this module's rows
    // through its search: their view right searches it too, as the server's
    // provider of the module lets them read it (its readModules).
    QList<qint16> leitores = {};

    ClientDataSet* dataSet(const TDM1& dm1) const { return cds.membro ? dm1.*cds.membro : nullptr; }
};

// Every row, module rows in id order, then the datasets without a module.
const QList<Modulo>& fModulos();
// The row of a module id (never the rows of id 0); null when none.
const Modulo* fModulo(qint16 iModulo);
// A dataset several modules share (made with Tag 0) opened for one of them
// (the main window's entry, a maintenance from any search) takes that module
// as its Tag: its rights checks are the module's. Any other dataset keeps
// its Tag.
void pModuloConjunto(ClientDataSet* ds, qint16 iModulo);
// The menu group a module's rights are checked in: its main-window entry's
// (1, "Cadastros", for a module without a row).
qint16 fMenuModulo(qint16 iModulo);
// The row that defines a dataset of TDM1; null when none.
const Modulo* fModuloConjunto(ClientDataSet* TDM1::*membro);

} // namespace vemo
