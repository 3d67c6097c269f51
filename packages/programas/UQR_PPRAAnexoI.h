#pragma once
// rpt_ppra_annex1: the PPRA's annex I, the evaluation table of a risk map
// ("PPRA - TABELA I"): for every work environment of the map, every position
// in it and every risk agent of the position, what was surveyed and
// evaluated, then the measuring equipment used in the evaluations. A
// composite of three reports: the table (QuickRep1), the equipment
// (QuickRepEquipUtilizados, only when the map used any) and the outsourced
// employees (QuickRepFuncionariosTerceirizados, whose rows nothing selects
// yet: it prints nothing). Parameter string: ID_Cliente;ID_MapRisco;
//
// The whole map is read with eighteen queries, the map id bound; the detail
// rows of each table row are found through an index of each detail dataset
// by its key columns. A load that fails shows "Ocorreu um erro ao gerar o
// relatório!" and prints nothing.
//
// rpt_ppra_addendum_annex1 (TQRFrm_PPRAAdendoAnexoI, the same unit built
// with VEMO_PACOTE_ADENDO): the table of one addendum, ID_MapRisco;ID_Adendo;
// the environments the addendum took up with their positions and risks,
// each level with its origin ("Levantamento Inicial" or "Adendo n") and its
// status in the addendum (kept, included, excluded), and the addendum's
// number and date in the page header; no outsourced employees' report.

#include "packages/support/UQR_Documento.h"

#include "UPPRAAnexoIRegras.h"
#include "UTabelaAvaliacao.h"

#include <QString>

namespace vemo {
class Band;
class ClientDataSet;
class CompositeReport;
class GroupBand;
class Report;
class ReportImage;
class ReportLabel;
class ReportMemo;
} // namespace vemo

namespace vemo::packs {

inline const QString kErroPPRAAnexoI = QStringLiteral("Ocorreu um erro ao gerar o relatório!");

// What every page of the programme documents carries: the provider's logo
// (left) and the client's (right) with the client label in the page header;
// the responsible professional's signature, the provider's address and
// contact in the page footer.
struct CabecalhoPrograma {
    ReportImage* logoPrestador = nullptr;
    ReportImage* logoCliente = nullptr;
    ReportLabel* cliente = nullptr;
    ReportImage* assinatura = nullptr;
    ReportLabel* endereco = nullptr;
    ReportLabel* contato = nullptr;
};

class TQRFrm_PPRAAnexoI : public TQRFrm_Documento {
    Q_OBJECT
public:
    explicit TQRFrm_PPRAAnexoI(bool bAdendo = false);

    CompositeReport* QRCompositeReport1;
    Report* QuickRep1;
    Report* QuickRepEquipUtilizados;
    Report* QuickRepFuncionariosTerceirizados;

    ClientDataSet* CdsPPRA;
    ClientDataSet* CdsAnexoPPRA;
    ClientDataSet* CdsLotacoesAD;
    ClientDataSet* CdsLotacoes_MedControle;
    ClientDataSet* CdsCargosAD;
    ClientDataSet* CdsCargos_MedControle;
    ClientDataSet* CdsRiscosAD;
    ClientDataSet* CdsEquipUtilizados;
    ClientDataSet* CdsProfResp;
    ClientDataSet* CdsEmpresa;
    ClientDataSet* CdsCliente;
    ClientDataSet* CdsTmp;
    ClientDataSet* CdsFuncionariosTerceirizados;

protected:
    void FormClose() override;

private:
    void CriaTabela();
    void CriaEquipamentos();
    void CriaTerceirizados();

    void QRCompositeReport1AddReports(CompositeReport& c);
    void pCarregaAnexo();
    void pCabecalhoRodape();
    void QRGroupLotacaoBeforePrint();
    void ChildBandLotacao_ComplTextoBeforePrint(Band& b);
    void QRGroupCargoBeforePrint();
    void QRGroupRiscoBeforePrint();
    void DetailBandEquip_UtilizadosBeforePrint();

    // The row of a detail dataset that matches the current table row's keys
    // (moved to it); false without one.
    bool fPosicionaDetalhe(ClientDataSet* Cds, const IndiceLinhas& Indice, const char* const* Chaves);

    CabecalhoPrograma m_cabecalhos[3];

    IndiceLinhas m_ixLotacoesAD, m_ixLotacoesMed, m_ixCargosAD, m_ixCargosMed, m_ixRiscosAD;

    // Bands whose handlers size them.
    GroupBand* QRGroupLotacao;
    Band* ChildBandLotacao_Titulo;
    Band* ChildBandGHE;
    Band* ChildBandAreaAproximada;
    Band* ChildBandDescricaoAmbiente;
    Band* ChildBandLotacao_Compl;
    Band* ChildBandLotacao_ComplTexto;
    Band* ChildBandLotacao_Fotos;
    Band* ChildBandLotacao_Fotos2;
    Band* ChildBandLotacao_MedControle;
    Band* ChildBandLotacao_MedContoleItem;
    GroupBand* QRGroupCargo;
    Band* ChildBandCargo_Titulo;
    Band* ChildBandGHECargo;
    Band* ChildBandCargo_Fotos;
    Band* ChildBandCargo_Fotos2;
    Band* ChildBandCargo_MedControle;
    Band* ChildBandCargo_MedContoleItem;
    GroupBand* QRGroupRisco;
    Band* ChildBandRisco_Titulo;
    Band* QRBandRisco_Footer;
    Band* QRBand5;
    Band* ChildBandConc_PPRA;
    Band* ChildBand1;
    Band* QRBand8;
    BandasEquipamento m_equipamento;

    ListaTabela m_medLotacao, m_medCargo;
    ListasRisco m_listas;

    // The addendum's table: its origin and status bands.
    const bool m_adendo;
    // The evaluation grid under the agent: two rows of four captions over
    // four values; each row of values as tall as its longest text needs.
    QList<LinhaCelulas> m_linhasNiveis;
    Band* ChildBandOrigemAdendoLotacao = nullptr;
    Band* ChildBandOrigemAdendoCargo = nullptr;
};

class TQRFrm_PPRAAdendoAnexoI : public TQRFrm_PPRAAnexoI {
    Q_OBJECT
public:
    TQRFrm_PPRAAdendoAnexoI() : TQRFrm_PPRAAnexoI(true) { }
};

} // namespace vemo::packs
