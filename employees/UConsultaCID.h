#pragma once
// The lookup of a CID-10 code for a record of an employee (an absence's
// certificate, a CAT): the code's description and the NTEP interval of the
// employer's CNAE that holds its category, in one call of
// TDMAbsenteismo.fCID_NTEP (the code travels bound).

#include <QString>

namespace vemo::employees {

// The employer's CNAE is the one of the risk map of the occupation
// (admission, occupation) when it names one, else the client company's.
// descricao empty: no such code; cat1 empty: no NTEP nexus.
struct ConsultaCID {
    QString descricao;
    QString cat1, cat2, cnae;
};
ConsultaCID fConsultaCID(int iCliente, int iAdmissao, int iOcupacao, const QString& sCodigo);

// "Pesquisar" of a CID-10 code: the search dialog over the CID-10 (module 2,
// "CID-10", searched by "Código", consult only); the picked code and its
// description. false when nothing was picked.
bool fPesquisaCID(QString& sCodigo, QString& sDescricao);

} // namespace vemo::employees
