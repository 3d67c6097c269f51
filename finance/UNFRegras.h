#pragma once
// The rules of the issued-invoice screens without a screen: the search's
// filter and refusals, the totals of a listed result, and the checks of a
// cancellation.

#include "platform/data/Currency.h"
#include "platform/data/DataPacket.h"

#include <QDate>
#include <QString>

namespace vemo {
class ClientDataSet;
}

namespace vemo::finance {

// The search kinds of the issued-invoice list.
enum class TipoPesquisaNF { DataEmissao = 0, DataFatura = 1, NumeroRPS = 2, NumeroNFe = 3 };

struct PesquisaNF {
    TipoPesquisaNF Tipo = TipoPesquisaNF::DataEmissao;
    QDate Inicio, Fim;       // an empty picker: invalid
    QString NumeroInicial, NumeroFinal;
    qint64 Cliente = 0;      // 0: none chosen
    bool Canceladas = false;
    int Empresa = 0;
};

struct FiltroNF {
    Params Filtro;    // the named values of the server's search (option 3)
    QString Recusa;   // the refusal; empty when the search may go
    int Foco = 0;     // the control the refusal points at: 0 the start, 1 the end
};
FiltroNF fFiltroNFEmitidas(const PesquisaNF& p);

struct TotaisNF {
    int Qtde = 0;
    Currency ISS, INSS, IR, PCC, Total, Liquido;
};
// A tax counts when the invoice's Deducao_ of it is 0.
TotaisNF fTotaisNF(const ClientDataSet* Cds);

// The checks of a cancellation's date; the refusal, empty when it may go.
QString fRecusaDataCancelamento(const QDate& dCanc, const QDate& dCad, const QDate& dEmissao, int iStatus,
                                const QDate& dTrabalho);

} // namespace vemo::finance
