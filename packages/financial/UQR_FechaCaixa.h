#pragma once
// rpt_cash_closing: the closing of the reception cash desk for one day:
// the day's receipts of the provider company in receipt-number order, each
// with its client, employee and exams and its amounts, the issued receipts
// and the cancelled ones in sections of their own, each with its count and
// total. Parameter string: ID_Empresa;day (dd/mm/yyyy);. The rows come from
// the server's provider DspFecha_Caixa. A failure while loading shows
// "Ocorreu um erro ao gerar o relatório." and nothing is printed.

#include "UCaixaImpressaoRegras.h"

#include "packages/support/UQR_Documento.h"

namespace vemo {
class Band;
class ClientDataSet;
class GroupBand;
class Report;
class ReportImage;
class ReportLabel;
namespace remote {
class RemoteProviderConnection;
}
} // namespace vemo

namespace vemo::packs {

class TQRFrm_FechaCaixa : public TQRFrm_Documento {
    Q_OBJECT
public:
    TQRFrm_FechaCaixa();

    Report* QuickRep1;
    ClientDataSet* CdsFechaCaixa;
    ClientDataSet* CdsEmpresa;
    ReportImage* imgLogo;
    ReportLabel* QRLbNome_Empresa;
    ReportLabel* QRLbEndereco_Empresa;
    ReportLabel* QRLbContato_Empresa;
    ReportLabel* QRLbFechamento;
    GroupBand* QRGroupStatus;
    ReportLabel* QRLbTipo;
    GroupBand* QRGroup1;
    ReportLabel* QRLbRecibo;
    ReportLabel* QRLbCliente;
    ReportLabel* QRLbFuncionario;
    ReportLabel* QRLbDetalhe[6];
    Band* QRBand1;
    ReportLabel* QRLbTotalExames;
    ReportLabel* QRLbImpostos;
    ReportLabel* QRLbVlrRecibo;
    Band* QRBand2;
    ReportLabel* QRLbQtdeTitulo;
    ReportLabel* QRLbQtde;
    ReportLabel* QRLbValorTitulo;
    ReportLabel* QRLbValor;

    // The day's totals by section (from the loaded rows).
    const TotaisFechamento& Totais() const { return m_totais; }

protected:
    void FormClose() override;

private:
    void QuickRep1BeforePrint(Report& r, bool& bImprime);
    ReciboFechamento fReciboAtual() const;
    bool fCanceladoAtual() const;

    remote::RemoteProviderConnection* m_comercial;
    bool m_bFalhou = false;
    TotaisFechamento m_totais;
};

} // namespace vemo::packs
