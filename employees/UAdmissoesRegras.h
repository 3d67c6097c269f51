#pragma once
// The rules of the admission and occupation records, without a screen: the
// length of a period ("Período"), the dismissal / reactivation and the
// finalisation of an occupation, the checks of their saves, the commands the
// saves carry as owner data, the PPP's parameters, the occupation's dates
// and refusals, the S-2240 switches and the main-occupation button.

#include <QDate>
#include <QString>
#include <QStringList>

namespace vemo::employees {

// A date as the commands carry it: dd/MM/yyyy whatever the workstation's
// locale (the server parses this one form).
QString fDataComando(const QDate& d);

// "Período": years "/" months (3/07) from the start to the end when there is
// one, else to today; empty without a start.
QString fPeriodo(const QDate& inicio, const QDate& fim, const QDate& hoje);

// --- Dismissal, reactivation, finalisation ------------------------------------------------------------------

// The click on "Demitir Funcionário" / "Reativar Funcionário" (and on
// "Finalizar Ocupação", which a finalised occupation does not offer): a
// closed row (status not 0) reopens without a date; an open one closes, with
// the date already typed or else today's.
struct MudancaStatus {
    int status = 0;
    QDate data;
};
MudancaStatus fAlternaStatus(int iStatus, const QDate& data, const QDate& hoje);
// The link's caption by the status.
QString fLegendaDemissao(int iStatus);  // "Reativar Funcionário" / "Demitir Funcionário"
QString fLegendaFinalizacao(int iStatus); // "Reativar Ocupação" / "Finalizar Ocupação"

// What a save of the admission does about its status, against the status
// it had when the form was shown (or at its last save in this show): a
// dismissal (0 to 1) is checked and sends "D" exactly once, a reactivation
// (1 to 0) sends nothing. erro: the refusal, when there is one.
struct SalvaAdmissao {
    bool demissao = false; // send "D"
    QString erro;          // "É obrigatório ..." / "A data de demissão não pode ..."
};
SalvaAdmissao fSalvaAdmissao(int iStatusMostrado, int iStatus, const QDate& admissao, const QDate& demissao);

// "D" + client, admission and dismissal date, each ended by ";".
QString fComandoDemissao(int iID_Cliente, int iID_Admissao, const QDate& demissao);

// The PPP's parameters: client, employee, admission, the activity's source
// (0 "Levantada no PPRA", 1 "Cadastro do CBO") and, with the final date
// given by hand, that date; each ended by ";".
QString fParametrosPPP(int iID_Cliente, int iID_Funcionario, int iID_Admissao, const QDate& finalManual,
                       int iFonteAtividade = 0);
// The PPP receipt's: company, client, employee.
QString fParametrosReciboPPP(int iID_Empresa, int iID_Cliente, int iID_Funcionario);

// --- Occupations --------------------------------------------------------------------------------------------

// The date lines of an occupation's validation, in their order.
QStringList fLinhasDatasOcupacao(const QDate& inicio, const QDate& final, const QDate& admissao,
                                 const QDate& demissao);

// The refusals of a new occupation, in their order: the employee on leave
// (Afastado "0"), an open attendance at the site, another open occupation
// of the admission at the site (0: none). Empty: accepted.
QString fRecusaNovaOcupacao(bool bAfastado, int iAtendimentoAberto, int iOcupacaoAberta);

// The finalisation's refusal at its save (empty: accepted).
QString fErroFinalizacao(const QDate& inicio, const QDate& final);

// The command of an occupation's first save: "I" + company, client, site,
// map (empty without one), occupation, environment, position, start date,
// an empty value and the user, each ended by ";".
struct ValoresOcupacao {
    int empresa = 0, cliente = 0, local = 0, funcionario = 0;
    int mapa = 0; // 0: the occupation follows no map
    int ocupacao = 0, lotacao = 0, cargo = 0;
    QDate data; // the start for "I", the end for "F"
    int usuario = 0;
};
QString fComandoInicioOcupacao(const ValoresOcupacao& v);
// The finalisation's: "F" + company, client, site, employee, map, occupation,
// end date and the user, each ended by ";".
QString fComandoFinalOcupacao(const ValoresOcupacao& v);

// S-2240: the choice is open (and required) when the company and the client
// both report to eSocial ("0"); its tab shows for a saved occupation with
// the choice open and "Já Transmitido" (2) or "Transmitir" (3).
bool fS2240Aberto(const QString& sGerEveSocial, const QString& sClienteESocial);
bool fAbaS2240Visivel(bool bSalva, bool bAberto, int iS2240);

// "Lotação Principal" is offered for a saved occupation (it has an id) of a
// client with contract (Atendimento 0) that is not the admission's main one.
bool fLotacaoPrincipalHabilitada(int iID_Ocupacao, int iAtendimento, int iID_Principal);

} // namespace vemo::employees
