#pragma once
// What the eSocial pending-events panel decides, without a screen: the
// filter boxes' items and what each index means, which boxes are open for
// the filters chosen (the process and the status exclude each other), the
// period check and the colour of a row.

#include <QColor>
#include <QDate>
#include <QStringList>

namespace vemo::employees {

// The filter boxes' items, index 0 "Todos".
QStringList fItensEventoPainel();    // "S-1060 - Tabela de Ambiente de Trabalho", ...
QStringList fItensProcessoPainel();  // "Retorno do Envio", "Retorno do Processamento"
QStringList fItensTipoDataPainel();  // "Data Cadastro", "Data Geração XML", "Data Recepção"
QStringList fItensAmbientePainel();  // "1 - Produção ", "2 - Produção Restrita (Teste)"
QStringList fItensAplicacaoPainel(); // "Mensageria", "Serviço Mensageria A1 (SMA1)", "Web Service"
QStringList fItensStatusPainel();    // "Disponível para Envio", ... "Processado com Sucesso"
// The event code of the event box's index (0: every code).
int fCodigoEventoPainel(int iIndice);

// The filters as the server takes them (TDMFuncionarios.fPesq_eSocialPainel).
struct FiltroPainel {
    int cliente = 0;        // 0 every employer
    int codEvento = 0;      // 0 every code
    int processo = 0;       // 0 every process, 1 the sending's answer, 2 the processing's
    int status = 0;         // 0 every status
    int respostaEvento = 0; // an answer id above 0 narrows
    int respostaLote = 0;
    int tipoData = 0;       // 0 registration, 1 batch generation, 2 reception
    QDate inicial;
    QDate final;
    int ambiente = 0;
    int aplicacao = 0;
};

// The boxes open while the filters are open (bAberto) or locked.
struct HabilitacaoPainel {
    bool gerais;          // event, employer, date kind, dates, environment, application
    bool processo;        // the process box: the status is "Todos"
    bool respostaLote;    // a process is chosen
    bool status;          // the process is "Todos"
    bool respostaEvento;  // exactly when the status box is open
};
HabilitacaoPainel fHabilitacaoPainel(bool bAberto, int iProcesso, int iStatus);

// The process and the status exclude each other: choosing one puts the
// other back on "Todos" (a process also clears the event answer).
struct EscolhaPainel {
    int processo = 0;
    int status = 0;
    int respostaEvento = 0; // -1: cleared
};
EscolhaPainel fEscolheStatus(EscolhaPainel atual, int iStatus);
EscolhaPainel fEscolheProcesso(EscolhaPainel atual, int iProcesso);

// The period of the filter: the final date not before the initial one.
bool fPeriodoPainelValido(const QDate& dInicial, const QDate& dFinal);
QString fMsgPeriodoPainel(); // "A data início do filtro não pode ser maior que a data final."
// The initial date proposed: two calendar months before today.
QDate fDataInicialPainel(const QDate& dHoje);

// The font colour of a row: maroon for a resend (3), red for an error (5)
// and for a sent event that has an answer (4 with an answer id above 0),
// teal for a processed one (6); invalid: the grid's default.
QColor fCorLinhaPainel(int iStatus, int iID_TabResposta);

} // namespace vemo::employees
