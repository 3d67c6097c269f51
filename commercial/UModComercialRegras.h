#pragma once
// The decisions of the commercial desk (UModComercial) that need no screen:
// what each search mode shows, which pages the user's rights show, the quote
// and order search's filter, and the party's detail as the desk shows it.

#include "platform/data/DataPacket.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace vemo {

// The search modes of the radio group "Pesquisar".
enum ModoComercial : int {
    mcPessoas = 0,      // "Prospects ou Clientes"
    mcVencimentos = 1,  // "Por Vencimentos de"
    mcOrcamentos = 2,   // "Orçamentos"
    mcPedidos = 3,      // "Pedidos"
};

// What a search mode shows.
struct EstadoModo {
    bool painelPessoas = false;      // the party search panel
    bool painelVencimentos = false;  // the due-date panel
    bool painelOrcamentos = false;   // the quote and order search panel
    bool botoesPessoa = false;       // "Editar", "Incluir", "Excluir" of the party list
    bool listaOrcamentos = false;    // the grid shows the quote search list
    QString legendaNumero;           // "Número do Orçamento" / "Número do Pedido"
    QString tituloNumero;            // the number column: "Nº Orçamento" / "Nº Pedido"
    bool aprovacaoVisivel = false;   // the approval date column
};
EstadoModo fEstadoModo(int iModo);

// The desk's pages the rights show: consult of modules 306 (follow-up), 307
// (quotes, and with them the search modes "Orçamentos" and "Pedidos") and
// 308 (orders).
struct PaginasComercial {
    bool followUp = false;
    bool orcamentos = false;
    bool pedidos = false;
    bool modosOrcamento = false;
};
PaginasComercial fPaginasComercial(bool bFollowUp, bool bOrcamentos, bool bPedidos);

// The quote and order search's filter for the server (TDMComercial.
// fPesq_Pedidos, option 0). A date left empty is an invalid QDate. Refused
// (the text of the message, and which date takes the focus: 1 start, 2 end):
// a start without an end, an end without a start, an end before the start.
struct FiltroOrcamentos {
    Params filtro;
    QString erro;
    int focoData = 0;
};
FiltroOrcamentos fFiltroOrcamentos(int iID_Empresa, const QDate& dInicio, const QDate& dFinal, const QString& sNumero,
                                   int iModo);

// The price table of a party: its own when above 0, else the base table 1.
int fTabelaPrecoParte(const QVariant& vID_TabPreco);
// The activity and degree text: "dddd-d-dd / g" of the activity's code and
// the degree (empty without a code).
QString fTextoCNAE(const QString& sCod_CNAE, const QVariant& vGrau_Risco);

// The follow-up list's text colour of an appointment (stored colours are
// BGR): done (Status 3) 48992, green RGB 60BF00; dated on or after the
// working date 16744448, blue RGB 0080FF; dated before it red. No colour
// (an invalid QColor) for an open one without a date.
QColor fCorFollowUp(int iStatus, const QDate& dInicio, const QDate& dTrabalho);
// The search grid's text colour of a row: in mode 0 a prospect (Prospect 1)
// 1328363, RGB EB4414; in mode 3 an order with Status 4 red. Else no colour.
QColor fCorPesquisa(int iModo, const QVariant& vProspect, const QVariant& vStatus);

// "Sugestões e Obrigatoriedades": the text of a suggestion's Aplicacao, 1
// "Recomendação", any other value "Obrigatório".
QString fAplicacaoCalc(const QVariant& vAplicacao);

// "Informações do CNAE": the CIPA sizing table of the activity's group.
// One sizing row of the group (CIPA_Dimen).
struct LinhaCIPA {
    int de = 0;
    int ate = 0;
    int efetivos = 0;
    int suplentes = 0;
    int efetivosAcima = 0;
    int suplentesAcima = 0;
};
// The page's 13 ranges and the range above 10 000 (index 13).
constexpr int kFaixasCIPA = 14;
QStringList fFaixasCIPA();
struct QuadroCIPA {
    QString grupo; // the group code as shown ("G-01"), "" without a group
    int efetivos[kFaixasCIPA] = {};
    int suplentes[kFaixasCIPA] = {};
};
// The rows are placed in the order of their ranges (Qtde_De), whatever
// order they come in: the n-th fills the n-th range, the 13th also the range
// above 10 000 with its members per further group; later rows are not shown.
// Cells without a row stay 0.
QuadroCIPA fQuadroCIPA(const QString& sCod_CIPAGrupo, QList<LinhaCIPA> Linhas);

} // namespace vemo
