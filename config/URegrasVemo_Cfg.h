#pragma once
// Rules of the general settings window (TFrmVemo_Cfg) that need no screen:
// the required settings in the order Confirmar checks them, the reminder
// times, the documentation kind and the text that lists the addenda in
// progress.

#include "core/rules/UAdendosMapa.h"

#include <QList>
#include <QString>
#include <QTime>

#include <optional>

namespace vemo {

class ClientDataSet;

// The pages of the settings window.
enum PaginaCfg {
    pgLembretes = 0,   // "Lembretes e Compromissos"
    pgOperacional = 1, // "Operacional"
    pgComercial = 2,   // "Comercial"
    pgFinanceiro = 3,  // "Financeiro"
    pgDocumentacao = 4,
    pgGeral = 5,
};

// A required setting: its column, the page it sits on and the message that
// refuses a settings row without it.
struct ObrigatorioCfg {
    QString campo;
    PaginaCfg pagina;
    QString mensagem;
    QString rotulo; // the control's caption on its page
};
// The required settings in the order Confirmar checks them: the three
// invoicing accounts, the tolerance of a client in default, the validity of
// a proposal and the two exam periods.
const QList<ObrigatorioCfg>& fObrigatoriosCfg();
// The first required setting the row lacks (empty, or an account id of 0 or
// less); none when all are there.
std::optional<ObrigatorioCfg> fFaltaObrigatorioCfg(const ClientDataSet& Cfg);
// Every required setting the row lacks, in the same order.
QList<ObrigatorioCfg> fFaltamObrigatoriosCfg(const ClientDataSet& Cfg);
// The refusal of a row without required settings: each missing one on a
// line of its own (its message, then its page and control), so that one
// answer names them all; the accounts' lines say that the accounts come
// from the chart of accounts.
QString fMsgFaltamObrigatoriosCfg(const QList<ObrigatorioCfg>& Faltam);

// Reminder times are kept as minutes: the time box's hours and minutes as
// a number of minutes (01:30 is 90; entries under an hour read the same as
// their digits), and back.
int fMinutosDaHora(const QTime& Hora);
QTime fHoraDosMinutos(int iMinutos);
// "O tempo para verificação de lembrete não pode ser inferior a 5 minutos."
// while reminders are on and the check interval is under 5 minutes; empty
// otherwise.
QString fRecusaIntervaloLembrete(bool bLembretes, int iMinutos);

// The documentation kind moves one way: from the standard (0) to the
// customised (1). Whether this change of the list is that switch.
bool fPassaParaPersonalizada(int iCarregado, int iAtual);

// The addenda in progress that refuse the switch: AdendoAndamento and
// fMsgAdendosAndamento (core/rules/UAdendosMapa.h), which the server shares.
// "Deseja realmente alterar o tipo de Documentação Padrão ..."
QString fPerguntaDocumentacaoPersonalizada();

} // namespace vemo
