#pragma once
// Rules of the base and legal catalogues (CID-10, CBO, CNAE with the CIPA
// sizing and the NTEP intervals, legal frameworks) that need neither a
// database nor a session: the server's providers and methods of these
// catalogues apply them, and tests hold them against tables of cases.

#include "platform/data/DataPacket.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vemo::server {

// The maintenance user: the one user id that alone may maintain the base and
// legal catalogues (the same id the program keeps).
constexpr int kIdUsuarioManutencao = 2;

// The text the base and legal catalogues refuse a change with.
QString fMsgCadastroBase();

// --- CBO ---------------------------------------------------------------------------------------

// The family of an occupation: the first four digits of its code (a masked
// code such as "7243-15" reads as its digits); "-1", which no family has,
// when the code has no digits.
QString fCodFamiliaCBO(const QString& sCod_CBO);

// --- NTEP --------------------------------------------------------------------------------------

// The CID-10 intervals linked to an activity: its CNAE class (the first four
// digits of the activity's code) bound as $1; one row per interval, INTERVALO
// ("CAT1 - CAT2"), CAP and the chapter's DESCRICAO, by chapter and interval.
QString sqlNtepCnae();

// The NTEP interval of an activity that holds a disease: the first interval
// (by CAT1, CAT2) of CID10_CNAE for the CNAE class (the first four digits)
// of the CNAE row whose ID_CNAE the expression sIdCnae gives, whose CAT1 is
// not above and CAT2 not below the three-character category of the CID-10
// code sCid (a bound parameter, "$1"), compared as text; at most one row:
// CAT1, CAT2 and that CNAE's Cod_CNAE. Both arguments are the caller's own
// SQL text (a column, a subquery, a parameter), never a value.
QString sqlIntervaloNtep(const QString& sIdCnae, const QString& sCid);

// The four digits of a CNAE code that the NTEP table keys on.
QString fClasseNtep(const QString& sCod_CNAE);

// The intervals of one chapter as the report prints them: joined by ", "
// and closed by "." ("A15 - A19, B20 - B24."); empty when there is none.
QString fJuntaIntervalos(const QStringList& intervalos);

struct NtepLinha {
    QString intervalo;
    QString cap;
    QString descricao;
};
struct NtepCapitulo {
    QString cap;
    QString descricao;
    QString intervalos; // fJuntaIntervalos of its rows
    bool operator==(const NtepCapitulo&) const = default;
};
// The rows of the NTEP query grouped by chapter, in the order the chapters
// first appear; each chapter's intervals in the order of its rows.
QList<NtepCapitulo> fCapitulosNtep(const QList<NtepLinha>& linhas);

// --- CIPA --------------------------------------------------------------------------------------

// The thirteen employee bands of the CIPA table of an activity.
const QStringList& fFaixasCIPA();
// The caption of the band after the last: each further group of employees
// adds the last row's "Acima" members.
QString fFaixaAcimaCIPA();

struct CipaDimen {
    int efetivos = 0;
    int suplentes = 0;
    int efetivosAcima = 0;
    int suplentesAcima = 0;
};
struct CipaFaixa {
    QString faixa;
    int efetivos = 0;
    int suplentes = 0;
    bool operator==(const CipaFaixa&) const = default;
};
// The sizing rows of a CIPA group, in band order, on the bands: row i fills
// band i (bands without a row show 0, rows beyond the thirteenth are not
// shown), and a fourteenth line with fFaixaAcimaCIPA() takes the "Acima"
// members of the thirteenth row.
QList<CipaFaixa> fDimensionamentoCIPA(const QList<CipaDimen>& linhas);

// The CIPA sizing of an activity: the group of its CNAE class (the first
// five digits of the activity's code, bound as $1) with the group's bands in
// order (Cod_CIPAGrupo, Qtde_De, Qtde_Ate, Qtde_Efetivos, Qtde_Suplentes,
// Qtde_Acima, Efetivos_Acima, Suplentes_Acima).
QString sqlCipaCnae();
// The five digits of a CNAE code that name its class.
QString fClasseCnae(const QString& sCod_CNAE);

// --- Legal frameworks --------------------------------------------------------------------------

// Whether a user may write a change of a legal framework: only the
// maintenance user creates or deletes one or changes anything but its detail
// text and status. alterados: the fields the change alters (every field of
// a new row). Empty when allowed, else the message of the refusal.
QString fRecusaEnqLegal(RowState estado, const QStringList& alterados, int idUsuario);

} // namespace vemo::server
