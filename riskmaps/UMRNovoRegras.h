#pragma once
// How a new risk map starts (TFrmCadCli_MRNovo): the start kinds, which of
// them the settings offer, what "Confirmar" refuses or asks, and the two
// lists of the dialog (the client's sites and a site's maps in force). No
// screen, no server.

#include <QString>
#include <QStringList>

namespace vemo::riskmaps {

// The start kinds in the order of the radio group (the index is the iOpc
// that the server's copy receives).
enum TipoNovoMapa {
    tnCopiaPPRA = 0,      // "Copiar PPRA Anterior"
    tnVazio = 1,          // "Iniciar o Levantamento Vazio (Em Branco)"
    tnRevisaoCopia = 2,   // "Iniciar uma Revisão do Documento - Copiando"
    tnRevisaoVazia = 3,   // "Iniciar uma Revisão do Documento em Branco"
};
QStringList fTiposNovoMapa();

// The revisions (2 and 3) are offered only with customised documents
// (the general settings' tpDocumentacao 1).
bool fTipoNovoMapaHabilitado(int iTipo, int tpDocumentacao);
// The site and period are asked for every kind but the empty one.
bool fPedeMapaOrigem(int iTipo);

// What "Confirmar" does with the choices.
struct EscolhaNovoMapa {
    int iTipo = -1;            // -1: none chosen
    bool bLocal = false;       // a site is shown
    bool bPeriodo = false;     // a period is shown
    QString sPeriodo;          // the period's text
    int tpLevOrigem = 0;       // the source map's tpLevFatRiscos
    int tpLevConfig = 0;       // the general settings' tpLevFatRiscos
};
struct PassoNovoMapa {
    enum Foco { fcNenhum, fcTipo, fcLocal, fcPeriodo };
    QString sRecusa;   // not empty: the refusal shown (the dialog stays open)
    Foco foco = fcNenhum;
    QString sPergunta; // not empty: the question that must be answered Yes
    bool bServidor = false; // the server creates the map
};
PassoNovoMapa fPassoNovoMapa(const EscolhaNovoMapa& e);

// The client company itself (site 0, its name and document number bound as
// :Nome_Cliente and :Nro_Docto) followed by its establishments (bound
// :ID_Cliente).
QString fSqlLocaisNovoMapa();
// The maps in force of a site (bound :ID_Cliente, :ID_Local), their periods
// "01/03/2023 à 29/02/2024 ID 000512" followed by " - " and the revision
// reason when there is one.
QString fSqlPeriodosNovoMapa();
// The period list's one placeholder row.
QString fSqlPeriodosVazio();

} // namespace vemo::riskmaps
