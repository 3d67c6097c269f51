#pragma once
// The field lists of module datasets of TDM1: their persistent fields with
// display labels, visibility and the Tag 1 of the fields a search offers.
//
// A module's field list belongs to the subsystem that builds its record
// form; it registers it here under the dataset's name, and the list is given
// to the dataset the first time the main window, the dispatcher, the search
// dialog or the person pre-check works with it (a dataset that already has
// persistent fields of its own keeps them). The lists of the person
// datasets whose table the server keeps (companies, users, clients,
// suppliers, partners, prospects, contacts, professionals) and of the access
// profiles are registered here.

#include "platform/data/DataPacket.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>

namespace vemo {

class ClientDataSet;

using DefineCampos = std::function<void(ClientDataSet&)>;

// A persistent field of a module dataset: name, type, size, display label,
// shown in grids, offered by the searches (Tag 1), required.
struct CampoModulo {
    const char* nome;
    FieldType tipo;
    int tamanho;
    const char* rotulo;
    bool visivel = false;
    bool pesquisa = false;
    bool obrigatorio = false;
};
void pAdicionaCampos(ClientDataSet& ds, std::initializer_list<CampoModulo> campos);
// The key and the description of a catalogue row ("ID", "Descrição"), both
// shown and offered by the searches.
void pCamposCatalogo(ClientDataSet& ds, const QString& sChave, int iTamanho, bool bDescricaoObrigatoria);
// The hidden columns of every catalogue row: Status and the audit columns
// Dta_Cad, Hora_Cad, ID_Usu_Cad.
void pCamposAuditoria(ClientDataSet& ds);
// A date field shown and typed as dd/mm/yyyy.
void pCampoData(ClientDataSet& ds, const char* sCampo);

// Registers the field list of a dataset by its object name ("CdsClientes");
// a name registered again replaces the earlier list, and an empty function
// takes the name's list away.
void RegistraCamposModulo(const QString& sDataSet, DefineCampos define);
// The columns of Pessoas that every people dataset carries, in field order:
// the one list of them (the server's people providers read P.*).
QStringList fCamposPessoa();

// Gives the closed dataset its registered field list, once. An open dataset,
// and a dataset without a registered list, are left as they are.
void pCamposModulo(ClientDataSet* Cds);

} // namespace vemo
