#pragma once
// The commands an admission's and an occupation's applies carry as owner
// data (docs/server-methods.md, "Admissions and occupations"). Each value is
// closed by ";"; a date is always dd/MM/yyyy, whatever the workstation's
// regional settings:
//
//   D<client>;<admission>;<dismissal date>;           with DspFunc_Admissoes
//   I<company>;<client>;<site>;<map>;<occupation>;<environment>;<position>;
//    <start date>;;<user>;                            with DspFunc_Lotacoes
//   F<company>;<client>;<site>;<employee>;<map>;<occupation>;<final date>;
//    <user>;                                          with DspFunc_Lotacoes
//
// The map is empty for an occupation without one; the company empty or 0
// for a client without contract. Each command runs after the rows of its
// apply, in the same transaction, and must name the row that apply wrote
// (the admission, the occupation) with the client, site, map and logged
// user as stored; else it is refused and nothing of the apply is written.

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QSqlDatabase;

namespace vemo {
struct Delta;
}

namespace vemo::server {

class Session;

// "D": the admission dismissed on that date.
struct ComandoDemissao {
    int iCliente = 0;
    int iAdmissao = 0;
    QDate dDemissao;

    bool operator==(const ComandoDemissao&) const = default;
};

// "I" (a new occupation: bInclusao) or "F" (its finalisation).
struct ComandoOcupacao {
    bool bInclusao = true;
    int iEmpresa = 0;
    int iCliente = 0;
    int iLocal = 0;
    int iFuncionario = 0; // "F" only
    int iMapRisco = 0;    // 0: none
    int iOcupacao = 0;
    int iLotacao = 0;     // "I" only
    int iCargo = 0;       // "I" only
    QDate dData;          // the start ("I") or final ("F") date
    int iUsuario = 0;

    bool operator==(const ComandoOcupacao&) const = default;
};

// nullopt when the owner data is not a dismissal command (it does not start
// with "D"); raises the user's message when it starts with "D" but is not
// of the form above.
std::optional<ComandoDemissao> fLeComandoDemissao(const QString& sOwnerData);
// nullopt for an empty owner data; raises the user's message for anything
// that is not an "I" or "F" command of the form above.
std::optional<ComandoOcupacao> fLeComandoOcupacao(const QString& sOwnerData);

// DspFunc_Admissoes' command, after the rows: the admission dismissed by
// this apply on the command's date (not before the admission, not after the
// server's day) has its open occupations finalised on that date with their
// open risk factors.
void pExecComandoDemissao(Session& s, const QVariant& ownerData, const Delta& delta);

// DspFunc_Lotacoes' command, after the rows: "I" copies the risk factors of
// the occupation's map at its environment and position (with their PPE and
// collective protection) from the start date; "F" ends the finalised
// occupation's open risk factors on its final date.
void pExecComandoOcupacao(Session& s, const QVariant& ownerData, const Delta& delta);

// Why the places a command names are not the client's (empty when they
// are): the site (a work site of the client, 0 the head office), the
// environment, the position, and the map (the client's at that site); a
// value below 1 (the site: below 0) is not checked.
QString fLugarAlheio(QSqlDatabase& db, int iCliente, int iLocal, int iLotacao = 0, int iCargo = 0, int iMapRisco = 0);

// The first open attendance (Status 0) at the client of one of the
// employees, in their order; only at that site when iLocal is 0 (the head
// office) or more. nullopt when none of them is being attended.
struct AtendimentoAberto {
    int iFuncionario = 0;
    int iAtendimento = 0;
};
std::optional<AtendimentoAberto> fAtendimentoAberto(QSqlDatabase& db, int iCliente, const QList<int>& funcionarios,
                                                    int iLocal = -1);

// The risk factors of the map (c.iMapRisco) at the environment and position
// (c.iLotacao, c.iCargo), as its initial survey and its addenda in force
// left them (each agent from its latest survey in force, not finished), that
// the occupation (c.iOcupacao) does not list yet: each becomes a risk factor
// of the occupation from c.dData, with its PPE and collective protection.
void pCopiaRiscosMapa(QSqlDatabase& db, const ComandoOcupacao& c);
// A new occupation on a map takes, where it names none, the map's employer
// representative (the PPP's legal representative) and its main responsible
// for the environmental records, who also heads the occupation's list of
// environmental responsibles while it has none.
void pResponsaveisDoMapa(QSqlDatabase& db, int iOcupacao, int iMapRisco, int iUsuario);
// The condition (on the alias r of Cli_MRRiscos) of a map's risk in force
// as its addenda in force left it.
QString fRiscoAtivoNoMapa(const QString& r);

// Ends the open risk factors (no final date) of the occupation on the date.
void pEncerraRiscosOcupacao(Session& s, int iOcupacao, const QDate& dFinal);

// One admission of a client's employee to be dismissed on a date.
struct Desligamento {
    int iFuncionario = 0;
    int iAdmissao = 0;
    QDate dData;
};

// Refuses one dismissal of the list with the reason (it raises: nothing of
// the call is kept).
using RecusaDesligamento = std::function<void(const Desligamento&, const QString& sMotivo)>;

// What a dismissal checks and does, for one admission ("D") or many (the
// batch dismissal, fFunc_Desligamento), in the caller's transaction: the
// admissions are locked; each date must be neither before its admission nor
// after the server's day, and no open occupation of the admission may start
// after it. Then each admission is stored dismissed (Status 1) on its date,
// its open occupations are finalised on that date (an earlier final date
// stays) with their open risk factors, and the employees' link rows show
// their current admission and occupation. A few statements whatever the
// number of admissions.
void pDesligaAdmissoes(Session& s, int iCliente, const QList<Desligamento>& lista, const RecusaDesligamento& recusa);

// Undoes a dismissal as the admission record's reactivation does: the
// client's employee's admission, dismissed (Status 1) on that date, is open
// again (Status 0, no dismissal date), with the occupations the dismissal
// ended (pReabreOcupacoesDesligamento), and the employee's link row shows
// his current admission and occupation. An admission not dismissed on that
// date is left alone (false).
bool pReativaAdmissao(Session& s, int iCliente, int iFuncionario, int iAdmissao, const QDate& dDemissao);
// The occupations of the admission that its dismissal on dDemissao ended
// are open again, with the risk factors that ended with them: each ended on
// that date that is the latest at its site (one a later occupation at the
// same site followed was ended by that move, not by the dismissal).
void pReabreOcupacoesDesligamento(QSqlDatabase& db, int iAdmissao, const QDate& dDemissao);

} // namespace vemo::server
