#pragma once
// The copy-exposures assistant's rules (TFrmCadCli_MRCopiarExposicoes): its
// texts by mode (0 exposures, 1 exams), the queries of its lists, the state
// of its links and the checks of "Confirmar".

#include <QList>
#include <QPair>
#include <QString>

namespace vemo::riskmaps {

enum ModoCopia { mcExposicoes = 0, mcExames = 1 };

struct TextosCopia {
    QString sCaption;    // the window's title
    QString sOrigem;     // the origin's label
    QString sObjeto;     // the object words of the question
    QString sDestinos;   // the available destinations' box
    QString sSemOrigem;  // the missing-origin message
};
TextosCopia fTextosCopia(int iOpc);

// Lists of the map being elaborated (:ID_MapRisco): the origin environments,
// the positions of one (:ID_Lotacao), the empty position list with their
// columns, and the available destinations (every pair in progress but the
// origin :ID_Lotacao, :ID_Cargo).
QString fSqlAmbientesOrigem();
QString fSqlCargosOrigem();
QString fSqlCargosVazio();
QString fSqlDestinosDisponiveis();

// The links and the origin lists after every change.
struct LinksCopia {
    bool bAdicionar = false;   // "Adicionar »" and "Todos »"
    bool bRemover = false;     // "« Remover" and "« Todos"
    bool bOrigem = false;      // both origin lists
};
LinksCopia fLinksCopia(int iDisponiveis, int iSelecionados);

// The pairs (environment, position) of candidatos that go into the
// selection: those not selected yet, each once, in their order.
using ParCopia = QPair<int, int>;
QList<ParCopia> fParesNovos(const QList<ParCopia>& selecionados, const QList<ParCopia>& candidatos);

// "Confirmar": the refusal that ends the action (empty: none), else the
// question to ask.
QString fRecusaCopia(int iOpc, bool bAmbiente, bool bCargo, int iSelecionados);
QString fPerguntaCopia(int iOpc);

} // namespace vemo::riskmaps
