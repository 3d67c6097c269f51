#pragma once
// The rules of the attendance record, without a screen: which tabs a user
// sees, the closing checks of a complementary attendance, the ASO tab's
// buttons, the header's texts and the lookups' statements.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace vemo::clinic {

// The record's tabs, in their order.
enum AbaAtendimento : int {
    abProntuario,
    abExFisico,
    abRiscos,
    abProcedimentos,
    abGuiaEnc,
    abDoencasDiag,
    abAnotacoes,
    abASO,
    abReceituario,
    abComplementos,
    abProntAnexo,
    abESocial,
    abTotal
};

// The rights the tabs depend on (module 320's resources, module 321).
struct DireitosAbas {
    bool prontuario = false;    // resource 1, access
    bool exFisico = false;      // resource 2, access
    bool riscos = false;        // resource 3, consult
    bool procedimentos = false; // resource 4, consult
    bool doencas = false;       // resource 9, consult
    bool anotacoes = false;     // resource 10, access
    bool aso = false;           // resource 11, access
    bool receituario = false;   // resource 12, consult
    bool guias = false;         // module 321 consult
};
// The visible tabs: the occupational tabs for kinds up to 7, the referral
// slips up to 8, the scanned record by the setting ProntAnexo (not "0"),
// eSocial except for a new attendance.
QList<bool> fAbasVisiveis(int iTipoExame, const DireitosAbas& d, const QString& sProntAnexo, bool bNovo);

// The closing of a complementary attendance at Confirmar: the exams'
// results (Resultado of each), the closing date and today. Empty: it closes.
QString fRecusaFechamento(const QList<int>& resultados, const QDate& fechamento, const QDate& hoje);

// "nº " + the number with ten digits.
QString fNumeroAtendimento(qint64 iID);
// The module label: the kind's text, " (Avulso)" for a walk-in, " (Parceiro)" for a partner's.
QString fTextoModulo(int iTipoExame, int iAtendimento);
// The kind's text in the record's combo (2 "Admissional" ... 8 "Complementares").
QStringList fItensTipoExame();
// Blood type by index (5 is "O"); sex by the tag (1 "Feminino").
QString fTipoSanguineoTexto(int iIndice);
QString fSexoTexto(int iTag);

// The ASO tab's buttons. The release ("Liberar Atestado"): the right and
// either kind 7 or the newest attendance with (kind 6 or no dismissal date).
bool fLiberarHabilitado(bool bDireito, int iTipoExame, bool bUltimo, bool bTemDemissao);
// "Desligar Funcionário": the right, kinds 2, 3, 5, the newest, concluded when shown.
bool fDesligarHabilitado(bool bDireito, int iTipoExame, bool bUltimo, int iStatusMostrado);
// The release dialog's mode for the ASO tab's button pressed, by its
// caption: the release button 0 "Liberar Atestado", 1 "Excluir Data
// Atestado"; the dismissal button 2 "Desligar Funcionário"; any other 3.
int fModoLiberacao(const QString& sCaption);
// The eSocial tab's buttons of one event grid: include with the provider's
// gerEveSocial "0", the client's eSocial "0", the attendance's Status 1 and
// the grid's dataset open; edit also needs rows.
struct BotoesEvento {
    bool incluir = false;
    bool editar = false;
};
BotoesEvento fBotoesEvento(const QString& sGerEveSocial, const QString& sESocialCliente, int iStatus, bool bAberto,
                           bool bTemLinhas);
// The attendance's current S-2220 or S-2221 row (its ID_EvS2220 or
// ID_EvS2221) as the tab lists it.
struct EventoAtendimento {
    bool existe = false;
    int situacao = 0;
    int status = 0;
    int operacao = 0;   // tpOperacao
    QDateTime cadastro; // Dta_Cad and Hora_Cad
};
// The tab's notice under an event grid: an active event already sent (status
// 4 or more), other than an exclusion, no longer answers for an attendance
// reopened since (Status 0) or released again after it was made (dFinAtend
// later than its creation); it then needs a rectification or an exclusion.
// Empty otherwise.
QString fAvisoEventoEnviado(int iCodEvento, int iStatus, const QDateTime& dFinAtend, const EventoAtendimento& ev);
// "Reabrir Atendimento" of a complementary attendance: visible with the
// right on one concluded when shown; enabled only on the newest.
struct BotaoReabrir {
    bool visivel = false;
    bool habilitado = false;
};
BotaoReabrir fBotaoReabrir(bool bDireito, int iTipoExame, int iStatusMostrado, bool bUltimo);

// The client's own installation (installation kind 2), at the first display
// of the ASO tab: "Imprimir" by the status (concluded; open only when the
// setting Nro_AcessoCli is "0"), "Imprimir Sem Resultado" never, and a
// logged doctor (Medico not "0") loses the release. Any other installation
// changes nothing (aplica false).
struct RegrasASOInstalacao {
    bool aplica = false;
    bool imprimir = false;
    bool imprimirSemResultado = false;
    bool semLiberacao = false;
};
RegrasASOInstalacao fRegrasASOInstalacao(int iInstalacao, const QString& sStatus, const QString& sNroAcessoCli,
                                         const QString& sMedico);

// The wheel over a scrolled page: the bar's new position one step down
// (never past iFaixa - step, iFaixa the whole scrolled height) or up (never
// below 0).
int fPosicaoRoda(int iPosicao, int iPasso, int iFaixa, bool bDescer);

// A unit's name in the lists: "Nome (Fantasia)", or the name alone when it
// has no trade name. sAlias is the table's alias ("" for none).
QString fNomeUnidadeSQL(const QString& sAlias);

// The header's details query of an attendance (the site columns when the
// opener gave no site, the employee's columns by the Tag of LbFuncionario).
struct ConsultaCabecalho {
    QString sql;
    bool colunasLocal = false;
};
ConsultaCabecalho fConsultaCabecalho(qint64 iID_Atendimento, bool bPedeLocal, bool bTemLocal, int iTagFuncionario);

} // namespace vemo::clinic
