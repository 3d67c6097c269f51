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

#include <QString>

#include <functional>

namespace vemo {

class ClientDataSet;

using DefineCampos = std::function<void(ClientDataSet&)>;

// Registers the field list of a dataset by its object name ("CdsClientes");
// a name registered again replaces the earlier list, and an empty function
// takes the name's list away.
void RegistraCamposModulo(const QString& sDataSet, DefineCampos define);
// Gives the closed dataset its registered field list, once. An open dataset,
// and a dataset without a registered list, are left as they are.
void pCamposModulo(ClientDataSet* Cds);

} // namespace vemo
