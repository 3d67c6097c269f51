#pragma once
// The links of the record forms beside a field ("Pesquisar", "Cadastro")
// and the catalogue search a "Cadastro" opens for a lookup list.

#include "UPesquisaServidor.h"

#include <QString>
#include <QVariant>

class QLabel;
class QWidget;

namespace vemo {

class ClientDataSet;
class DBLookupComboBox;

// A link label ("Pesquisar", "Cadastro") beside a field: a click on it
// emits linkActivated.
QLabel* fLinkCadastro(QWidget* Pai, const char* sNome, const QString& sTexto);

// A catalogue's "Cadastro" beside its lookup list: the search dialog of the
// catalogue's module on its dataset of TDM1 (searching sCampoPadrao); the row
// chosen goes into the list's field and the list holds it alone (sSQLItem,
// its id as :ID). The catalogue's dataset is closed afterwards. Returns the
// id chosen, invalid when none.
QVariant fCadastroDaLista(qint16 iModulo, ClientDataSet* Pesquisa, const FiltroPesquisa& Filtro, const QString& sTitulo,
                          const char* sCampoID, DBLookupComboBox* Lista, ClientDataSet* CdsLista, const QString& sSQLItem,
                          const QString& sCampoPadrao = QStringLiteral("Descrição"));

} // namespace vemo
