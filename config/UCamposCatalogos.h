#pragma once
// The field lists of the base and legal catalogues the main window lists:
// CID-10 (module 2), CBO occupations (3), CNAE activities (1) and legal
// frameworks (109), with the fields their searches offer and the calculated
// DscSexo and VersaoCalc that TDM1 fills.

#include <QString>

namespace vemo {

class ClientDataSet;

void pRegistraCamposCID10();
void pRegistraCamposCBO();
void pRegistraCamposCNAE();
void pRegistraCamposEnq_Legais();

// The first save of a shipped catalogue's new row: a code that exists is
// refused ("Código já está cadastrado para o <sigla>" with the other row's
// column sRetorno), then "Confirma a inclusão do <sigla> <code> no seu
// cadastro?" (No aborts silently).
void pConfirmaInclusaoCatalogo(const ClientDataSet* Cds, const QString& sCampo, const QString& sRetorno,
                               const QString& sSigla);

} // namespace vemo
