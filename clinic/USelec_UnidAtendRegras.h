#pragma once
// The attendance-unit choice of the appointment book without a screen: the
// search statement over the provider's own units or the accredited partner
// clinics (by name or by state and city, every typed value bound), who may
// switch to the partners, and the texts of the unit's attendance panel.

#include <QString>
#include <QVariantMap>

namespace vemo::clinic {

// What is searched, and by whom.
struct PesquisaUnidAtend {
    int iTipoUnidade = 0;      // 0 "Unidades Próprias", 1 "Rede Credenciada"
    int iTipoPesquisa = 0;     // 0 by name, 1 by region
    QString sNome;             // the text typed (name search; empty: every unit)
    QString sUF;               // the state (region search)
    int iCod_Municipio = 0;    // the city (region search; 0: the whole state)
    int iTipoUsuario = 0;      // the logged user's kind
    int iSESMT_UnidAtend = 0;  // client-company user: his client's setting
    int iID_Contrato = 0;      // client-company user: his client's contract (0 none)
};

// A statement and the values of its :name parameters.
struct ConsultaUnidAtend {
    QString sSQL;
    QVariantMap Valores;
};

// The units' statement: the unit's person, city, attendance settings
// (Emp_Cfg for own units, Parc_Cfg of the accredited partners) and the
// person responsible for bookings; a client-company user whose client
// setting is 2 and who has a contract sees only the partners supplying that
// contract's clinical exam. By region: the state, and the city when chosen,
// ordered by city; by name: the name holding the text (case and accents
// ignored), ordered by name.
ConsultaUnidAtend fSQLUnidAtend(const PesquisaUnidAtend& p);

// The states ("UF", "Estado": "SP - São Paulo") and the cities of a state
// (":UF").
QString fSQLUFs();
QString fSQLMunicipiosUF();

// Whether "Rede Credenciada" may be chosen: a client-company user (kind 3)
// only when his client's SESMT_UnidAtend is above 1; everybody else always.
bool fRedeCredenciadaPermitida(int iTipoUsuario, int iSESMT_UnidAtend);

// "<n> Registro(s)".
QString fQtdeRegistros(int iQtde);
// "Permite Encaixes": "Não" for 0 or less (or none), else "Sim".
QString fPermiteEncaixes(const QVariant& vEncaixes);
// The reception's order: 0 "Ordem de Chegada", 1 "Agendamento", else empty.
QString fAtendRecepcao(const QVariant& vAtendRecepcao);

} // namespace vemo::clinic
